/*
 * Turns the null that AllocateLargeBlock returns on failure into std::bad_alloc, so a block built
 * with a size has memory.
 */
#include "platform/storage/ByteBlock.h"

#include <cstring>
#include <new>

ByteBlock::ByteBlock(std::size_t size) : data_(AllocateLargeBlock(size)), size_(size) {
    if (!data_) throw std::bad_alloc();
}

ByteBlock ByteBlock::CopyOf(std::string_view bytes) {
    ByteBlock block(bytes.size());
    if (!bytes.empty()) std::memcpy(block.data(), bytes.data(), bytes.size());
    return block;
}
