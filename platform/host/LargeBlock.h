// LargeBlock: raw memory for decoded bitmaps, whole picture files and the other buffers of
// a few megabytes that opening and loading fill at once. Blocks of kHugePageBytes and more
// are aligned to it and marked for the kernel's transparent huge pages: touching a fresh
// 100 MB block page by page costs more than the decode that fills it. Where the kernel
// refuses (huge pages switched off or not built in) the block is used as it is, on small
// pages. The memory comes from the program's allocator (operator new, nothrow), so
// whatever watches or limits allocations sees it. Owned by the unique_ptr it comes in.
#pragma once

#include <cstddef>
#include <memory>
#include <new>

inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

// The alignment a block of `size` bytes is allocated with.
std::align_val_t LargeBlockAlignment(std::size_t size);

// Frees a block with the alignment it was allocated with.
struct LargeBlockFree {
    std::align_val_t alignment{alignof(std::max_align_t)};
    void operator()(unsigned char* p) const { ::operator delete[](p, alignment); }
};
using LargeBlock = std::unique_ptr<unsigned char[], LargeBlockFree>;

// A block of `size` bytes, uninitialised; null when it cannot be had.
LargeBlock AllocateLargeBlock(std::size_t size);

// The call that asks the kernel for huge pages on [start, start + length) (madvise); 0 when
// granted. Replaceable so that a kernel which refuses can be stood in for; returns the one
// it replaces. Safe to call while other threads allocate.
using HugePageAdvice = int (*)(void* start, std::size_t length);
HugePageAdvice SetHugePageAdvice(HugePageAdvice advice);
