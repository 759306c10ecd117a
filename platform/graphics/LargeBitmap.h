// LargeBitmap: bitmaps whose pixels live in a large block (platform/host/LargeBlock.h), so
// that a photograph's pixels are on huge pages where the kernel gives them. The block is
// freed with the last copy of the image.
#pragma once

#include <QImage>
#include <QRect>

// An uninitialised bitmap. Null for sizes that cannot be allocated.
QImage AllocateLargeBitmap(int width, int height, QImage::Format format);

// A copy of the bitmap turned by quarterTurns × 90 degrees clockwise on a y-down bitmap
// (negative: counter-clockwise), with its format, colour table and metadata; the same
// pixels as QImage::transformed with that rotation gives. Bitmaps of whole-byte pixels are
// turned into a large bitmap; null when its memory cannot be had.
QImage TurnedLargeBitmap(const QImage& bitmap, int quarterTurns);

// quarterTurns × 90 degrees (negative: counter-clockwise) as the clockwise turns 0..3
// that come to the same.
int QuarterTurnsClockwise(int quarterTurns);

// Rows [firstRow, firstRow + rows) of a picture of pictureHeight rows, each of `width`
// pixels of bytesPerPixel bytes (1, 2, 3, 4, 8 or 16), `stride` bytes apart from `bits`:
// a band of a picture as a decoder gives it, row by row in its stored frame.
struct StoredRows {
    const uchar* bits = nullptr;
    qsizetype stride = 0;
    int bytesPerPixel = 4;
    int width = 0;
    int firstRow = 0;
    int rows = 0;
    int pictureHeight = 0;
};

// Where stored rows [firstRow, firstRow + rows) of a picture of width × pictureHeight lie
// once it is turned by quarterTurns × 90 degrees clockwise (negative: counter-clockwise).
QRect TurnedRowsRect(int firstRow, int rows, int width, int pictureHeight, int quarterTurns);

// Copies the band to its place in `turned`, the whole picture's bitmap turned by
// quarterTurns × 90 degrees clockwise (negative: counter-clockwise), of the band's pixel
// size: a decoder can so write a picture straight into its turned frame, band by band,
// without the stored bitmap. The band must lie inside the picture.
void PlaceTurnedRows(const StoredRows& band, QImage& turned, int quarterTurns);
