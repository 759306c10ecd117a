// Opening and closing a project whose plan holds many plan dimensions: the open reads the
// "Plan" stream into the plan, the close clears every plan as a new project or the end of
// the program does. Both must grow in step with the number of shapes: the plan of 4x the
// dimensions may take at most 5x as long. The counters give the open and the close apart
// and the ratio of each run to the smallest plan's time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QGuiApplication>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "drawing/dimensions/DimPlan.h"
#include "model/manag/ManagList.h"
#include "model/manag/ManagPlan.h"
#include "model/settings/CommonData.h"
#include "project/ProjectFile.h"
#include "project/ProjectOpen.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPlans = 7;

struct Plans {
    Plans() {
        for (int i = 0; i < kPlans; ++i) own[i] = std::make_unique<ManagPlan>(i);
    }
    ProjectScene SceneOf(CommonData& data, ManagList& photos) {
        ProjectScene scene{data, photos};
        for (int i = 1; i < kPlans; ++i) scene.plans[i] = own[i].get();
        return scene;
    }
    void ClearAll() {
        for (auto& plan : own) plan->ClearAll();
    }
    std::unique_ptr<ManagPlan> own[kPlans];
};

// A project whose plan 1 holds `count` plan dimensions in rows, each between two free points.
fs::path ProjectWithDimensions(int count) {
    const fs::path dir = fs::temp_directory_path() / ("zkv-plan-close-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / ("plan" + std::to_string(count) + ".zkv");
    Plans plans;
    for (int i = 0; i < count; ++i) {
        auto dim = std::make_unique<DimPlan>();
        const double x = (i % 128) * 2.0, y = (i / 128) * 2.0;
        dim->SetPoints(DimPoint::DimPointXY(x, y), DimPoint::DimPointXY(x + 1.5, y), DimPoint::DimPointXY(x + 0.7, y + 0.5));
        dim->planFlag = true;
        dim->UpdateFromNodes();
        plans.own[1]->list2.Append(dim.release());
    }
    CommonData data;
    ManagList photos;
    ProjectScene scene = plans.SceneOf(data, photos);
    if (!SaveProject(scene, file.string())) return {};
    plans.ClearAll();
    return file;
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The open-plus-close time of the smallest plan run first, for the ratio counter.
std::map<std::string, double>& FirstTimes() {
    static std::map<std::string, double> times;
    return times;
}

void BM_OpenAndClosePlan(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const fs::path file = ProjectWithDimensions(count);
    if (file.empty()) {
        state.SkipWithError("the project could not be saved");
        return;
    }
    double open = 0, close = 0;
    std::size_t read = 0;
    for (auto _ : state) {
        Plans plans;
        CommonData data;
        ManagList photos;
        ProjectScene scene = plans.SceneOf(data, photos);
        auto start = std::chrono::steady_clock::now();
        OpenProject(scene, file.string());
        open += Seconds(start);
        read = plans.own[1]->list2.Size();
        start = std::chrono::steady_clock::now();
        plans.ClearAll();
        close += Seconds(start);
    }
    fs::remove_all(file.parent_path());
    const double iterations = static_cast<double>(state.iterations());
    state.counters["dimensions"] = static_cast<double>(read);
    state.counters["open_s"] = open / iterations;
    state.counters["close_s"] = close / iterations;
    double& first = FirstTimes()["open+close"];
    if (first == 0) first = (open + close) / iterations;
    state.counters["x_smallest"] = (open + close) / iterations / first;
}
BENCHMARK(BM_OpenAndClosePlan)->Arg(4096)->Arg(16384)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
