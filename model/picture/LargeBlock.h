// LargeBlock: raw memory for decoded bitmaps and whole picture files. Blocks of a few
// megabytes are aligned so the kernel may back them with huge pages where it has them free,
// but huge pages are not asked for: while the bitmaps of a project are kept, the kernel
// would compact memory for each new one, which costs more than the small page faults saved.
// The memory comes from the program's allocator (operator new, nothrow), so whatever
// watches or limits allocations sees it. Owned by the unique_ptr it comes in.
#pragma once

#include <QImage>
#include <cstddef>
#include <memory>
#include <new>

// Frees a block with the alignment it was allocated with.
struct LargeBlockFree {
    std::align_val_t alignment{alignof(std::max_align_t)};
    void operator()(unsigned char* p) const { ::operator delete[](p, alignment); }
};
using LargeBlock = std::unique_ptr<unsigned char[], LargeBlockFree>;

// A block of `size` bytes, uninitialised; null when it cannot be had.
LargeBlock AllocateLargeBlock(std::size_t size);

// An uninitialised bitmap whose pixels live in a large block (freed with the last copy of
// the image). Null for sizes that cannot be allocated.
QImage AllocateLargeBitmap(int width, int height, QImage::Format format);
