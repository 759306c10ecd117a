// LargeBitmap: bitmaps whose pixels live in a large block (platform/host/LargeBlock.h), so
// that a photograph's pixels are on huge pages where the kernel gives them. The block is
// freed with the last copy of the image.
#pragma once

#include <QImage>

// An uninitialised bitmap. Null for sizes that cannot be allocated.
QImage AllocateLargeBitmap(int width, int height, QImage::Format format);

// A copy of the bitmap turned by quarterTurns × 90 degrees clockwise on a y-down bitmap
// (negative: counter-clockwise), with its format, colour table and metadata; the same
// pixels as QImage::transformed with that rotation gives. Bitmaps of whole-byte pixels are
// turned into a large bitmap; null when its memory cannot be had.
QImage TurnedLargeBitmap(const QImage& bitmap, int quarterTurns);
