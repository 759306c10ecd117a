// BmpRectLevels: reduced copies of a picture's bitmap (each half the size of the one
// before), so that a large photograph drawn small costs what a screen-sized image costs.
// Held by the picture (BmpRect) beside its bitmap and rebuilt when the bitmap changes.
#pragma once

#include <QImage>
#include <vector>

class BmpRectLevels {
public:
    // The copy to draw `full` with when one of its pixels covers `devicePixels` device
    // pixels along the larger of its two sides: the smallest copy that still has at least
    // one pixel per device pixel, or `full` itself when none is smaller. Copies are made on
    // first need and kept until `full` is another bitmap.
    const QImage& LevelFor(const QImage& full, double devicePixels);

    // The number of reduced copies made so far for the current bitmap.
    int LevelCount() const { return static_cast<int>(levels_.size()); }
    // The cache key of the bitmap the copies were made from (0 before the first).
    qint64 SourceKey() const { return sourceKey_; }

    // The level index (0 = the full bitmap) whose pixel is 2^index full pixels wide, chosen
    // for a full pixel covering `devicePixels` device pixels.
    static int LevelIndexFor(double devicePixels);

    // `source` halved in both directions, each pixel the mean of a 2 x 2 block (an odd last
    // row or column is dropped); source must be RGB32 or premultiplied ARGB32.
    static QImage HalfSize(const QImage& source);

private:
    void Rebuild(const QImage& full, int upToIndex);

    qint64 sourceKey_ = 0;
    std::vector<QImage> levels_;  // levels_[i] is level i + 1
};
