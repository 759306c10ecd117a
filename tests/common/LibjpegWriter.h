// LibjpegWriter: JPEG files written in memory with libjpeg for the picture tests and the
// decode benchmarks, and their scans found, repeated or cut short. Built once as
// zkv_test_pictures, which the tests and the benchmarks both link.
#pragma once

#include <QImage>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

// What a file is to be beyond libjpeg's defaults (quality, colour space, scan script): set
// after jpeg_set_defaults, before the compression starts. What it points libjpeg at (a
// scan script) must outlive the write.
using JpegSettings = std::function<void(jpeg_compress_struct&)>;
// The samples of row y (`components` a pixel), asked for top row first.
using JpegRow = std::function<const JSAMPLE*(int y)>;

// A width x height JPEG of `components` samples a pixel in `space`, as libjpeg writes it.
std::string LibjpegWritten(int width, int height, int components, J_COLOR_SPACE space, const JpegSettings& settings,
                           const JpegRow& row);

// The picture as grey levels, written with the settings.
std::string GreyJpeg(const QImage& picture, const JpegSettings& settings);

// A YCCK JPEG (the Adobe transform that picture editors use for CMYK): inverted CMYK whose
// C, M, Y are the picture's red, green and blue and K no ink.
std::string YcckJpeg(const QImage& picture);

// Where each scan header (SOS) of a JPEG begins. Compressed data holds 0xFF only before a
// zero byte or a restart marker, so every 0xFF 0xDA is one.
std::vector<std::size_t> ScanHeaders(const std::string& jpeg);

// The last scan of a JPEG (its header and data, up to the end marker) repeated `times` more.
std::string WithLastScanRepeated(const std::string& jpeg, int times);

// The first scan header's Se (the last coefficient of the scan) set to `se`; the JPEG as
// it is when it has no scan.
std::string WithFirstScanEnd(const std::string& jpeg, int se);
