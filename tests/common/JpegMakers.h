// JpegMakers: JPEG files made at run time by libjpeg-turbo's own tools, and the pixels its
// decoding tool gives, for the picture tests.
#pragma once

#include <QImage>
#include <string>

class TempFolder;

// Pixels that differ from their neighbours (a picture of real detail), blue near `blue`.
QImage NoisePicture(int width, int height, int blue);

// A JPEG written by cjpeg with its options ("-restart 1", "-progressive", "-arithmetic").
std::string Cjpeg(const TempFolder& dir, const QImage& image, const std::string& options);

// The picture djpeg decodes from `jpeg` (null, and the test failed, when it refuses it).
// Of a `damaged` one djpeg is to warn, as it does of damaged or missing data.
QImage DjpegPicture(const TempFolder& dir, const std::string& jpeg, bool damaged = false);

// A YCCK JPEG (the Adobe transform that picture editors use for CMYK) written with libjpeg:
// inverted CMYK whose C, M, Y are the picture's red, green and blue and K no ink.
std::string YcckJpeg(const QImage& picture);

// The first scan header's Se (the last coefficient of the scan) set to `se`.
std::string WithFirstScanEnd(const std::string& jpeg, int se);
