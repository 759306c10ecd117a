// Fitting the measuring triangle: one photograph at a time over a table of poses and
// triangles, and ten photographs in a row as a whole refit does. Reports the scan
// positions per fit. Goal: median fit under 1 ms at -O2, no fit above 50 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "SyntheticScene.h"
#include "geometry/Orientation.h"

namespace {

std::vector<PhotoCam> PoseTable() {
    const Point3 positions[] = {{-1.3, -4.1, 1.6}, {-6.0, -14.0, 1.7}, {0.4, -1.2, 5.0},
                                {2.2, -6.5, 0.45}, {7.5, 1.1, 1.5},    {1.1, 7.0, 2.2}};
    std::vector<PhotoCam> cams;
    for (const SceneTriangle& tri : {Equilateral17(), Scalene(), ObtuseAtA(), RightAngledAtA()})
        for (const Point3& p : positions) {
            SceneCamera camera;
            camera.position = p;
            camera.target = tri.Centroid();
            cams.push_back(MakePhotoCam(camera, tri));
        }
    return cams;
}

void BM_FitTriangle(benchmark::State& state) {
    std::vector<PhotoCam> cams = PoseTable();
    PhotoCam& cam = cams[static_cast<size_t>(state.range(0))];
    long positions = 0;
    FitOptions options;
    options.positionCount = &positions;
    for (auto _ : state) {
        positions = 0;
        benchmark::DoNotOptimize(FitTriangle(cam, 0, 0, 0, 0, options));
    }
    state.counters["positions"] = static_cast<double>(positions);
}
BENCHMARK(BM_FitTriangle)->DenseRange(0, 23)->Unit(benchmark::kMillisecond);

void BM_FitTenPhotographs(benchmark::State& state) {
    std::vector<PhotoCam> cams = PoseTable();
    cams.resize(10);
    long positions = 0;
    FitOptions options;
    options.positionCount = &positions;
    for (auto _ : state) {
        positions = 0;
        for (PhotoCam& cam : cams) benchmark::DoNotOptimize(FitTriangle(cam, 0, 0, 0, 0, options));
    }
    state.counters["positions"] = static_cast<double>(positions);
}
BENCHMARK(BM_FitTenPhotographs)->Unit(benchmark::kMillisecond);

// The median and the slowest single fit over the table, against the goals.
void ReportGoals() {
    std::vector<PhotoCam> cams = PoseTable();
    std::vector<double> ms;
    for (PhotoCam& cam : cams) {
        const auto start = std::chrono::steady_clock::now();
        FitTriangle(cam, 0, 0, 0, 0, FitOptions());
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("fit over %zu poses: median %.3f ms (goal < 1 ms), slowest %.3f ms (goal < 50 ms)\n", ms.size(),
                ms[ms.size() / 2], ms.back());
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    ReportGoals();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
