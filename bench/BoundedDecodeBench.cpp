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
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <tiffio.h>
#include <unistd.h>

#include "BenchPhoto.h"
#include "RatioReporter.h"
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

std::string GreyProgressiveJpeg(const QImage& picture) {
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* memory = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &memory, &size);
    c.image_width = static_cast<JDIMENSION>(grey.width());
    c.image_height = static_cast<JDIMENSION>(grey.height());
    c.input_components = 1;
    c.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 90, TRUE);
    jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    for (int y = 0; y < grey.height(); ++y) {
        JSAMPROW rows[] = {const_cast<JSAMPROW>(grey.constScanLine(y))};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::string bytes(reinterpret_cast<const char*>(memory), size);
    std::free(memory);
    return bytes;
}

std::vector<std::size_t> ScanHeaders(const std::string& jpeg) {
    std::vector<std::size_t> scans;
    for (std::size_t at = jpeg.find("\xFF\xDA"); at != std::string::npos; at = jpeg.find("\xFF\xDA", at + 2))
        scans.push_back(at);
    return scans;
}

// The file with its last scan repeated until it holds `scans`.
std::string WithScans(const std::string& jpeg, std::size_t scans) {
    const std::vector<std::size_t> headers = ScanHeaders(jpeg);
    const std::size_t last = headers.back(), end = jpeg.size() - 2;
    std::string b = jpeg.substr(0, end);
    for (std::size_t i = headers.size(); i < scans; ++i) b += jpeg.substr(last, end - last);
    return b + "\xFF\xD9";
}

void PutLe(std::string& b, std::size_t at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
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
    std::string b(dataAt, '\0');
    b.replace(0, 4, "II*\0", 4);
    PutLe(b, 4, 8, 4);
    PutLe(b, 8, kEntries, 2);
    std::size_t at = 10;
    const auto entry = [&](std::uint32_t tag, std::uint32_t type, std::uint32_t count, std::uint32_t value) {
        PutLe(b, at, tag, 2);
        PutLe(b, at + 2, type, 2);
        PutLe(b, at + 4, count, 4);
        PutLe(b, at + 8, value, 4);
        at += 12;
    };
    entry(256, 4, 1, static_cast<std::uint32_t>(width));
    entry(257, 4, 1, static_cast<std::uint32_t>(height));
    entry(258, 3, 3, static_cast<std::uint32_t>(bitsAt));
    entry(259, 3, 1, COMPRESSION_ADOBE_DEFLATE);
    entry(262, 3, 1, PHOTOMETRIC_RGB);
    entry(273, 4, 1, static_cast<std::uint32_t>(dataAt));
    entry(277, 3, 1, 3);
    entry(278, 4, 1, static_cast<std::uint32_t>(height));
    entry(279, 4, 1, static_cast<std::uint32_t>(strip.size()));
    entry(284, 3, 1, PLANARCONFIG_CONTIG);
    for (int i = 0; i < 3; ++i) PutLe(b, bitsAt + 2 * i, 8, 2);
    return b + strip;
}

double StatusBytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string name = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(name, 0) == 0) return std::stod(line.substr(name.size())) * 1024;
    return 0;
}

void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

void Decode(benchmark::State& state, const std::string& bytes, PictureRead expected) {
    double peak = 0;
    for (auto _ : state) {
        ResetPeak();
        const double before = StatusBytes("VmRSS");
        const DecodedPicture decoded = DecodePicture(bytes);
        peak = std::max(peak, StatusBytes("VmHWM") - before);
        if (decoded.read != expected) state.SkipWithError("the picture did not decode as expected");
        benchmark::DoNotOptimize(decoded.bitmap.constBits());
    }
    state.counters["peak_MB"] = peak / 1e6;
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

    g_sixScans = GreyProgressiveJpeg(SmoothPicture(4000, 4000));
    g_twoThousandScans = WithScans(g_sixScans, 2000);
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
