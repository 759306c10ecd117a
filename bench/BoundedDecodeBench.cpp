// What a decode reserves against what it takes, and pictures whose decode would take far
// more work than their size suggests beside healthy files of the same size and format.
//
// Reservation: for each reader and layout (JPEG baseline and progressive, TIFF of one
// uncompressed strip in 8 and 16 bits, of deflate strips, of LZW tiles, PNG, BMP, GIF) a
// healthy picture of 24, 45 and 100 megapixels, and every bomb below: the memory the
// decode reserved in the shared budget (reserved_MB) over the growth of the resident peak
// it took (peak_MB), as `ratio`; goal: between 1.0 and 1.3.
//
// Bombs, each time over its healthy one's (goal: 5.0 or less for a bomb of 10 MB or less):
// a grey progressive 4000 x 4000 JPEG of flat squares whose last scan is repeated to 2,000
// scans beside the same file with its 6 scans; a one-strip deflate RGB TIFF of 8000 x 6000
// and an uncompressed one of 80 megapixels, each cut at 90 % of its strip, beside the whole
// files; a GIF of 35 bytes whose logical screen is 14000 x 14000 beside a healthy GIF of
// that screen. The last guard on a progressive JPEG's scans: a valid progression of that
// many scans of a 24-megapixel colour picture (its time only). Four GIF-screen bombs decoded
// at once: the resident peak they took together and the budget's peak, against the budget.
#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <malloc.h>
#include <tiffio.h>

#include "DecodePeak.h"
#include "RatioReporter.h"
#include "common/LibjpegWriter.h"
#include "common/TestPictures.h"
#include "common/TiffWriter.h"
#include "model/picture/DecodeMemoryBudget.h"
#include "model/picture/JpegDecoder.h"
#include "model/picture/PictureDecoder.h"

namespace {

std::string ColourJpeg(int width, int height, bool progressive) {
    PhotoRows rows(width, height);
    return LibjpegWritten(
        width, height, 3, JCS_RGB,
        [progressive](jpeg_compress_struct& c) {
            jpeg_set_quality(&c, 90, TRUE);
            if (progressive) jpeg_simple_progression(&c);
        },
        [&](int y) { return rows.Row(y); });
}

// How a TIFF is laid out: samples, compression, rows a strip (0: one strip) or tiles.
struct TiffLayout {
    int bits = 8;
    std::uint16_t compression = COMPRESSION_NONE;
    std::uint32_t rowsPerStrip = 0, tileSide = 0;
};

// The photograph in RGB as libtiff writes it, its 16-bit samples spread over the range.
std::string LibtiffPhoto(int width, int height, const TiffLayout& layout) {
    const auto w = static_cast<std::uint32_t>(width), h = static_cast<std::uint32_t>(height);
    const TiffKind kind{"photo", PHOTOMETRIC_RGB, static_cast<std::uint16_t>(layout.bits), 3, layout.compression, w, h,
                        layout.rowsPerStrip == 0 ? h : layout.rowsPerStrip, PLANARCONFIG_CONTIG, layout.tileSide};
    PhotoRows rows(width, height);
    std::vector<std::uint16_t> wide;
    return LibtiffWritten(kind, [&](std::uint32_t y) -> const void* {
        const unsigned char* row = rows.Row(static_cast<int>(y));
        if (layout.bits == 8) return row;
        wide.assign(row, row + 3 * static_cast<std::size_t>(width));
        for (auto& s : wide) s = static_cast<std::uint16_t>(s * 257 + (s & 7));
        return wide.data();
    });
}

// --- the pictures, made when a benchmark first asks for them; one kept at a time ---

std::map<std::string, std::function<std::string()>>& Makers() {
    static std::map<std::string, std::function<std::string()>> makers;
    return makers;
}

const std::string& Picture(const std::string& name) {
    static std::string madeName, made;
    if (madeName != name) {
        made.clear();
        made.shrink_to_fit();
        made = Makers().at(name)();
        madeName = name;
    }
    return made;
}

// Decodes the picture each iteration: its time, its resident peak, its reservation and
// their ratio. A decode that does not read as expected skips the benchmark.
void DecodeReserving(benchmark::State& state, const std::string& name, PictureRead expected) {
    const std::string& bytes = Picture(name);
    if (bytes.empty()) {
        state.SkipWithError("the picture could not be made");
        return;
    }
    double peak = 0, reserved = 0;
    for (auto _ : state) {
        // Memory freed before stays resident in the allocator's heap unless given back, and
        // would hide what the decode takes.
        malloc_trim(0);
        ResetPeak();
        PictureDecodeBudget().ResetPeak();
        const double before = StatusBytes("VmRSS");
        const DecodedPicture decoded = DecodePicture(bytes);
        peak = std::max(peak, StatusBytes("VmHWM") - before);
        reserved = std::max(reserved, static_cast<double>(PictureDecodeBudget().PeakHeld()));
        if (decoded.read != expected) state.SkipWithError("the picture did not decode as expected");
        benchmark::DoNotOptimize(decoded.bitmap.constBits());
    }
    state.counters["file_MB"] = static_cast<double>(bytes.size()) / 1e6;
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["reserved_MB"] = reserved / 1e6;
    state.counters["ratio"] = peak > 0 ? reserved / peak : 0;
}

struct Size {
    const char* name;
    int width, height;
};
constexpr Size kSizes[] = {{"24MP", 6000, 4000}, {"45MP", 8256, 5504}, {"100MP", 12240, 8160}};

struct Kind {
    const char* name;
    std::function<std::string(int, int)> make;
};

std::vector<Kind> HealthyKinds() {
    return {
        {"JpegBaseline", [](int w, int h) { return ColourJpeg(w, h, false); }},
        {"JpegProgressive", [](int w, int h) { return ColourJpeg(w, h, true); }},
        {"TiffOneStrip8", [](int w, int h) { return LibtiffPhoto(w, h, {}); }},
        {"TiffOneStrip16", [](int w, int h) { return LibtiffPhoto(w, h, {.bits = 16}); }},
        {"TiffDeflateStrips",
         [](int w, int h) { return LibtiffPhoto(w, h, {.compression = COMPRESSION_ADOBE_DEFLATE, .rowsPerStrip = 16}); }},
        {"TiffLzwTiles",
         [](int w, int h) { return LibtiffPhoto(w, h, {.compression = COMPRESSION_LZW, .tileSide = 256}); }},
        {"Png", [](int w, int h) { return EncodedPicture(PhotoPicture(w, h), "PNG"); }},
        {"Bmp", [](int w, int h) { return EncodedPicture(PhotoPicture(w, h), "BMP"); }},
        {"Gif", [](int w, int h) { return PilGif(w, h, false); }},
    };
}

// A colour JPEG of the scans of a valid progression, as many as the last guard allows:
// the DC coefficients refined from bit 10, then each AC coefficient of each component
// alone from bit 5 down.
std::string GuardScansJpeg(int width, int height) {
    static std::vector<jpeg_scan_info> script;
    script.clear();
    const auto add = [](jpeg_scan_info scan) {
        if (static_cast<int>(script.size()) < kMaxJpegScans) script.push_back(scan);
    };
    for (int al = 10, ah = 0; al >= 0; ah = al, --al) add({3, {0, 1, 2, 0}, 0, 0, ah, al});
    for (int c = 0; c < 3; ++c)
        for (int k = 1; k <= 63; ++k)
            for (int al = 5, ah = 0; al >= 0; ah = al, --al) add({1, {c, 0, 0, 0}, k, k, ah, al});
    PhotoRows rows(width, height);
    return LibjpegWritten(
        width, height, 3, JCS_RGB,
        [](jpeg_compress_struct& c) {
            jpeg_set_quality(&c, 90, TRUE);
            c.scan_info = script.data();
            c.num_scans = static_cast<int>(script.size());
        },
        [&](int y) { return rows.Row(y); });
}

// The photograph's rows deflated by libtiff as one strip.
std::string DeflatedStrip(int width, int height) {
    const std::vector<std::string> strips = RawChunks(LibtiffPhoto(width, height, {.compression = COMPRESSION_ADOBE_DEFLATE}));
    return strips.size() == 1 ? strips[0] : std::string();
}

std::string UncompressedStrip(int width, int height) {
    std::string rows;
    rows.reserve(static_cast<std::size_t>(width) * height * 3);
    PhotoRows photo(width, height);
    for (int y = 0; y < height; ++y) rows.append(reinterpret_cast<const char*>(photo.Row(y)), 3 * static_cast<std::size_t>(width));
    return rows;
}

// An RGB TIFF of one strip with its directory first, so that a cut loses pixel data only;
// `cut`, the last tenth of its strip gone.
std::string OneStripTiff(int width, int height, std::uint16_t compression, std::string strip, bool cut) {
    const std::size_t lost = cut ? strip.size() / 10 : 0;
    const auto w = static_cast<std::uint32_t>(width), h = static_cast<std::uint32_t>(height);
    std::vector<std::string> strips;
    strips.push_back(std::move(strip));
    std::string file = TiffWithDirectoryFirst({"one strip", PHOTOMETRIC_RGB, 8, 3, compression, w, h, h}, strips);
    file.resize(file.size() - lost);
    return file;
}

constexpr int kScreen = 14000;

void RegisterBombs() {
    Makers()["JpegSixScans"] = [] {
        return GreyJpeg(SquaresPicture(4000, 4000), [](jpeg_compress_struct& c) {
            jpeg_set_quality(&c, 90, TRUE);
            jpeg_simple_progression(&c);
        });
    };
    Makers()["JpegTwoThousandScans"] = [] {
        const std::string six = Makers().at("JpegSixScans")();
        return WithLastScanRepeated(six, 2000 - static_cast<int>(ScanHeaders(six).size()));
    };
    Makers()["JpegGuardScans24MP"] = [] { return GuardScansJpeg(6000, 4000); };
    Makers()["JpegBaseline24MP"] = [] { return ColourJpeg(6000, 4000, false); };
    Makers()["TiffDeflateWholeStrip"] = [] {
        return OneStripTiff(8000, 6000, COMPRESSION_ADOBE_DEFLATE, DeflatedStrip(8000, 6000), false);
    };
    Makers()["TiffDeflateCutStrip"] = [] {
        return OneStripTiff(8000, 6000, COMPRESSION_ADOBE_DEFLATE, DeflatedStrip(8000, 6000), true);
    };
    Makers()["TiffUncompressedWholeStrip80MP"] = [] {
        return OneStripTiff(10960, 7300, COMPRESSION_NONE, UncompressedStrip(10960, 7300), false);
    };
    Makers()["TiffUncompressedCutStrip80MP"] = [] {
        return OneStripTiff(10960, 7300, COMPRESSION_NONE, UncompressedStrip(10960, 7300), true);
    };
    Makers()["GifScreenBomb"] = [] { return GifScreenWithOnePixel(kScreen, kScreen); };
    Makers()["GifScreenHealthy"] = [] { return PilGif(kScreen, kScreen, true); };
}

struct Bomb {
    const char* bomb;
    const char* healthy;
    PictureRead bombRead, healthyRead;
};
constexpr Bomb kBombs[] = {
    {"JpegTwoThousandScans", "JpegSixScans", PictureRead::Partly, PictureRead::Whole},
    {"TiffDeflateCutStrip", "TiffDeflateWholeStrip", PictureRead::Partly, PictureRead::Whole},
    {"TiffUncompressedCutStrip80MP", "TiffUncompressedWholeStrip80MP", PictureRead::Partly, PictureRead::Whole},
    {"GifScreenBomb", "GifScreenHealthy", PictureRead::Whole, PictureRead::Whole},
    {"JpegGuardScans24MP", "JpegBaseline24MP", PictureRead::Whole, PictureRead::Whole},
};

void RegisterAll() {
    for (const Kind& kind : HealthyKinds())
        for (const Size& size : kSizes) {
            const std::string name = std::string(kind.name) + "/" + size.name;
            Makers()[name] = [make = kind.make, size] { return make(size.width, size.height); };
            benchmark::RegisterBenchmark(("BM_Healthy/" + name).c_str(),
                                         [name](benchmark::State& s) { DecodeReserving(s, name, PictureRead::Whole); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(2);
        }
    RegisterBombs();
    for (const Bomb& b : kBombs)
        for (const auto& [name, read] : {std::pair(b.healthy, b.healthyRead), std::pair(b.bomb, b.bombRead)})
            benchmark::RegisterBenchmark((std::string("BM_") + name).c_str(),
                                         [name = std::string(name), read](benchmark::State& s) {
                                             DecodeReserving(s, name, read);
                                         })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(3);
}

void PrintTimeRatios(const RatioReporter& reporter) {
    for (const Bomb& b : kBombs) {
        const std::string bomb = std::string("BM_") + b.bomb + "/iterations:3/real_time",
                          healthy = std::string("BM_") + b.healthy + "/iterations:3/real_time";
        if (!reporter.times.count(bomb) || !reporter.times.count(healthy) || reporter.cpu.at(healthy) <= 0) {
            std::printf("%s / %s: not available\n", b.bomb, b.healthy);
            continue;
        }
        std::printf("%s / %s: %.2f real, %.2f processor time (goal <= 5.0 for a bomb of 10 MB or less)\n", b.bomb,
                    b.healthy, reporter.times.at(bomb) / reporter.times.at(healthy),
                    reporter.cpu.at(bomb) / reporter.cpu.at(healthy));
    }
}

// Four GIF-screen bombs decoded at once, each on its own thread as the decode pool runs
// them: the resident peak they took together and the budget's peak, beside the budget.
void FourScreenBombsAtOnce() {
    const std::string bomb = GifScreenWithOnePixel(kScreen, kScreen);
    malloc_trim(0);
    ResetPeak();
    PictureDecodeBudget().ResetPeak();
    const double before = StatusBytes("VmRSS");
    std::vector<std::thread> decodes;
    std::vector<PictureRead> reads(4);
    for (int i = 0; i < 4; ++i) decodes.emplace_back([&, i] { reads[i] = DecodePicture(bomb).read; });
    for (std::thread& t : decodes) t.join();
    const double peak = StatusBytes("VmHWM") - before;
    bool whole = true;
    for (const PictureRead read : reads) whole = whole && read == PictureRead::Whole;
    std::printf("four GIF-screen bombs at once: %s, resident peak %.0f MB, budget peak %.0f MB, budget %.0f MB "
                "(goal: both within the budget)\n",
                whole ? "all whole" : "NOT all whole", peak / 1e6,
                static_cast<double>(PictureDecodeBudget().PeakHeld()) / 1e6,
                static_cast<double>(PictureDecodeBudget().Capacity()) / 1e6);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RegisterAll();
    // Each reader's code is loaded (and resident) before any decode is measured.
    for (const char* format : {"JPEG", "TIFF", "PNG", "BMP"}) DecodePicture(EncodedPicture(PhotoPicture(64, 48), format));
    DecodePicture(GifScreenWithOnePixel(64, 48));
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    PrintTimeRatios(reporter);
    FourScreenBombsAtOnce();
    return 0;
}
