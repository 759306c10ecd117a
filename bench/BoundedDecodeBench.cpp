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
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <malloc.h>
#include <tiffio.h>
#include <unistd.h>

#include "DecodePeak.h"
#include "RatioReporter.h"
#include "common/LibjpegWriter.h"
#include "common/TiffDirectoryBytes.h"
#include "model/picture/DecodeMemoryBudget.h"
#include "model/picture/JpegDecoder.h"
#include "model/picture/PictureDecoder.h"

namespace {

std::string Scratch(const char* suffix) { return "/tmp/zkv-bounded-bench-" + std::to_string(::getpid()) + suffix; }

std::string ReadAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One row of a synthetic photograph in RGB samples: smooth gradients with fine noise, as
// the picture benchmarks make them, made row by row so a big picture needs no bitmap.
void PhotoRow(int width, int height, int y, std::vector<unsigned char>& rgb) {
    rgb.resize(static_cast<std::size_t>(width) * 3);
    std::mt19937 rng(7u + static_cast<unsigned>(y));
    for (int x = 0; x < width; ++x) {
        const int n = static_cast<int>(rng() % 48);
        rgb[3 * x] = static_cast<unsigned char>((x * 200 / width + n) & 255);
        rgb[3 * x + 1] = static_cast<unsigned char>((y * 220 / height + n) & 255);
        rgb[3 * x + 2] = static_cast<unsigned char>(((x + y) / 50 + n) & 255);
    }
}

QImage PhotoBitmap(int width, int height) {
    QImage image(width, height, QImage::Format_RGB888);
    std::vector<unsigned char> row;
    for (int y = 0; y < height; ++y) {
        PhotoRow(width, height, y, row);
        std::copy(row.begin(), row.end(), image.scanLine(y));
    }
    return image;
}

std::string ColourJpeg(int width, int height, bool progressive) {
    std::vector<unsigned char> row;
    return LibjpegWritten(
        width, height, 3, JCS_RGB,
        [progressive](jpeg_compress_struct& c) {
            jpeg_set_quality(&c, 90, TRUE);
            if (progressive) jpeg_simple_progression(&c);
        },
        [&](int y) {
            PhotoRow(width, height, y, row);
            return row.data();
        });
}

// How a TIFF is laid out: samples, compression, rows a strip (0: one strip) or tiles.
struct TiffLayout {
    int bits = 8;
    std::uint16_t compression = COMPRESSION_NONE;
    std::uint32_t rowsPerStrip = 0, tileSide = 0;
};

std::string LibtiffPhoto(int width, int height, const TiffLayout& layout) {
    const std::string file = Scratch(".tif");
    TIFF* out = TIFFOpen(file.c_str(), "w");
    if (!out) return {};
    TIFFSetField(out, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(out, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(out, TIFFTAG_BITSPERSAMPLE, layout.bits);
    TIFFSetField(out, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(out, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(out, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(out, TIFFTAG_COMPRESSION, layout.compression);
    std::vector<unsigned char> row;
    std::vector<std::uint16_t> wide;
    const auto samples = [&](int y) -> void* {
        PhotoRow(width, height, y, row);
        if (layout.bits == 8) return row.data();
        wide.assign(row.begin(), row.end());
        for (auto& s : wide) s = static_cast<std::uint16_t>(s * 257 + (s & 7));
        return wide.data();
    };
    if (layout.tileSide == 0) {
        TIFFSetField(out, TIFFTAG_ROWSPERSTRIP, layout.rowsPerStrip == 0 ? height : layout.rowsPerStrip);
        for (int y = 0; y < height; ++y) TIFFWriteScanline(out, samples(y), static_cast<std::uint32_t>(y), 0);
    } else {
        const std::uint32_t side = layout.tileSide;
        TIFFSetField(out, TIFFTAG_TILEWIDTH, side);
        TIFFSetField(out, TIFFTAG_TILELENGTH, side);
        const std::size_t pixelBytes = 3 * static_cast<std::size_t>(layout.bits / 8);
        std::vector<unsigned char> band(static_cast<std::size_t>(width) * side * pixelBytes), tile(side * side * pixelBytes);
        for (std::uint32_t top = 0; top < static_cast<std::uint32_t>(height); top += side) {
            for (std::uint32_t r = 0; r < side; ++r) {
                const int y = static_cast<int>(std::min(top + r, static_cast<std::uint32_t>(height) - 1));
                std::memcpy(&band[r * width * pixelBytes], samples(y), width * pixelBytes);
            }
            for (std::uint32_t left = 0; left < static_cast<std::uint32_t>(width); left += side) {
                std::fill(tile.begin(), tile.end(), 0);
                const std::size_t across = std::min<std::size_t>(side, width - left) * pixelBytes;
                for (std::uint32_t r = 0; r < side; ++r)
                    std::memcpy(&tile[r * side * pixelBytes], &band[(r * width + left) * pixelBytes], across);
                TIFFWriteTile(out, tile.data(), left, top, 0, 0);
            }
        }
    }
    TIFFClose(out);
    std::string bytes = ReadAll(file);
    std::remove(file.c_str());
    return bytes;
}

std::string QtWritten(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    QImageWriter(&device, format).write(image);
    return bytes.toStdString();
}

// A GIF written by PIL: the photograph reduced to a palette, or `screenOnly` a grey ramp
// (a GIF of a logical screen's size that compresses well).
std::string PilGif(int width, int height, bool ramp) {
    const std::string file = Scratch(".gif"), script = Scratch(".py");
    std::ofstream(script) << "import sys\nfrom PIL import Image\nw, h = int(sys.argv[2]), int(sys.argv[3])\n"
                          << (ramp ? "im = Image.linear_gradient('L').resize((w, h)).convert('P')\n"
                                   : "im = Image.merge('RGB', (Image.linear_gradient('L').resize((w, h)), "
                                     "Image.radial_gradient('L').resize((w, h)), Image.effect_noise((w, h), 40)"
                                     ".convert('L'))).quantize(256)\n")
                          << "im.save(sys.argv[1], 'GIF')\n";
    const std::string command = std::string("/usr/bin/python3 '") + script + "' '" + file + "' " + std::to_string(width) +
                                " " + std::to_string(height);
    const int status = std::system(command.c_str());
    std::string bytes = status == 0 ? ReadAll(file) : std::string();
    std::remove(file.c_str());
    std::remove(script.c_str());
    return bytes;
}

// A GIF of 35 bytes: a logical screen of width x height and one image of a single pixel.
std::string GifScreenBomb(int width, int height) {
    std::string b = "GIF89a";
    const auto le16 = [&](int v) {
        b += static_cast<char>(v & 0xFF);
        b += static_cast<char>(v >> 8);
    };
    le16(width);
    le16(height);
    b += std::string("\x80\x00\x00", 3);  // a global table of two colours
    b += std::string("\x00\x00\x00\xFF\xFF\xFF", 6);
    b += '\x2C';
    le16(0), le16(0), le16(1), le16(1);
    b += '\x00';
    b += std::string("\x02\x02\x44\x01\x00", 5);  // code size 2: clear, 0, end
    b += '\x3B';
    return b;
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
        {"Png", [](int w, int h) { return QtWritten(PhotoBitmap(w, h), "PNG"); }},
        {"Bmp", [](int w, int h) { return QtWritten(PhotoBitmap(w, h), "BMP"); }},
        {"Gif", [](int w, int h) { return PilGif(w, h, false); }},
    };
}

// The picture of a progressive JPEG's flat squares (its last scan a few bytes).
QImage SmoothPicture(int width, int height) {
    QImage image(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < width; ++x) row[x] = static_cast<uchar>(100 + (x / 500 + y / 500) % 2 * 40);
    }
    return image;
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
    std::vector<unsigned char> row;
    return LibjpegWritten(
        width, height, 3, JCS_RGB,
        [](jpeg_compress_struct& c) {
            jpeg_set_quality(&c, 90, TRUE);
            c.scan_info = script.data();
            c.num_scans = static_cast<int>(script.size());
        },
        [&](int y) {
            PhotoRow(width, height, y, row);
            return row.data();
        });
}

// The picture's rows deflated by libtiff as one strip (written to a file and read back raw).
std::string DeflatedStrip(int width, int height) {
    const std::string file = Scratch("-strip.tif");
    TIFF* out = TIFFOpen(file.c_str(), "w");
    if (!out) return {};
    TIFFSetField(out, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(out, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(out, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(out, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(out, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(out, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(out, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    TIFFSetField(out, TIFFTAG_ROWSPERSTRIP, height);
    std::string rows;
    std::vector<unsigned char> row;
    for (int y = 0; y < height; ++y) {
        PhotoRow(width, height, y, row);
        rows.append(reinterpret_cast<const char*>(row.data()), row.size());
    }
    TIFFWriteEncodedStrip(out, 0, rows.data(), static_cast<tmsize_t>(rows.size()));
    TIFFClose(out);
    TIFF* in = TIFFOpen(file.c_str(), "r");
    std::string strip;
    if (in) {
        strip.resize(static_cast<std::size_t>(TIFFRawStripSize(in, 0)));
        TIFFReadRawStrip(in, 0, strip.data(), static_cast<tmsize_t>(strip.size()));
        TIFFClose(in);
    }
    std::remove(file.c_str());
    return strip;
}

// An RGB TIFF of one strip with its directory first, so that a cut loses pixel data only.
std::string OneStripTiff(int width, int height, std::uint16_t compression, const std::string& strip) {
    constexpr int kEntries = 10;
    const std::size_t bitsAt = 8 + 2 + kEntries * 12 + 4, dataAt = bitsAt + 6;
    TiffDirectoryBytes tiff(dataAt, kEntries);
    tiff.Entry(256, 4, 1, static_cast<std::uint32_t>(width));
    tiff.Entry(257, 4, 1, static_cast<std::uint32_t>(height));
    tiff.Entry(258, 3, 3, static_cast<std::uint32_t>(bitsAt));
    tiff.Entry(259, 3, 1, compression);
    tiff.Entry(262, 3, 1, PHOTOMETRIC_RGB);
    tiff.Entry(273, 4, 1, static_cast<std::uint32_t>(dataAt));
    tiff.Entry(277, 3, 1, 3);
    tiff.Entry(278, 4, 1, static_cast<std::uint32_t>(height));
    tiff.Entry(279, 4, 1, static_cast<std::uint32_t>(strip.size()));
    tiff.Entry(284, 3, 1, PLANARCONFIG_CONTIG);
    for (int i = 0; i < 3; ++i) PutLe(tiff.Bytes(), bitsAt + 2 * i, 8, 2);
    return tiff.Bytes() + strip;
}

std::string UncompressedStrip(int width, int height) {
    std::string rows;
    rows.reserve(static_cast<std::size_t>(width) * height * 3);
    std::vector<unsigned char> row;
    for (int y = 0; y < height; ++y) {
        PhotoRow(width, height, y, row);
        rows.append(reinterpret_cast<const char*>(row.data()), row.size());
    }
    return rows;
}

// The file cut at 90 % of its strip (its last tenth gone).
std::string CutAtNinetyPercent(const std::string& whole, std::size_t stripBytes) {
    return whole.substr(0, whole.size() - stripBytes / 10);
}

constexpr int kScreen = 14000;

void RegisterBombs() {
    Makers()["JpegSixScans"] = [] {
        return GreyJpeg(SmoothPicture(4000, 4000), [](jpeg_compress_struct& c) {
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
        return OneStripTiff(8000, 6000, COMPRESSION_ADOBE_DEFLATE, DeflatedStrip(8000, 6000));
    };
    Makers()["TiffDeflateCutStrip"] = [] {
        const std::string strip = DeflatedStrip(8000, 6000);
        return CutAtNinetyPercent(OneStripTiff(8000, 6000, COMPRESSION_ADOBE_DEFLATE, strip), strip.size());
    };
    Makers()["TiffUncompressedWholeStrip80MP"] = [] {
        return OneStripTiff(10960, 7300, COMPRESSION_NONE, UncompressedStrip(10960, 7300));
    };
    Makers()["TiffUncompressedCutStrip80MP"] = [] {
        const std::string strip = UncompressedStrip(10960, 7300);
        return CutAtNinetyPercent(OneStripTiff(10960, 7300, COMPRESSION_NONE, strip), strip.size());
    };
    Makers()["GifScreenBomb"] = [] { return GifScreenBomb(kScreen, kScreen); };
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
    const std::string bomb = GifScreenBomb(kScreen, kScreen);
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
    for (const char* format : {"JPEG", "TIFF", "PNG", "BMP"}) DecodePicture(QtWritten(PhotoBitmap(64, 48), format));
    DecodePicture(GifScreenBomb(64, 48));
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    PrintTimeRatios(reporter);
    FourScreenBombsAtOnce();
    return 0;
}
