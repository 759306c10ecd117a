// The picture size limit: a picture whose header claims more pixels (or more pixel memory)
// than the limit is refused before its pixel memory is taken, whether it comes as a
// photograph, inside a project or as a fragment picture; a real picture within the limit
// still loads. Every forged picture is loaded in a process of its own whose peak memory is
// measured, so a failing limit cannot take the test run's memory.
#include <QImage>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common/FakeHost.h"
#include "common/TestPictures.h"
#include "model/manag/ManagList.h"
#include "common/JpegMakers.h"
#include "common/PictureFixtures.h"
#include "common/PictureRoutes.h"
#include "common/TempFolder.h"
#include "common/TiffDirectoryBytes.h"
#include "model/picture/PictureDecoder.h"
#include "model/picture/PictureLimit.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZKV_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZKV_ASAN 1
#endif
#endif

extern char** environ;

namespace {

struct ProbeRun {
    int exitCode = -1;
    std::string output;
    long peakKb = 0;
};

// Runs the picture probe on one route and file; its peak resident size is what the probe
// reports of itself (the kernel's accounting of an ended child would count the memory of
// this test process too, which the child shares until it runs the probe). The child is kept from taking gigabytes should
// the limit fail: under AddressSanitizer a larger allocation aborts it, otherwise its
// address space is capped.
ProbeRun RunProbe(const std::string& route, const std::filesystem::path& file) {
    ProbeRun run;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return run;
    // The child's environment and arguments are made before the fork: between the fork and
    // the exec the child of this multi-threaded process makes only system calls.
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable) environment.emplace_back(*variable);
#ifdef ZKV_ASAN
    std::erase_if(environment, [](const std::string& v) { return v.starts_with("ASAN_OPTIONS="); });
    environment.push_back(std::string("ASAN_OPTIONS=") + (std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "") +
                          ":max_allocation_size_mb=2048:allocator_may_return_null=0");
#endif
    std::vector<char*> envp;
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::string program = ZKV_PICTURE_PROBE, routeArg = route, fileArg = file.string();
    char* argv[] = {program.data(), routeArg.data(), fileArg.data(), nullptr};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
#ifndef ZKV_ASAN
        const rlimit cap{rlim_t{4} << 30, rlim_t{4} << 30};
        ::setrlimit(RLIMIT_AS, &cap);
#endif
        ::execve(argv[0], argv, envp.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    char buffer[512];
    for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) run.output.append(buffer, got);
    ::close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    if (pid > 0 && ::wait4(pid, &status, 0, &usage) == pid) {
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The last line: "peak " and the kB.
    const std::size_t last = run.output.rfind("peak ");
    if (last != std::string::npos && (last == 0 || run.output[last - 1] == '\n')) {
        run.peakKb = std::atol(run.output.c_str() + last + 5);
        run.output.erase(last);
    }
    return run;
}

void PutBe(std::string& b, std::size_t at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<char>((value >> (8 * (bytes - 1 - i))) & 0xFF);
}

// A TIFF whose directory claims a 14000 x 14000 RGB deflate picture in one strip: with
// `heldBytes` 0 the strip lies past the end of the file (140 bytes, no pixel data at all),
// else the file holds that many bytes of it.
std::string OneStripRgbTiff(std::size_t heldBytes) {
    constexpr int kEntries = 9;
    const std::size_t bitsAt = 8 + 2 + kEntries * 12 + 4;
    TiffDirectoryBytes tiff(bitsAt + 6, kEntries);
    tiff.Entry(256, 4, 1, 14000);
    tiff.Entry(257, 4, 1, 14000);
    tiff.Entry(258, 3, 3, static_cast<std::uint32_t>(bitsAt));
    tiff.Entry(259, 3, 1, 8);  // deflate
    tiff.Entry(262, 3, 1, 2);  // RGB
    tiff.Entry(273, 4, 1, heldBytes == 0 ? 1u << 20 : static_cast<std::uint32_t>(bitsAt + 6));
    tiff.Entry(277, 3, 1, 3);
    tiff.Entry(278, 4, 1, 14000);
    tiff.Entry(279, 4, 1, 1 << 20);
    for (int i = 0; i < 3; ++i) PutLe(tiff.Bytes(), bitsAt + 2 * i, 8, 2);
    return tiff.Bytes() + std::string(heldBytes, '\x5A');
}

// A JPEG's frame header (baseline or progressive) made to claim width x height.
std::string ClaimingSize(std::string jpeg, int width, int height) {
    std::size_t frame = jpeg.find("\xFF\xC0");
    if (frame == std::string::npos) frame = jpeg.find("\xFF\xC2");
    if (frame == std::string::npos) return {};
    PutBe(jpeg, frame + 5, static_cast<std::uint32_t>(height), 2);
    PutBe(jpeg, frame + 7, static_cast<std::uint32_t>(width), 2);
    return jpeg;
}

// The JPEG up to the end of its first scan header, closed by the end marker.
std::string WithoutScanData(const std::string& jpeg) {
    const std::size_t scan = jpeg.find("\xFF\xDA");
    const std::size_t length = static_cast<unsigned char>(jpeg[scan + 2]) << 8 | static_cast<unsigned char>(jpeg[scan + 3]);
    return jpeg.substr(0, scan + 2 + length) + "\xFF\xD9";
}

// The directory of a 16-bit RGB TIFF of one uncompressed strip that lies past the end of the
// file.
std::string SixteenBitRgbTiffDirectory(std::uint32_t width, std::uint32_t height) {
    constexpr int kEntries = 9;
    const std::size_t bitsAt = 8 + 2 + kEntries * 12 + 4;
    TiffDirectoryBytes tiff(bitsAt + 6, kEntries);
    tiff.Entry(256, 4, 1, width);
    tiff.Entry(257, 4, 1, height);
    tiff.Entry(258, 3, 3, static_cast<std::uint32_t>(bitsAt));
    tiff.Entry(259, 3, 1, 1);
    tiff.Entry(262, 3, 1, 2);  // RGB
    tiff.Entry(273, 4, 1, 1u << 20);
    tiff.Entry(277, 3, 1, 3);
    tiff.Entry(278, 4, 1, height);
    tiff.Entry(279, 4, 1, width * 6 * height);
    for (int i = 0; i < 3; ++i) PutLe(tiff.Bytes(), bitsAt + 2 * i, 16, 2);
    return tiff.Bytes();
}

// A GIF whose logical screen is 14000 x 14000 pixels and which holds no image.
std::string GifWithoutImage() {
    std::string b = "GIF89a";
    b.append(7, '\0');
    PutLe(b, 6, 14000, 2);
    PutLe(b, 8, 14000, 2);
    return b + ";";
}

// The CRC-32 of PNG chunks.
std::uint32_t Crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG whose header claims 14000 x 14000 RGB pixels and which holds no image data.
std::string PngWithoutImageData() {
    std::string b("\x89PNG\r\n\x1a\n", 8);
    std::string header(8 + 13 + 4, '\0');
    PutBe(header, 0, 13, 4);
    header.replace(4, 4, "IHDR");
    PutBe(header, 8, 14000, 4);
    PutBe(header, 12, 14000, 4);
    header[16] = 8;  // bits
    header[17] = 2;  // RGB
    PutBe(header, 21, Crc32(std::string_view(header).substr(4, 17)), 4);
    return b + header + std::string("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
}

}  // namespace

TEST(PictureLimit, SizesAtTheLimit) {
    const struct {
        std::int64_t width, height;
        int bits;
        bool allowed;
    } cases[] = {
        {20000, 10000, 32, true},      // exactly 200 megapixels
        {20000, 10001, 32, false},     // a row more
        {200'000'000, 1, 32, true},    // one long row
        {200'000'001, 1, 32, false},
        {65000, 65000, 32, false},     // what the forged header claims
        {1'000'000'000, 1'000'000'000, 32, false},
        {20000, 10000, 64, false},     // 16 bits a channel: twice the memory
        {10000, 10000, 64, true},      // 800 MB, as much as 200 megapixels of 32 bits
        {0, 100, 32, false},
        {100, -1, 32, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PictureSizeAllowed(c.width, c.height, c.bits), c.allowed) << c.width << " x " << c.height << " x "
                                                                            << c.bits;
}

TEST(PictureLimit, ForgedPictureIsRefusedWithoutTakingItsMemory) {
    TempFolder dir("zkv-limit");
    const std::string real = ForgedJpeg(8, 8), forged = ForgedJpeg(65000, 65000);
    const auto realFile = dir / "real.jpg", forgedFile = dir / "forged.jpg", project = dir / "project.zkv";
    WriteFileBytes(realFile, real);
    WriteFileBytes(forgedFile, forged);
    // The generic reader's path: a BMP whose header claims the same size.
    const auto forgedBmp = dir / "forged.bmp";
    ASSERT_TRUE(SavePicture(GradientBitmap(8, 8), forgedBmp, "BMP"));
    std::string bmp = ReadFileBytes(forgedBmp);
    for (int at : {18, 22}) {  // BITMAPINFOHEADER: width, height, little-endian
        bmp[at] = static_cast<char>(65000 & 0xFF);
        bmp[at + 1] = static_cast<char>(65000 >> 8);
    }
    WriteFileBytes(forgedBmp, bmp);
    // A BMP of 58 bytes whose header claims 14000 x 14000 pixels, within the limit: not one
    // of its rows is there, so neither is the picture.
    const auto shortBmp = dir / "short.bmp";
    ASSERT_TRUE(SavePicture(GradientBitmap(1, 1), shortBmp, "BMP"));
    std::string small = ReadFileBytes(shortBmp);
    ASSERT_EQ(small.size(), 58u);
    for (int at : {18, 22}) {
        small[at] = static_cast<char>(14000 & 0xFF);
        small[at + 1] = static_cast<char>(14000 >> 8);
    }
    WriteFileBytes(shortBmp, small);
    // Files that hold no pixel data whatever size they claim, and pictures whose decoder's
    // memory beside the bitmap takes them past the limit: a progressive 4:4:4 JPEG (its
    // coefficients), a TIFF of one strip (the strip decoded whole).
    const auto oneStripTiff = dir / "one-strip.tif";
    WriteFileBytes(oneStripTiff, OneStripRgbTiff(64));
    const auto noDataTiff = dir / "no-data.tif", noDataJpeg = dir / "no-data.jpg", noImageGif = dir / "no-image.gif",
               noDataPng = dir / "no-data.png", progressive444 = dir / "progressive444.jpg";
    WriteFileBytes(noDataTiff, OneStripRgbTiff(0));
    WriteFileBytes(noDataJpeg, WithoutScanData(ForgedJpeg(14000, 14000)));
    WriteFileBytes(noImageGif, GifWithoutImage());
    WriteFileBytes(noDataPng, PngWithoutImageData());
    WriteFileBytes(progressive444,
                   ClaimingSize(Cjpeg(dir, GradientBitmap(64, 64), "-progressive -sample 1x1"), 14000, 14000));
    const auto goodProject = dir / "good.zkv";
    SaveTwoPhotoProject(dir, project, real, forged);
    SaveTwoPhotoProject(dir, goodProject, real, real);

    const std::string tooLarge = kTooLargePictureReason, unreadable = kUnreadablePictureReason,
                      tooMuchMemory = kTooMuchMemoryPictureReason;
    const struct {
        const char* route;
        std::filesystem::path file;
        std::string output;
    } cases[] = {
        {"photo", forgedFile, "refused\nНе удается загрузить снимок\n" + forgedFile.string() + "\n" + tooLarge + "\n"},
        // (The image reader refuses this header itself.)
        {"photo", forgedBmp, "refused\nНе удается загрузить снимок\n" + forgedBmp.string() + "\n" + unreadable + "\n"},
        // Not one row of its pixels is there: nothing to show.
        {"photo", shortBmp, "refused\nНе удается загрузить снимок\n" + shortBmp.string() + "\n" + unreadable + "\n"},
        {"fragment", forgedFile, "refused\n"},
        // The first photograph is read, the second named in the open's message.
        {"project", project,
         "loaded\nФайл прочитан не полностью. Не прочитан снимок 2: рисунок слишком велик (более 200 мегапикселей).\n"},
        {"photo", noDataTiff, "refused\nНе удается загрузить снимок\n" + noDataTiff.string() + "\n" + unreadable + "\n"},
        {"photo", noDataJpeg, "refused\nНе удается загрузить снимок\n" + noDataJpeg.string() + "\n" + unreadable + "\n"},
        {"photo", noImageGif, "refused\nНе удается загрузить снимок\n" + noImageGif.string() + "\n" + unreadable + "\n"},
        {"photo", noDataPng, "refused\nНе удается загрузить снимок\n" + noDataPng.string() + "\n" + unreadable + "\n"},
        {"photo", progressive444,
         "refused\nНе удается загрузить снимок\n" + progressive444.string() + "\n" + tooMuchMemory + "\n"},
        {"photo", oneStripTiff,
         "refused\nНе удается загрузить снимок\n" + oneStripTiff.string() + "\n" + tooMuchMemory + "\n"},
        {"photo", realFile, "loaded\n"},
        {"fragment", realFile, "loaded\n"},
        {"project", goodProject, "loaded\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.route) + " " + c.file.filename().string());
        const ProbeRun run = RunProbe(c.route, c.file);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output, c.output);
        // 65000 x 65000 pixels would take 16.9 GB.
        EXPECT_GT(run.peakKb, 0);
        EXPECT_LT(run.peakKb, 300 * 1024);
    }
}

// Every refusal names its cause, one text a cause, in the decoder's reason and in the message
// of a photograph loaded: more pixels than the limit (a JPEG's frame, a GIF's logical screen
// whatever its image), more memory than a decode may take, with the figure (a progressive
// JPEG's coefficients, 16-bit samples), a kind of picture the program does not read (12-bit
// samples, a format it does not offer) and damage (bytes of no picture, a JPEG cut in its
// first row).
TEST(PictureLimit, EveryRefusalNamesItsCause) {
    TempFolder dir("zkv-refusal");
    std::string twelveBit = Cjpeg(dir, GradientBitmap(64, 48), "");
    twelveBit[twelveBit.find("\xFF\xC0") + 4] = 12;  // the frame's sample precision
    ASSERT_TRUE(SavePicture(GradientBitmap(16, 16), dir / "p.ppm", "PPM"));
    const std::string progressive = Cjpeg(dir, GradientBitmap(64, 64), "-progressive -sample 1x1");
    const std::string baseline = Cjpeg(dir, GradientBitmap(320, 240), "");
    const std::string pixels = "Рисунок слишком велик (более 200 мегапикселей).",
                      memory = "Рисунку нужно больше памяти, чем можно занять (более 867 МБ).",
                      kind = "Программа не читает рисунки этого вида.", damage = "Файл поврежден или не является рисунком.";
    const struct {
        const char* cause;
        std::string bytes, text;
    } cases[] = {
        {"a JPEG of 20000 x 10001", ForgedJpeg(20000, 10001), pixels},
        {"a GIF whose screen is 65535 x 3100, its image one pixel", GifScreenWithOnePixel(65535, 3100), pixels},
        {"a progressive 4:4:4 JPEG of 14000 x 14000", ClaimingSize(progressive, 14000, 14000), memory},
        {"a 16-bit RGB TIFF of 12000 x 10000", SixteenBitRgbTiffDirectory(12000, 10000), memory},
        {"a 12-bit JPEG", twelveBit, kind},
        {"a PPM", ReadFileBytes(dir / "p.ppm"), kind},
        {"bytes of no picture", "this is not a picture", damage},
        {"a JPEG cut inside its first row", baseline.substr(0, baseline.find("\xFF\xDA") + 40), damage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cause);
        EXPECT_EQ(PictureFailureReason(DecodePicture(c.bytes).read), c.text);
        const auto file = dir / "picture.jpg";
        WriteFileBytes(file, c.bytes);
        FakeHost host;
        ManagList photos;
        EXPECT_EQ(photos.LoadChosenPhoto(file.string()), ManagList::PhotoLoad::Unreadable);
        EXPECT_EQ(host.Messages(), std::vector<std::string>{ManagList::kUnreadableMessage + file.string() + "\n" + c.text});
    }
}
