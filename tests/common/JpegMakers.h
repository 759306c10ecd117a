// JpegMakers: JPEG files made at run time by libjpeg-turbo's own tools, and the pixels its
// decoding tool gives, for the picture tests (the pictures come from TestPictures.h, the
// JPEGs libjpeg writes in memory from LibjpegWriter.h).
#pragma once

#include <QImage>
#include <string>

class TempFolder;

// A JPEG written by cjpeg with its options ("-restart 1", "-progressive", "-arithmetic").
std::string Cjpeg(const TempFolder& dir, const QImage& image, const std::string& options);

// The picture djpeg decodes from `jpeg` (null, and the test failed, when it refuses it).
// Of a `damaged` one djpeg is to warn, as it does of damaged or missing data.
QImage DjpegPicture(const TempFolder& dir, const std::string& jpeg, bool damaged = false);
