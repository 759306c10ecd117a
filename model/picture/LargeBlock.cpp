/*
 * Allocates blocks aligned to 2 MiB from that size up, and bitmaps whose pixels live in such a
 * block. Aligned delete must get the alignment that new was given, so both derive it from
 * AlignmentFor. A failed allocation gives a null block or image, not an exception.
 */
#include "model/picture/LargeBlock.h"

#include <cstdint>
#include <limits>

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::align_val_t AlignmentFor(std::size_t size) {
    return std::align_val_t{size < kHugePage ? alignof(std::max_align_t) : kHugePage};
}

// The image's cleanup gets only the pointer, so the choice of function carries the alignment.
void FreeSmallBitmapBlock(void* block) { ::operator delete[](block, AlignmentFor(0)); }
void FreeHugeBitmapBlock(void* block) { ::operator delete[](block, AlignmentFor(kHugePage)); }

}  // namespace

LargeBlock AllocateLargeBlock(std::size_t size) {
    if (size == 0) size = 1;
    const std::align_val_t alignment = AlignmentFor(size);
    return LargeBlock(static_cast<unsigned char*>(::operator new[](size, alignment, std::nothrow)),
                      LargeBlockFree{alignment});
}

QImage AllocateLargeBitmap(int width, int height, QImage::Format format) {
    if (width <= 0 || height <= 0) return {};
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    // Rows are padded to 32 bits: 3 pixels of 24 bits make 72 bits, so 12 bytes.
    const std::int64_t bytesPerLine = ((std::int64_t{width} * depth + 31) / 32) * 4;
    // Dividing here keeps the product below from overflowing.
    if (bytesPerLine > std::numeric_limits<qsizetype>::max() / height) return {};
    const auto size = static_cast<std::size_t>(bytesPerLine * height);
    LargeBlock block = AllocateLargeBlock(size);
    if (!block) return {};
    QImage image(block.get(), width, height, static_cast<qsizetype>(bytesPerLine), format,
                 size < kHugePage ? FreeSmallBitmapBlock : FreeHugeBitmapBlock, block.get());
    if (image.isNull()) return {};
    block.release();  // the image frees it now
    return image;
}
