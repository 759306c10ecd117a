// Pictures whose decode would take far more work than their size suggests, beside healthy
// files of the same pixel count and format, each with its time and its peak resident growth
// (peak_MB): a grey progressive 4000 x 4000 JPEG of flat squares (its last scan a few
// bytes, as in a small hostile file) whose last scan is repeated to 2,000 scans beside the
// same file with its 6 scans, and a one-strip deflate RGB TIFF of
// 8000 x 6000 cut at 90 % of its strip beside the whole file. Prints each time over its
// healthy one's; goal: 5.0 or less.
#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include <tiffio.h>
#include <unistd.h>

#include "BenchPhoto.h"
#include "DecodePeak.h"
#include "RatioReporter.h"
#include "common/LibjpegWriter.h"
#include "common/TiffDirectoryBytes.h"
#include "model/picture/PictureDecoder.h"

namespace {

std::string g_sixScans, g_twoThousandScans, g_wholeTiff, g_cutTiff;

// A grey picture of flat squares: nearly every block's coefficients beyond the first are
// zero, so its last scan is a few bytes and 2,000 scans of it a small file.
QImage SmoothPicture(int width, int height) {
    QImage image(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < width; ++x) row[x] = static_cast<uchar>(100 + (x / 500 + y / 500) % 2 * 40);
    }
    return image;
}

// The picture's rows deflated by libtiff as one strip (written to a file and read back raw).
std::string DeflatedStrip(const QImage& rgb, const std::string& file) {
    TIFF* out = TIFFOpen(file.c_str(), "w");
    if (!out) return {};
    TIFFSetField(out, TIFFTAG_IMAGEWIDTH, rgb.width());
    TIFFSetField(out, TIFFTAG_IMAGELENGTH, rgb.height());
    TIFFSetField(out, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(out, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(out, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(out, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(out, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    TIFFSetField(out, TIFFTAG_ROWSPERSTRIP, rgb.height());
    std::string rows;
    for (int y = 0; y < rgb.height(); ++y)
        rows.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), static_cast<std::size_t>(rgb.width()) * 3);
    TIFFWriteEncodedStrip(out, 0, rows.data(), static_cast<tmsize_t>(rows.size()));
    TIFFClose(out);
    TIFF* in = TIFFOpen(file.c_str(), "r");
    if (!in) return {};
    std::string strip(static_cast<std::size_t>(TIFFRawStripSize(in, 0)), '\0');
    TIFFReadRawStrip(in, 0, strip.data(), static_cast<tmsize_t>(strip.size()));
    TIFFClose(in);
    return strip;
}

// A deflate RGB TIFF of one strip with its directory first, so that a cut loses pixel
// data only.
std::string OneStripTiff(int width, int height, const std::string& strip) {
    constexpr int kEntries = 10;
    const std::size_t bitsAt = 8 + 2 + kEntries * 12 + 4, dataAt = bitsAt + 6;
    TiffDirectoryBytes tiff(dataAt, kEntries);
    tiff.Entry(256, 4, 1, static_cast<std::uint32_t>(width));
    tiff.Entry(257, 4, 1, static_cast<std::uint32_t>(height));
    tiff.Entry(258, 3, 3, static_cast<std::uint32_t>(bitsAt));
    tiff.Entry(259, 3, 1, COMPRESSION_ADOBE_DEFLATE);
    tiff.Entry(262, 3, 1, PHOTOMETRIC_RGB);
    tiff.Entry(273, 4, 1, static_cast<std::uint32_t>(dataAt));
    tiff.Entry(277, 3, 1, 3);
    tiff.Entry(278, 4, 1, static_cast<std::uint32_t>(height));
    tiff.Entry(279, 4, 1, static_cast<std::uint32_t>(strip.size()));
    tiff.Entry(284, 3, 1, PLANARCONFIG_CONTIG);
    for (int i = 0; i < 3; ++i) PutLe(tiff.Bytes(), bitsAt + 2 * i, 8, 2);
    return tiff.Bytes() + strip;
}

void Decode(benchmark::State& state, const std::string& bytes, PictureRead expected) {
    DecodeMeasuringPeak(
        state, bytes, [expected](const DecodedPicture& decoded) { return decoded.read == expected; },
        "the picture did not decode as expected");
}

void BM_JpegSixScans(benchmark::State& state) { Decode(state, g_sixScans, PictureRead::Whole); }
void BM_JpegTwoThousandScans(benchmark::State& state) { Decode(state, g_twoThousandScans, PictureRead::Partly); }
void BM_TiffWholeStrip(benchmark::State& state) { Decode(state, g_wholeTiff, PictureRead::Whole); }
void BM_TiffCutStrip(benchmark::State& state) { Decode(state, g_cutTiff, PictureRead::Partly); }

BENCHMARK(BM_JpegSixScans)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_JpegTwoThousandScans)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_TiffWholeStrip)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_TiffCutStrip)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void PrintRatio(const RatioReporter& reporter, const char* hard, const char* healthy) {
    const auto a = reporter.times.find(std::string(hard) + "/min_time:2.000/real_time");
    const auto b = reporter.times.find(std::string(healthy) + "/min_time:2.000/real_time");
    if (a == reporter.times.end() || b == reporter.times.end() || b->second <= 0) {
        std::printf("%s / %s: not available\n", hard, healthy);
        return;
    }
    std::printf("%s / %s: %.2f (goal <= 5.0)\n", hard, healthy, a->second / b->second);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    g_sixScans = GreyJpeg(SmoothPicture(4000, 4000), [](jpeg_compress_struct& c) {
        jpeg_set_quality(&c, 90, TRUE);
        jpeg_simple_progression(&c);
    });
    // The last scan repeated until the file holds 2,000.
    g_twoThousandScans = WithLastScanRepeated(g_sixScans, 2000 - static_cast<int>(ScanHeaders(g_sixScans).size()));
    const QImage rgb = MakeTestPhoto(8000, 6000).convertToFormat(QImage::Format_RGB888);
    const std::string scratch = "/tmp/zkv-bounded-bench-" + std::to_string(::getpid()) + ".tif";
    const std::string strip = DeflatedStrip(rgb, scratch);
    std::remove(scratch.c_str());
    g_wholeTiff = OneStripTiff(rgb.width(), rgb.height(), strip);
    g_cutTiff = g_wholeTiff.substr(0, g_wholeTiff.size() - strip.size() / 10);
    if (ScanHeaders(g_sixScans).size() != 6 || strip.empty()) {
        std::fprintf(stderr, "the pictures could not be made\n");
        return 1;
    }
    std::printf("sizes: JPEG %zu and %zu bytes, TIFF %zu and %zu bytes\n", g_sixScans.size(), g_twoThousandScans.size(),
                g_wholeTiff.size(), g_cutTiff.size());

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    PrintRatio(reporter, "BM_JpegTwoThousandScans", "BM_JpegSixScans");
    PrintRatio(reporter, "BM_TiffCutStrip", "BM_TiffWholeStrip");
    return 0;
}
