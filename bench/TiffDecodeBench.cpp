// TIFF files whose directories claim what no decode can take, refused beside the decode of
// healthy TIFFs. BM_CraftedBitsPerSample decodes the 321-byte fuzz seed (RGB samples of
// 65535 bits in a 524312 x 20 picture) beside a healthy TIFF of that picture size, each
// with its time and its peak resident growth (peak_MB); goal: the crafted file takes less
// of both. BM_CraftedDirectory refuses a 4 MB file of 65,535 directory entries and 400,000
// JPEG strips (and one of 4,096 entries, the most libtiff reads) beside the decode of a
// healthy 4 MB TIFF; prints the time of each refusal over the healthy decode's (goal: 1.0
// or less). Run from the source tree (the seed is read from fuzz/corpus/pictures).
#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/FileBytes.h"
#include "common/TestPictures.h"
#include "DecodePeak.h"
#include "RatioReporter.h"
#include "common/TiffDirectoryBytes.h"

namespace {

std::string g_crafted321;
std::string g_healthyOfItsSize;
std::string g_craftedDirectory;
std::string g_craftedDirectory4096;
std::string g_healthy4Mb;


// A classic TIFF whose one directory holds `entries` entries: that many less ten repeated
// NewSubfileType entries, then a 100 x 400,000 grey picture in 400,000 JPEG-compressed
// one-row strips, every one of them past the end of the file.
std::string CraftedDirectory(std::uint32_t entries) {
    constexpr std::uint32_t kStrips = 400'000;
    const std::size_t directoryEnd = 8 + 2 + std::size_t{entries} * 12 + 4;
    const std::size_t offsetsAt = directoryEnd, countsAt = offsetsAt + 4 * kStrips, size = countsAt + 4 * kStrips;
    TiffDirectoryBytes tiff(size, entries);
    for (std::uint32_t i = 0; i + 10 < entries; ++i) tiff.Entry(254, 4, 1, 0);
    tiff.Entry(256, 4, 1, 100);
    tiff.Entry(257, 4, 1, kStrips);
    tiff.Entry(258, 3, 1, 8);
    tiff.Entry(259, 3, 1, 7);  // JPEG
    tiff.Entry(262, 3, 1, 1);  // grey
    tiff.Entry(273, 4, kStrips, static_cast<std::uint32_t>(offsetsAt));
    tiff.Entry(277, 3, 1, 1);
    tiff.Entry(278, 4, 1, 1);
    tiff.Entry(279, 4, kStrips, static_cast<std::uint32_t>(countsAt));
    tiff.Entry(284, 3, 1, 1);
    std::string& b = tiff.Bytes();
    for (std::uint32_t s = 0; s < kStrips; ++s) {
        PutLe(b, offsetsAt + 4 * s, static_cast<std::uint32_t>(size + 100 * s), 4);
        PutLe(b, countsAt + 4 * s, 100, 4);
    }
    return std::move(b);
}

void Decode(benchmark::State& state, const std::string& bytes, bool loads) {
    DecodeMeasuringPeak(
        state, bytes, [loads](const DecodedPicture& decoded) { return decoded.Loaded() == loads; },
        loads ? "the healthy TIFF did not load" : "the crafted file loaded");
}

void BM_CraftedBitsPerSample(benchmark::State& state) { Decode(state, g_crafted321, false); }
void BM_HealthyOfItsSize(benchmark::State& state) { Decode(state, g_healthyOfItsSize, true); }
void BM_CraftedDirectory(benchmark::State& state) { Decode(state, g_craftedDirectory, false); }
void BM_CraftedDirectory4096(benchmark::State& state) { Decode(state, g_craftedDirectory4096, false); }
void BM_Healthy4Mb(benchmark::State& state) { Decode(state, g_healthy4Mb, true); }

BENCHMARK(BM_CraftedBitsPerSample)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HealthyOfItsSize)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CraftedDirectory)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CraftedDirectory4096)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Healthy4Mb)->Unit(benchmark::kMillisecond)->UseRealTime();

void PrintRatio(const RatioReporter& reporter, const char* refused, const char* healthy) {
    const auto a = reporter.times.find(std::string(refused) + "/real_time");
    const auto b = reporter.times.find(std::string(healthy) + "/real_time");
    if (a == reporter.times.end() || b == reporter.times.end() || b->second <= 0) {
        std::printf("%s / %s: not available\n", refused, healthy);
        return;
    }
    std::printf("%s / %s: %.3f (goal <= 1.0)\n", refused, healthy, a->second / b->second);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    g_crafted321 = ReadFileBytes("fuzz/corpus/pictures/bits-65535.tif");
    g_healthyOfItsSize = EncodedPicture(PhotoPicture(524312, 20), "TIFF");
    g_healthy4Mb = EncodedPicture(PhotoPicture(1000, 1000), "TIFF");
    if (g_crafted321.size() != 321 || g_healthyOfItsSize.empty() || g_healthy4Mb.empty()) {
        std::fprintf(stderr, "run from the source tree: fuzz/corpus/pictures/bits-65535.tif, or the TIFFs could not be written\n");
        return 1;
    }
    g_craftedDirectory = CraftedDirectory(65535);
    g_craftedDirectory4096 = CraftedDirectory(4096);
    std::printf("sizes: crafted directory %zu bytes, healthy %zu bytes\n", g_craftedDirectory.size(), g_healthy4Mb.size());

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    PrintRatio(reporter, "BM_CraftedBitsPerSample", "BM_HealthyOfItsSize");
    PrintRatio(reporter, "BM_CraftedDirectory", "BM_Healthy4Mb");
    PrintRatio(reporter, "BM_CraftedDirectory4096", "BM_Healthy4Mb");
    return 0;
}
