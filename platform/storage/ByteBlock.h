// ByteBlock: a fixed number of bytes whose memory is not zero-filled when it is made, so a
// whole stream or file is read straight into the buffer it stays in (a large block: a
// picture's bytes are on huge pages where the kernel gives them). Move-only; owned by
// whoever holds it (pictures share theirs through a shared_ptr).
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "platform/host/LargeBlock.h"

class ByteBlock {
public:
    ByteBlock() = default;
    // `size` bytes of undefined content, to be written before they are read. Throws
    // std::bad_alloc when the memory cannot be had.
    explicit ByteBlock(std::size_t size);
    // A block holding a copy of these bytes.
    static ByteBlock CopyOf(std::string_view bytes);

    char* data() { return reinterpret_cast<char*>(data_.get()); }
    const char* data() const { return reinterpret_cast<const char*>(data_.get()); }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::string_view view() const { return {data(), size_}; }
    operator std::string_view() const { return view(); }

    friend bool operator==(const ByteBlock& a, const ByteBlock& b) { return a.view() == b.view(); }
    friend bool operator==(const ByteBlock& a, std::string_view b) { return a.view() == b; }

private:
    LargeBlock data_;
    std::size_t size_ = 0;
};
