// Healthy pictures of the kinds encoders write load whole, every pixel as an independent
// reader gives it: progressive JPEGs of the standard scan script and of jpegtran scripts of
// many scans, in spectral selection and in successive approximation (djpeg's pixels), and
// uncompressed TIFFs of one strip at camera sizes, 16 bits a sample and 8 (PIL's pixels).
#include <QCryptographicHash>
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/JpegMakers.h"
#include "common/LibjpegWriter.h"
#include "common/PictureFixtures.h"
#include "common/TempFolder.h"
#include "common/TestPictures.h"
#include "common/TiffWriter.h"
#include "model/picture/PictureDecoder.h"

namespace {

// A scan script of `scans` scans for a picture of three components. The DC coefficients of
// all three come first, in one scan, or in successive approximation from bit 1 then refined;
// the AC coefficients of each component follow in bands, each band in one scan, or in
// successive approximation in two (the first band in three where the count is odd), the
// bands of a component covering coefficients 1 to 63.
std::vector<jpeg_scan_info> ScanScript(int scans, bool successive) {
    std::vector<jpeg_scan_info> script;
    const auto scan = [&](int components, int component, int ss, int se, int ah, int al) {
        script.push_back({components, {component, components > 1 ? 1 : 0, components > 1 ? 2 : 0, 0}, ss, se, ah, al});
    };
    int left = scans;
    if (successive) {
        scan(3, 0, 0, 0, 0, 1);
        scan(3, 0, 0, 0, 1, 0);
        left -= 2;
    } else {
        scan(3, 0, 0, 0, 0, 0);
        left -= 1;
    }
    const int scansABand = successive ? 2 : 1, bands = left / scansABand;
    const bool oneMore = left % scansABand != 0;
    for (int c = 0; c < 3; ++c) {
        const int n = bands / 3 + (c < bands % 3 ? 1 : 0);
        for (int b = 0; b < n; ++b) {
            const int levels = scansABand + (oneMore && c == 0 && b == 0 ? 1 : 0);
            for (int al = levels - 1, ah = 0; al >= 0; ah = al, --al) scan(1, c, 1 + 63 * b / n, 63 * (b + 1) / n, ah, al);
        }
    }
    return script;
}

// The script as jpegtran reads it: one line a scan.
std::string ScriptText(const std::vector<jpeg_scan_info>& script) {
    std::string text;
    for (const jpeg_scan_info& scan : script) {
        for (int i = 0; i < scan.comps_in_scan; ++i) text += (i > 0 ? "," : "") + std::to_string(scan.component_index[i]);
        text += ": " + std::to_string(scan.Ss) + " " + std::to_string(scan.Se) + " " + std::to_string(scan.Ah) + " " +
                std::to_string(scan.Al) + ";\n";
    }
    return text;
}

// The picture written by libjpeg with the scan script (jpegtran reads scripts of at most
// 100 scans).
std::string WrittenWithScript(const QImage& picture, std::vector<jpeg_scan_info> script) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    return LibjpegWritten(
        rgb.width(), rgb.height(), 3, JCS_RGB,
        [&](jpeg_compress_struct& c) {
            jpeg_set_quality(&c, 90, TRUE);
            c.scan_info = script.data();
            c.num_scans = static_cast<int>(script.size());
        },
        [&](int y) { return rgb.constScanLine(y); });
}

// `jpeg` rewritten by jpegtran with the scan script (its coefficients kept).
std::string Rescanned(const TempFolder& dir, const std::string& jpeg, const std::vector<jpeg_scan_info>& script) {
    const auto in = dir / "in.jpg", out = dir / "rescanned.jpg", scripted = dir / "scans.txt";
    WriteFileBytes(in, jpeg);
    WriteFileBytes(scripted, ScriptText(script));
    std::string output;
    EXPECT_EQ(RunCommand("jpegtran -scans '" + scripted.string() + "' -outfile '" + out.string() + "' '" +
                             in.string() + "'",
                         output),
              0)
        << output;
    return ReadFileBytes(out);
}

// The SHA-256 of the pixels as 8-bit RGB rows, top row first: of 16-bit samples their high
// bytes, as PIL gives 16-bit RGB.
std::string RgbDigest(const QImage& bitmap) {
    QCryptographicHash digest(QCryptographicHash::Md5);
    const auto rowBytes = static_cast<qsizetype>(bitmap.width()) * 3;
    if (bitmap.depth() != 64) {
        // Band by band through the image's own conversion.
        for (int y = 0; y < bitmap.height(); y += 256) {
            const QImage band = bitmap.copy(0, y, bitmap.width(), std::min(256, bitmap.height() - y))
                                    .convertToFormat(QImage::Format_RGB888);
            for (int r = 0; r < band.height(); ++r)
                digest.addData(QByteArrayView(reinterpret_cast<const char*>(band.constScanLine(r)), rowBytes));
        }
        return digest.result().toHex().toStdString();
    }
    std::vector<unsigned char> row(static_cast<std::size_t>(rowBytes));
    for (int y = 0; y < bitmap.height(); ++y) {
        unsigned char* to = row.data();
        const auto* p = reinterpret_cast<const std::uint16_t*>(bitmap.constScanLine(y));
        // (Raw pointers: the loop runs over every pixel of a picture of 45 megapixels.)
        for (int x = 0; x < bitmap.width(); ++x, to += 3, p += 4) {
            to[0] = static_cast<unsigned char>(p[0] >> 8);
            to[1] = static_cast<unsigned char>(p[1] >> 8);
            to[2] = static_cast<unsigned char>(p[2] >> 8);
        }
        digest.addData(QByteArrayView(row.data(), rowBytes));
    }
    return digest.result().toHex().toStdString();
}

// What PIL reads from the file: its mode, size and the SHA-256 of its RGB rows.
std::string PilDigest(const TempFolder& dir, const std::filesystem::path& file) {
    std::string output;
    EXPECT_EQ(RunPythonScript(dir.Path(),
                              "import sys, hashlib\nfrom PIL import Image\n"
                              "im = Image.open(sys.argv[1])\nim.load()\n"
                              "d = hashlib.md5()\n"
                              "for y in range(0, im.height, 256):\n"
                              "    d.update(im.crop((0, y, im.width, min(im.height, y + 256))).tobytes())\n"
                              "print(im.mode, im.width, im.height, d.hexdigest())\n",
                              file.string(), output),
              0)
        << output;
    return output;
}

// The samples of a 16-bit picture of real detail: sample s of pixel (x, y) is
// SixteenBitSamples(width, height)[3 * (x + y) + s], every one different from its
// neighbours in both bytes.
std::vector<std::uint16_t> SixteenBitSamples(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint16_t> samples(3 * (std::size_t{width} + height));
    std::uint32_t state = 12345;
    for (std::uint16_t& sample : samples) {
        state = state * 1103515245u + 12345u;
        sample = static_cast<std::uint16_t>(state >> 12);
    }
    return samples;
}

// The picture of SixteenBitSamples as one uncompressed strip of 16-bit RGB, written by
// libtiff.
void WriteSixteenBitTiff(const std::filesystem::path& file, std::uint32_t width, std::uint32_t height) {
    const std::vector<std::uint16_t> samples = SixteenBitSamples(width, height);
    const std::string tiff =
        LibtiffWritten({"16-bit RGB", PHOTOMETRIC_RGB, 16, 3, COMPRESSION_NONE, width, height, height},
                       [&](std::uint32_t y) -> const void* { return samples.data() + 3 * y; });
    ASSERT_FALSE(tiff.empty());
    WriteFileBytes(file, tiff);
}

// Whether the 16-bit bitmap holds every sample of SixteenBitSamples exactly (its pixels
// opaque): row y is the run of pixels of those samples from pixel y on.
bool HoldsSixteenBitSamples(const QImage& bitmap) {
    const std::vector<std::uint16_t> samples =
        SixteenBitSamples(static_cast<std::uint32_t>(bitmap.width()), static_cast<std::uint32_t>(bitmap.height()));
    std::vector<std::uint16_t> pixels(samples.size() / 3 * 4, 0xFFFF);
    for (std::size_t i = 0; i < samples.size() / 3; ++i) std::copy_n(&samples[3 * i], 3, &pixels[4 * i]);
    const auto rowBytes = static_cast<std::size_t>(bitmap.width()) * 8;
    for (int y = 0; y < bitmap.height(); ++y)
        if (std::memcmp(bitmap.constScanLine(y), &pixels[4 * static_cast<std::size_t>(y)], rowBytes) != 0) return false;
    return true;
}

// The big one-strip TIFFs, made once for the test program with what PIL reads of them.
struct BigTiff {
    std::string name;
    std::filesystem::path file;
    QSize size;
    std::string pil;  // PilDigest of the file
};

const std::vector<BigTiff>& BigTiffs() {
    static TempFolder dir("zkv-big-tiffs");
    static const std::vector<BigTiff> tiffs = [] {
        std::vector<BigTiff> made;
        // 45 megapixels of 16-bit RGB, a camera's size.
        const auto sixteen = dir / "rgb48.tif";
        WriteSixteenBitTiff(sixteen, 8256, 5504);
        made.push_back({"16-bit RGB 8256 x 5504", sixteen, QSize(8256, 5504), PilDigest(dir, sixteen)});
        // 88 megapixels of 8-bit RGB as PIL writes it: one strip by default (blue a ramp of
        // 251 levels, so each row differs from the one above).
        const auto eight = dir / "rgb24.tif";
        std::string output;
        EXPECT_EQ(RunPythonScript(dir.Path(),
                                  "import sys\nfrom PIL import Image\n"
                                  "w, h = 11520, 7680\n"
                                  "r = Image.linear_gradient('L').resize((w, h), Image.BILINEAR)\n"
                                  "g = Image.radial_gradient('L').resize((w, h), Image.BILINEAR)\n"
                                  "b = Image.frombytes('L', (w, h), (bytes(range(251)) * (w * h // 251 + 1))[:w * h])\n"
                                  "Image.merge('RGB', (r, g, b)).save(sys.argv[1], 'TIFF')\n",
                                  eight.string(), output),
                  0)
            << output;
        made.push_back({"8-bit RGB 11520 x 7680", eight, QSize(11520, 7680), PilDigest(dir, eight)});
        return made;
    }();
    return tiffs;
}

class HealthyPicture : public ::testing::Test {
protected:
    TempFolder dir{"zkv-healthy"};
};

}  // namespace

// Progressive JPEGs of every scan script: the standard one, jpegtran's scripts of 25, 32 and
// 64 scans, spectral selection and successive approximation, from a baseline file (the same
// coefficients), and libjpeg's of 200 scans: each decodes whole, every pixel as djpeg
// gives it.
TEST_F(HealthyPicture, ProgressiveJpegsOfEveryScanScriptAreWholeAndAsDjpegGivesThem) {
    const QImage picture = NoisePicture(512, 384, 60);
    const std::string baseline = Cjpeg(dir, picture, "");
    const struct {
        std::string name;
        std::string jpeg;
        int scans;            // 0: as the encoder chose them
        bool baselinePixels;  // the baseline's coefficients, rescanned
    } cases[] = {
        {"cjpeg -progressive", Cjpeg(dir, picture, "-progressive"), 0, false},
        {"spectral, 25 scans", Rescanned(dir, baseline, ScanScript(25, false)), 25, true},
        {"spectral, 32 scans", Rescanned(dir, baseline, ScanScript(32, false)), 32, true},
        {"spectral, 64 scans", Rescanned(dir, baseline, ScanScript(64, false)), 64, true},
        {"successive approximation, 25 scans", Rescanned(dir, baseline, ScanScript(25, true)), 25, true},
        {"successive approximation, 32 scans", Rescanned(dir, baseline, ScanScript(32, true)), 32, true},
        {"successive approximation, 64 scans", Rescanned(dir, baseline, ScanScript(64, true)), 64, true},
        {"successive approximation, 100 scans", Rescanned(dir, baseline, ScanScript(100, true)), 100, true},
        {"successive approximation, 200 scans", WrittenWithScript(picture, ScanScript(200, true)), 200, false},
    };
    const QImage fromBaseline = DjpegPicture(dir, baseline).convertToFormat(QImage::Format_RGB32);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.scans > 0) ASSERT_EQ(ScanHeaders(c.jpeg).size(), static_cast<std::size_t>(c.scans));
        const DecodedPicture decoded = DecodePicture(c.jpeg);
        EXPECT_EQ(decoded.read, PictureRead::Whole);
        EXPECT_EQ(decoded.bitmap, DjpegPicture(dir, c.jpeg).convertToFormat(QImage::Format_RGB32));
        if (c.baselinePixels) EXPECT_EQ(decoded.bitmap, fromBaseline);
    }
}

// Uncompressed TIFFs of one strip (as PIL writes them) at camera sizes far below the limit
// load whole, with the pixels PIL reads (of 16-bit samples, PIL's high bytes).
TEST_F(HealthyPicture, OneStripUncompressedTiffsOfCameraSizesAreWholeAndAsPilGivesThem) {
    for (const BigTiff& tiff : BigTiffs()) {
        SCOPED_TRACE(tiff.name);
        const DecodedPicture decoded = DecodePictureFile(tiff.file);
        ASSERT_EQ(decoded.read, PictureRead::Whole);
        ASSERT_EQ(decoded.bitmap.size(), tiff.size);
        EXPECT_EQ(tiff.pil, "RGB " + std::to_string(tiff.size.width()) + " " + std::to_string(tiff.size.height()) + " " +
                                RgbDigest(decoded.bitmap) + "\n");
        // Of 16-bit samples PIL gives the high bytes; the bitmap holds them whole.
        if (decoded.bitmap.depth() == 64) EXPECT_TRUE(HoldsSixteenBitSamples(decoded.bitmap));
    }
}
