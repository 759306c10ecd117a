// Decoding a 6000 x 4000 JPEG photograph into a picture, side by side with libjpeg-turbo's
// djpeg on the same file; prints our time over djpeg's. Goal: a ratio of 1.3 or less.
// The same photograph as a BMP and a PNG (decoded by the image reader) shows what the
// other formats cost.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <map>
#include <string>

#include "BenchPhoto.h"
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

void BM_OurLoaderBmp(benchmark::State& state) { LoadWhole(state, g_bmpPath); }
void BM_OurLoaderPng(benchmark::State& state) { LoadWhole(state, g_pngPath); }

void BM_Djpeg(benchmark::State& state) {
    for (auto _ : state)
        if (!RunDjpeg(g_photoPath)) state.SkipWithError("djpeg (libjpeg-turbo-progs) did not run");
}

BENCHMARK(BM_OurLoader)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_Djpeg)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_OurLoaderBmp)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_OurLoaderPng)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// Keeps the mean real time of every run so that the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (!run.error_occurred && run.iterations > 0) times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    QTemporaryDir dir;
    g_photoPath = QDir(dir.path()).filePath("photo6000x4000.jpg").toStdString();
    g_bmpPath = QDir(dir.path()).filePath("photo6000x4000.bmp").toStdString();
    g_pngPath = QDir(dir.path()).filePath("photo6000x4000.png").toStdString();
    const QImage photo = MakeTestPhoto(6000, 4000);
    if (!photo.save(QString::fromStdString(g_photoPath), "JPEG", 90) ||
        !photo.save(QString::fromStdString(g_bmpPath), "BMP") ||
        !photo.save(QString::fromStdString(g_pngPath), "PNG", 50)) {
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
    std::printf("decode ratio, our loader / djpeg: %.3f (goal <= 1.3)\n", ratio);
    return 0;
}
