#include "model/picture/LargeBlock.h"

#include <cstdint>
#include <limits>

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

void FreeBitmapBlock(void* block) { std::free(block); }

}  // namespace

LargeBlock AllocateLargeBlock(std::size_t size) {
    if (size == 0) size = 1;
    if (size < kHugePage) return LargeBlock(static_cast<unsigned char*>(std::malloc(size)));
    void* p = nullptr;
    if (posix_memalign(&p, kHugePage, size) != 0) return nullptr;
    return LargeBlock(static_cast<unsigned char*>(p));
}

QImage AllocateLargeBitmap(int width, int height, QImage::Format format) {
    if (width <= 0 || height <= 0) return {};
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    const std::int64_t bytesPerLine = ((std::int64_t{width} * depth + 31) / 32) * 4;
    if (bytesPerLine > std::numeric_limits<qsizetype>::max() / height) return {};
    LargeBlock block = AllocateLargeBlock(static_cast<std::size_t>(bytesPerLine * height));
    if (!block) return {};
    QImage image(block.get(), width, height, static_cast<qsizetype>(bytesPerLine), format, FreeBitmapBlock,
                 block.get());
    if (image.isNull()) return {};
    block.release();  // the image frees it now
    return image;
}
