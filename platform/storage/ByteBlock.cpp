#include "platform/storage/ByteBlock.h"

#include <cstring>

ByteBlock::ByteBlock(std::size_t size) : data_(std::make_unique_for_overwrite<char[]>(size)), size_(size) {}

ByteBlock ByteBlock::CopyOf(std::string_view bytes) {
    ByteBlock block(bytes.size());
    if (!bytes.empty()) std::memcpy(block.data(), bytes.data(), bytes.size());
    return block;
}
