// Decoding a 6000 x 4000 JPEG photograph into a picture, side by side with libjpeg-turbo's
// djpeg on the same file (its whole process, on the same core: run the benchmark under
// `taskset -c 2`, which djpeg inherits); prints our time over djpeg's. Goal: a ratio of
// 1.0 or less. The same photograph as a BMP and a PNG (decoded by the image reader) shows
// what the other formats cost. BM_PhotographMemory gives what one loaded photograph keeps
// resident (its bitmap and its file's bytes): beside the same benchmark built from an
// earlier version, it shows what large blocks on huge pages cost in memory (goal: at most
// 2 MB more).
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/TestPictures.h"
#include "RatioReporter.h"
#include "model/picture/BmpRect.h"

extern char** environ;

namespace {

std::string g_photoPath;
std::string g_bmpPath;
std::string g_pngPath;

bool RunDjpeg(const std::string& file) {
    const char* argv[] = {"djpeg", "-outfile", "/dev/null", file.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "djpeg", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_OurLoader(benchmark::State& state) {
    for (auto _ : state) {
        BmpRect picture;
        if (!picture.LoadPhotoBitmap(g_photoPath) || picture.Width() != 6000)
            state.SkipWithError("the photograph did not decode");
        benchmark::DoNotOptimize(picture.GetBitmap().constBits());
    }
}

void LoadWhole(benchmark::State& state, const std::string& path) {
    for (auto _ : state) {
        BmpRect picture;
        if (!picture.LoadPhotoBitmap(path) || picture.Width() != 6000)
            state.SkipWithError("the picture did not decode");
        benchmark::DoNotOptimize(picture.GetBitmap().constBits());
    }
}

// The process's resident size in bytes (/proc/self/statm).
double ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

// Loads the photograph five times over and keeps every copy: the growth of the resident
// size per photograph.
void BM_PhotographMemory(benchmark::State& state) {
    constexpr int kKept = 5;
    double perPhoto = 0;
    for (auto _ : state) {
        std::vector<std::unique_ptr<BmpRect>> kept;
        const double before = ResidentBytes();
        for (int i = 0; i < kKept; ++i) {
            kept.push_back(std::make_unique<BmpRect>());
            if (!kept.back()->LoadPhotoBitmap(g_photoPath)) state.SkipWithError("the photograph did not decode");
        }
        perPhoto = (ResidentBytes() - before) / kKept;
    }
    state.counters["resident_MB_per_photo"] = perPhoto / 1e6;
}

void BM_OurLoaderBmp(benchmark::State& state) { LoadWhole(state, g_bmpPath); }
void BM_OurLoaderPng(benchmark::State& state) { LoadWhole(state, g_pngPath); }

void BM_Djpeg(benchmark::State& state) {
    for (auto _ : state)
        if (!RunDjpeg(g_photoPath)) state.SkipWithError("djpeg (libjpeg-turbo-progs) did not run");
}

BENCHMARK(BM_OurLoader)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_Djpeg)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_PhotographMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_OurLoaderBmp)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_OurLoaderPng)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    QTemporaryDir dir;
    g_photoPath = QDir(dir.path()).filePath("photo6000x4000.jpg").toStdString();
    g_bmpPath = QDir(dir.path()).filePath("photo6000x4000.bmp").toStdString();
    g_pngPath = QDir(dir.path()).filePath("photo6000x4000.png").toStdString();
    const QImage photo = PhotoPicture(6000, 4000);
    if (!SavePicture(photo, g_photoPath, "JPEG", 90) || !SavePicture(photo, g_bmpPath, "BMP") ||
        !SavePicture(photo, g_pngPath, "PNG", 50)) {
        std::fprintf(stderr, "could not write the test photograph\n");
        return 1;
    }

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto ours = reporter.times.find("BM_OurLoader/min_time:3.000/real_time");
    const auto djpeg = reporter.times.find("BM_Djpeg/min_time:3.000/real_time");
    if (ours == reporter.times.end() || djpeg == reporter.times.end() || djpeg->second <= 0) {
        std::printf("ratio: not available (a benchmark did not run)\n");
        return 0;
    }
    const double ratio = ours->second / djpeg->second;
    std::printf("decode ratio, our loader / djpeg: %.3f (goal <= 1.0)\n", ratio);
    return 0;
}
