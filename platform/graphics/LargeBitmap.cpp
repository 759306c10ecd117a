#include "platform/graphics/LargeBitmap.h"

#include <QColorSpace>
#include <QTransform>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <utility>

#include "platform/host/LargeBlock.h"

namespace {

// The image's cleanup: the block it was given goes with its own deleter, which knows how
// the block was allocated.
void FreeBitmapBlock(void* owner) { delete static_cast<LargeBlock*>(owner); }

template <int Bytes>
struct Pixel {
    unsigned char bytes[Bytes];
};

// Copies every pixel of `from` to its place in `to`, turned by `Turns` quarter turns
// clockwise (1..3), in square tiles so that both sides stay in the cache.
template <int Bytes, int Turns>
void TurnPixelsBy(const QImage& from, QImage& to) {
    using P = Pixel<Bytes>;
    const int w = from.width(), h = from.height();
    const int outW = to.width(), outH = to.height();
    constexpr int kTile = 64;
    for (int ty = 0; ty < outH; ty += kTile) {
        const int yEnd = std::min(ty + kTile, outH);
        for (int tx = 0; tx < outW; tx += kTile) {
            const int xEnd = std::min(tx + kTile, outW);
            for (int y = ty; y < yEnd; ++y) {
                P* out = reinterpret_cast<P*>(to.scanLine(y));
                for (int x = tx; x < xEnd; ++x) {
                    // Where pixel (x, y) of the turned bitmap comes from.
                    int sx = 0, sy = 0;
                    if constexpr (Turns == 1) {
                        sx = y, sy = h - 1 - x;
                    } else if constexpr (Turns == 2) {
                        sx = w - 1 - x, sy = h - 1 - y;
                    } else {
                        sx = w - 1 - y, sy = x;
                    }
                    out[x] = reinterpret_cast<const P*>(from.constScanLine(sy))[sx];
                }
            }
        }
    }
}

template <int Bytes>
void TurnPixels(const QImage& from, QImage& to, int turns) {
    if (turns == 1) TurnPixelsBy<Bytes, 1>(from, to);
    else if (turns == 2) TurnPixelsBy<Bytes, 2>(from, to);
    else TurnPixelsBy<Bytes, 3>(from, to);
}

// Whether pixels of this many bits are turned here.
bool TurnedHere(int depth) { return depth == 8 || depth == 16 || depth == 24 || depth == 32 || depth == 64 || depth == 128; }

void TurnAnyPixels(const QImage& from, QImage& to, int turns) {
    switch (from.depth()) {
        case 8: TurnPixels<1>(from, to, turns); break;
        case 16: TurnPixels<2>(from, to, turns); break;
        case 24: TurnPixels<3>(from, to, turns); break;
        case 32: TurnPixels<4>(from, to, turns); break;
        case 64: TurnPixels<8>(from, to, turns); break;
        default: TurnPixels<16>(from, to, turns); break;
    }
}

void CopyMetadata(const QImage& from, QImage& to) {
    if (from.colorCount() > 0) to.setColorTable(from.colorTable());
    to.setDotsPerMeterX(from.dotsPerMeterX());
    to.setDotsPerMeterY(from.dotsPerMeterY());
    to.setOffset(from.offset());
    to.setDevicePixelRatio(from.devicePixelRatio());
    to.setColorSpace(from.colorSpace());
    for (const QString& key : from.textKeys()) to.setText(key, from.text(key));
}

}  // namespace

QImage AllocateLargeBitmap(int width, int height, QImage::Format format) {
    if (width <= 0 || height <= 0) return {};
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    const std::int64_t bytesPerLine = ((std::int64_t{width} * depth + 31) / 32) * 4;
    if (bytesPerLine > std::numeric_limits<qsizetype>::max() / height) return {};
    const auto size = static_cast<std::size_t>(bytesPerLine * height);
    LargeBlock block = AllocateLargeBlock(size);
    if (!block) return {};
    std::unique_ptr<LargeBlock> owner(new (std::nothrow) LargeBlock(std::move(block)));
    if (!owner) return {};
    QImage image(owner->get(), width, height, static_cast<qsizetype>(bytesPerLine), format, FreeBitmapBlock,
                 owner.get());
    if (image.isNull()) return {};
    owner.release();  // the image frees it now
    return image;
}

QImage TurnedLargeBitmap(const QImage& bitmap, int quarterTurns) {
    const int turns = ((quarterTurns % 4) + 4) % 4;
    if (turns == 0 || bitmap.isNull()) return bitmap;
    // Pixels of less than a byte are turned by the toolkit (on a y-down bitmap a positive
    // angle turns clockwise as seen on screen).
    if (!TurnedHere(bitmap.depth())) return bitmap.transformed(QTransform().rotate(90.0 * turns));
    const bool across = turns != 2;
    QImage turned = AllocateLargeBitmap(across ? bitmap.height() : bitmap.width(),
                                        across ? bitmap.width() : bitmap.height(), bitmap.format());
    if (turned.isNull()) return {};
    TurnAnyPixels(bitmap, turned, turns);
    CopyMetadata(bitmap, turned);
    return turned;
}
