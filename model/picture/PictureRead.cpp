/*
 * Paints the bitmap pixels a decode has no data for, in place.
 */
#include "model/picture/PictureRead.h"

#include <QColor>
#include <algorithm>

void FillUnread(QImage& image) {
    if (image.depth() <= 8 && image.format() != QImage::Format_Grayscale8 && image.format() != QImage::Format_Alpha8)
        image.fill(0u);
    else
        image.fill(QColor::fromRgba(kUnreadPixelColour));
}

void FillRowsUnread(QImage& image, int firstRow) {
    if (firstRow >= image.height()) return;
    firstRow = std::max(firstRow, 0);
    // Wraps the image's own rows without copying them, so the fill lands in the image; scanLine
    // detaches shared pixels first.
    QImage below(image.scanLine(firstRow), image.width(), image.height() - firstRow, image.bytesPerLine(),
                 image.format());
    FillUnread(below);
}
