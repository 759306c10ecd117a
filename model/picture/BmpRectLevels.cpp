/*
 * Picks, and makes when first needed, a halved copy of a bitmap suited to the scale it is drawn
 * at. LevelFor turns the scale into a level index, Rebuild extends the chain of copies up to it,
 * and HalfSize makes each copy from the one before. The chain belongs to one bitmap, known by its
 * cache key.
 */
#include "model/picture/BmpRectLevels.h"

#include <cmath>
#include <cstdint>

namespace {

// Far beyond any picture: 2^24 full pixels per reduced pixel.
constexpr int kMaxLevel = 24;

bool HalvableFormat(QImage::Format f) {
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32_Premultiplied;
}

// Averages the four bytes of each channel separately; the added 2 rounds to nearest, so 1, 2, 2, 2
// give 9 >> 2 = 2. The largest sum, 1022, still gives 255, so no channel spills into the next.
inline std::uint32_t Mean4(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t sum = ((a >> shift) & 0xFFu) + ((b >> shift) & 0xFFu) + ((c >> shift) & 0xFFu) +
                                  ((d >> shift) & 0xFFu) + 2u;
        out |= (sum >> 2) << shift;
    }
    return out;
}

}  // namespace

int BmpRectLevels::LevelIndexFor(double devicePixels) {
    // The negated test also catches NaN. Rounding down keeps a reduced pixel within one device
    // pixel: 0.3 gives floor(1.74) = 1, a pixel of 0.6, where level 2 would give 1.2.
    if (!(devicePixels > 0.0) || !std::isfinite(devicePixels) || devicePixels > 0.5) return 0;
    const int index = static_cast<int>(std::floor(std::log2(1.0 / devicePixels)));
    return index < kMaxLevel ? index : kMaxLevel;
}

QImage BmpRectLevels::HalfSize(const QImage& source) {
    const int w = source.width() / 2, h = source.height() / 2;
    if (w < 1 || h < 1 || !HalvableFormat(source.format())) return QImage();
    QImage out(w, h, source.format());
    if (out.isNull()) return out;
    for (int y = 0; y < h; ++y) {
        const auto* top = reinterpret_cast<const std::uint32_t*>(source.constScanLine(2 * y));
        const auto* bottom = reinterpret_cast<const std::uint32_t*>(source.constScanLine(2 * y + 1));
        auto* row = reinterpret_cast<std::uint32_t*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) row[x] = Mean4(top[2 * x], top[2 * x + 1], bottom[2 * x], bottom[2 * x + 1]);
    }
    return out;
}

void BmpRectLevels::Rebuild(const QImage& full, int upToIndex) {
    // QImage's cache key changes when its pixels are altered, so copies of the old content are
    // dropped here.
    if (full.cacheKey() != sourceKey_) {
        levels_.clear();
        sourceKey_ = full.cacheKey();
    }
    while (static_cast<int>(levels_.size()) < upToIndex) {
        QImage next;
        if (levels_.empty()) {
            const QImage::Format f = full.format();
            next = HalvableFormat(f) ? HalfSize(full)
                                     : HalfSize(full.convertToFormat(full.hasAlphaChannel()
                                                                         ? QImage::Format_ARGB32_Premultiplied
                                                                         : QImage::Format_RGB32));
        } else {
            next = HalfSize(levels_.back());
        }
        // The chain may thus end short of the index asked for; LevelFor then uses its last copy.
        if (next.isNull()) break;  // down to a single row or column (or out of memory)
        levels_.push_back(std::move(next));
    }
}

// The result refers to `full` or to an element of levels_, so it must not be kept past a later
// call, which may clear or regrow the vector.
const QImage& BmpRectLevels::LevelFor(const QImage& full, double devicePixels) {
    const int index = LevelIndexFor(devicePixels);
    if (index == 0 || full.isNull()) return full;
    if (full.cacheKey() != sourceKey_ || static_cast<int>(levels_.size()) < index) Rebuild(full, index);
    if (levels_.empty()) return full;
    const int available = static_cast<int>(levels_.size());
    return levels_[static_cast<std::size_t>((index < available ? index : available) - 1)];
}
