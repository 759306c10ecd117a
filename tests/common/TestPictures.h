// TestPictures: the pictures the tests and the benchmarks make, one function per kind, and
// the files Qt's image writers, PIL or a hand layout make of them (JPEG, PNG, BMP, TIFF,
// GIF). Built once as zkv_test_pictures, which links no widgets, so the tests of every
// layer and the benchmarks share it. The JPEG files libjpeg writes are in LibjpegWriter.h,
// the TIFF files libtiff writes or laid out by hand in TiffWriter.h.
#pragma once

#include <QImage>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

// A bitmap whose every pixel differs from its neighbours: red follows x, green y.
QImage GradientBitmap(int width, int height);

// Pixels that differ from their neighbours (a picture of real detail), blue near `blue`.
QImage NoisePicture(int width, int height, int blue);

// Every pixel a colour of its own at random (from `seed`): a picture no JPEG compresses much.
QImage RandomPicture(int width, int height, unsigned seed = 7);

// The rows of a synthetic photograph: smooth gradients with fine noise on top, which
// compresses and decodes like a detailed camera picture. Made one row at a time, so a big
// picture needs no bitmap; the rows come in order (the one asked last again, or a later one).
class PhotoRows {
public:
    PhotoRows(int width, int height, unsigned seed = 7);

    // Row y's red, green and blue samples (3 bytes a pixel).
    const unsigned char* Row(int y);

private:
    int width_, height_, made_ = -1;
    std::mt19937 noise_;
    std::vector<unsigned char> row_;
};

// The whole synthetic photograph of PhotoRows as a bitmap.
QImage PhotoPicture(int width, int height, unsigned seed = 7);

// Grey flat squares of 500 pixels, two levels in a chequer: a picture whose JPEG scans
// hold next to nothing.
QImage SquaresPicture(int width, int height);

// The bytes Qt's image writer gives of `image` in `format` ("JPEG", "PNG", "BMP", "TIFF"...)
// at `quality` (-1: the writer's default), a JPEG `progressive` or baseline; empty when it
// fails.
std::string EncodedPicture(const QImage& image, const char* format, int quality = -1, bool progressive = false);

// Saves `image` in `format` ("JPEG", "PNG", "TIFF", ...); false on failure.
bool SavePicture(const QImage& image, const std::filesystem::path& file, const char* format, int quality = -1);

// The bytes of a real JPEG (Qt-written, 8 x 8 pixels) whose frame header is made to claim
// width x height: a file of some 600 bytes that a decoder trusting the header would give
// width x height x 4 bytes of pixel memory.
std::string ForgedJpeg(int width, int height);

// A GIF of 35 bytes: a logical screen of width x height pixels (at most 65535 each) and
// one image of a single pixel in its corner.
std::string GifScreenWithOnePixel(int width, int height);

// A GIF written by PIL: a grey ramp (`ramp`: it compresses well) or gradients with noise
// reduced to a palette of 256 colours; empty when PIL fails.
std::string PilGif(int width, int height, bool ramp);
