#include "platform/graphics/LargeBitmap.h"

#include <QColorSpace>
#include <QTransform>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <utility>

#include "platform/host/LargeBlock.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The image's cleanup: the block it was given goes with its own deleter, which knows how
// the block was allocated.
void FreeBitmapBlock(void* owner) { delete static_cast<LargeBlock*>(owner); }

template <int Bytes>
struct Pixel {
    unsigned char bytes[Bytes];
};

// Stores one pixel of a turned bitmap. A quarter turn writes the turned bitmap across its
// rows, a few pixels to each row in turn, so a plain store first reads every line of fresh
// memory that it then overwrites whole, and waits for it. 32-bit pixels (every photograph)
// are stored past the cache instead (a non-temporal store), where the processor can;
// StoresDone makes them seen before the bitmap is given.
template <class P>
void StorePastCache(P* at, const P& pixel) {
#if defined(__SSE2__)
    if constexpr (sizeof(P) == 4) {
        int value = 0;
        std::memcpy(&value, &pixel, sizeof value);
        _mm_stream_si32(reinterpret_cast<int*>(at), value);
        return;
    }
#endif
    *at = pixel;
}

void StoresDone() {
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

// Copies every pixel of the band to its place in `to`, turned by `Turns` quarter turns
// clockwise (1..3), in square tiles of the turned frame so that both sides stay in the
// cache. Rows and pixels are reached by their addresses: no call per pixel.
template <int Bytes, int Turns>
void PlaceRowsBy(const StoredRows& band, QImage& to) {
    using P = Pixel<Bytes>;
    const int w = band.width, h = band.pictureHeight;
    const QRect area = TurnedRowsRect(band.firstRow, band.rows, w, h, Turns);
    uchar* const toBits = to.bits();
    const qsizetype toStride = to.bytesPerLine();
    // The address of stored pixel (sx, sy), sy a row of the band.
    auto from = [&band](int sx, int sy) {
        return reinterpret_cast<const P*>(band.bits + (sy - band.firstRow) * band.stride) + sx;
    };
    constexpr int kTile = 64;
    for (int ty = area.top(); ty <= area.bottom(); ty += kTile) {
        const int yEnd = std::min(ty + kTile, area.bottom() + 1);
        for (int tx = area.left(); tx <= area.right(); tx += kTile) {
            const int xEnd = std::min(tx + kTile, area.right() + 1);
            for (int y = ty; y < yEnd; ++y) {
                P* out = reinterpret_cast<P*>(toBits + y * toStride);
                if constexpr (Turns == 1) {
                    // Turned pixel (x, y) is stored pixel (y, h - 1 - x): down a column.
                    for (int x = tx; x < xEnd; ++x) StorePastCache(out + x, *from(y, h - 1 - x));
                } else if constexpr (Turns == 2) {
                    const P* in = from(w - 1 - tx, h - 1 - y);
                    for (int x = tx; x < xEnd; ++x) out[x] = *in--;
                } else {
                    // Turned pixel (x, y) is stored pixel (w - 1 - y, x): up a column.
                    for (int x = tx; x < xEnd; ++x) StorePastCache(out + x, *from(w - 1 - y, x));
                }
            }
        }
    }
    StoresDone();
}

template <int Bytes>
void PlaceRows(const StoredRows& band, QImage& to, int turns) {
    if (turns == 1) PlaceRowsBy<Bytes, 1>(band, to);
    else if (turns == 2) PlaceRowsBy<Bytes, 2>(band, to);
    else PlaceRowsBy<Bytes, 3>(band, to);
}

// Whether pixels of this many bits are turned here.
bool TurnedHere(int depth) { return depth == 8 || depth == 16 || depth == 24 || depth == 32 || depth == 64 || depth == 128; }

// The whole bitmap as one band of itself.
StoredRows AllRowsOf(const QImage& bitmap) {
    return StoredRows{bitmap.constBits(), bitmap.bytesPerLine(), bitmap.depth() / 8, bitmap.width(), 0,
                      bitmap.height(),    bitmap.height()};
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
    const int turns = QuarterTurnsClockwise(quarterTurns);
    if (turns == 0 || bitmap.isNull()) return bitmap;
    // Pixels of less than a byte are turned by the toolkit (on a y-down bitmap a positive
    // angle turns clockwise as seen on screen).
    if (!TurnedHere(bitmap.depth())) return bitmap.transformed(QTransform().rotate(90.0 * turns));
    const bool across = turns != 2;
    QImage turned = AllocateLargeBitmap(across ? bitmap.height() : bitmap.width(),
                                        across ? bitmap.width() : bitmap.height(), bitmap.format());
    if (turned.isNull()) return {};
    PlaceTurnedRows(AllRowsOf(bitmap), turned, turns);
    CopyMetadata(bitmap, turned);
    return turned;
}

int QuarterTurnsClockwise(int quarterTurns) { return ((quarterTurns % 4) + 4) % 4; }

QRect TurnedRowsRect(int firstRow, int rows, int width, int pictureHeight, int quarterTurns) {
    switch (QuarterTurnsClockwise(quarterTurns)) {
        case 0: return {0, firstRow, width, rows};
        case 1: return {pictureHeight - firstRow - rows, 0, rows, width};
        case 2: return {0, pictureHeight - firstRow - rows, width, rows};
        default: return {firstRow, 0, rows, width};
    }
}

void PlaceTurnedRows(const StoredRows& band, QImage& turned, int quarterTurns) {
    const int turns = QuarterTurnsClockwise(quarterTurns);
    if (band.rows <= 0 || band.width <= 0) return;
    if (turns == 0) {
        const auto rowBytes = static_cast<std::size_t>(band.width) * static_cast<std::size_t>(band.bytesPerPixel);
        for (int r = 0; r < band.rows; ++r)
            std::copy_n(band.bits + r * band.stride, rowBytes, turned.scanLine(band.firstRow + r));
        return;
    }
    switch (band.bytesPerPixel) {
        case 1: PlaceRows<1>(band, turned, turns); break;
        case 2: PlaceRows<2>(band, turned, turns); break;
        case 3: PlaceRows<3>(band, turned, turns); break;
        case 4: PlaceRows<4>(band, turned, turns); break;
        case 8: PlaceRows<8>(band, turned, turns); break;
        default: PlaceRows<16>(band, turned, turns); break;
    }
}
