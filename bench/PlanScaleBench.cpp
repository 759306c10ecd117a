// How the plan keeps up as it grows: plans of 10^3, 10^4 and 10^5 plain lines scattered at
// one density (10^5 lines on 400 x 225 metres), shown whole in a 1600 x 900 view with the
// move tool on. Each case also reports its time over the same case at 10^3 lines
// (x_smallest), so the growth shows whatever the machine.
//  - hover: the move tool's hover search at a new cursor position (goal: under 1 ms at
//    10^5 lines; counter cpu_ms, the thread's processor time); the ...EveryShape cases make
//    the same searches over every shape of the drawing, as they were made without the pick
//    index;
//  - repaint after a move: a mouse move reaches the plan view (a widget offscreen), its tool
//    hears of it, and the view draws again what the move changed, at the fit zoom and at a
//    working zoom of 40 pixels a metre (goal: under 50 ms at 10^5 lines);
//  - whole repaint: the cursor moves and the whole plan is painted again, as a pan or a zoom
//    has it painted;
//  - memory per line: the heap a plain line takes, made as the line tool makes it and kept
//    by the plan with its undo history, and the heap per line an opened project keeps
//    (counter bytes_per_line; goal: a small factor over what the line's fields need).
#include <malloc.h>
#include <unistd.h>

#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QMouseEvent>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/views/PlanView.h"
#include "drawing/lines/Sline.h"
#include "model/frame/FrameState.h"
#include "model/manag/ManagList.h"
#include "model/manag/ManagPlan.h"
#include "model/settings/CommonData.h"
#include "model/shape/PickIndex.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ViewPort.h"
#include "model/tools/edit/EditShapePlan.h"
#include "platform/graphics/Graphics.h"
#include "project/ProjectFile.h"
#include "project/ProjectOpen.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1600, kHeight = 900;
constexpr int kCursorPositions = 64;

// A repeatable scatter in [0, 1).
double Unit(unsigned& seed) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) / 16777216.0;
}

// The plan's size for `count` lines at the density of 10^5 lines on 400 x 225 metres.
double PlanWidth(int count) { return 400.0 * std::sqrt(count / 1e5); }
double PlanHeight(int count) { return 225.0 * std::sqrt(count / 1e5); }

void AddLines(ManagPlan& plan, int count) {
    unsigned seed = 12345;
    const double w = PlanWidth(count), h = PlanHeight(count);
    for (int i = 0; i < count; ++i) {
        auto l = std::make_unique<Sline>();
        const PointD a(Unit(seed) * w, Unit(seed) * h);
        const PointD b(a.x + (Unit(seed) - 0.5) * 20, a.y + (Unit(seed) - 0.5) * 20);
        l->SetEnds(DimPoint::DimPointXY(a.x, a.y), DimPoint::DimPointXY(b.x, b.y));
        l->planFlag = true;
        plan.list2.PushBack(l.release());
    }
}

// A plan of `count` lines with the move tool on, and a view of it.
struct Scene {
    explicit Scene(int count) : lines(count) {
        AddLines(plan, count);
        plan.ResetUndoHistory();
        vp.CreateMatrix();
        vp.clientWidth = kWidth;
        vp.clientHeight = kHeight;
        Frame().SwitchToolMode(ToolMove);
        Frame().bDragFree = true;
        plan.SetCurrentTool(plan.EditShapePlanTool());
        PlaceCursors(0, 0, PlanWidth(count), PlanHeight(count));
    }
    ~Scene() { plan.CancelTool(); }

    // The whole plan in the view, origin at the bottom-left corner.
    void FitZoom() {
        const double scale = kWidth / PlanWidth(lines);
        vp.SetMatrix(Matrix(scale, 0, 0, scale, 0, kHeight));
        PlaceCursors(0, 0, PlanWidth(lines), PlanHeight(lines));
    }
    // 40 pixels a metre about the middle of the plan; the cursor stays in the view.
    void WorkingZoom() {
        vp.SetMatrix(Matrix(40, 0, 0, 40, kWidth / 2.0 - 40 * PlanWidth(lines) / 2,
                            kHeight / 2.0 + 40 * PlanHeight(lines) / 2));
        const double w = kWidth / 40.0, h = kHeight / 40.0;
        PlaceCursors((PlanWidth(lines) - w) / 2, (PlanHeight(lines) - h) / 2, w, h);
    }
    // The cursor positions the cases go through, scattered over a box of the world.
    void PlaceCursors(double x0, double y0, double w, double h) {
        cursors.clear();
        next = 0;
        unsigned seed = 777;
        for (int i = 0; i < kCursorPositions; ++i) cursors.emplace_back(x0 + Unit(seed) * w, y0 + Unit(seed) * h);
    }
    // The cursor at its next position, as the plan view puts it.
    void MoveCursor() {
        const PointD world = cursors[next++ % cursors.size()];
        vp.mouseWorld = world;
        vp.mouseDraw = PointD(world.x, -world.y);
        const QPointF client = vp.GetMatrix().Map(QPointF(world.x, -world.y));
        vp.mouseClient = PointD(client.x(), client.y());
    }

    int lines;
    ManagPlan plan{1};
    ViewPort vp;
    std::vector<PointD> cursors;
    std::size_t next = 0;
};

constexpr int kSmallest = 1000;

// The value of each case at its smallest plan (its last run), for the ratio counter.
void ReportRatio(benchmark::State& state, const std::string& name, double value) {
    static std::map<std::string, double> smallest;
    double& first = smallest[name];
    if (state.range(0) == kSmallest || first == 0) first = value;
    state.counters["x_smallest"] = value / first;
    state.counters["lines"] = static_cast<double>(state.range(0));
}

// This thread's processor time in seconds: a loaded machine lengthens the wall time at
// random, much less the processor time the work takes.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

template <bool Indexed>
void Hover(benchmark::State& state, const char* name) {
    Scene scene(static_cast<int>(state.range(0)));
    scene.plan.list2.Picks().SetLinear(!Indexed);
    scene.FitZoom();
    Draw* tool = scene.plan.CurrentTool();
    // The first search after a change of the drawing may prepare what the next ones use.
    scene.MoveCursor();
    tool->OnMouseMove(&scene.vp);
    double total = 0;
    for (auto _ : state) {
        scene.MoveCursor();
        const double start = ThreadSeconds();
        tool->OnMouseMove(&scene.vp);
        total += ThreadSeconds() - start;
        benchmark::ClobberMemory();
    }
    state.counters["cpu_ms"] = 1e3 * total / static_cast<double>(state.iterations());
    ReportRatio(state, name, total / static_cast<double>(state.iterations()));
}

void BM_Hover(benchmark::State& state) { Hover<true>(state, "hover"); }
void BM_HoverEveryShape(benchmark::State& state) { Hover<false>(state, "hover every shape"); }

template <void (Scene::*Zoom)(), bool Indexed = true>
void WholeRepaint(benchmark::State& state, const char* name) {
    Scene scene(static_cast<int>(state.range(0)));
    scene.plan.list2.Picks().SetLinear(!Indexed);
    (scene.*Zoom)();
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    auto moveAndPaint = [&] {
        scene.MoveCursor();
        scene.plan.CurrentTool()->OnMouseMove(&scene.vp);
        Graphics g(image);
        g.Clear(Qt::white);
        scene.plan.PaintPlan(&g, &scene.vp);
    };
    // The first move after a change of the drawing builds the pick index that the next
    // ones search (as in the hover cases): it belongs to the change, not to the moves.
    moveAndPaint();
    double total = 0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        moveAndPaint();
        total += ThreadSeconds() - start;
        benchmark::ClobberMemory();
    }
    state.counters["cpu_ms"] = 1e3 * total / static_cast<double>(state.iterations());
    ReportRatio(state, name, total / static_cast<double>(state.iterations()));
}

void BM_WholeRepaintAtFitZoom(benchmark::State& state) { WholeRepaint<&Scene::FitZoom>(state, "whole fit"); }
void BM_WholeRepaintAtWorkingZoom(benchmark::State& state) {
    WholeRepaint<&Scene::WorkingZoom>(state, "whole working");
}
void BM_WholeRepaintAtFitZoomEveryShape(benchmark::State& state) {
    WholeRepaint<&Scene::FitZoom, false>(state, "whole fit every shape");
}

// The plan view itself, offscreen, showing a plan of `count` lines with the move tool on
// and the focus in it, at the zoom of `zoom` on a scene of the same size.
struct ViewScene {
    ViewScene(int count, void (Scene::*zoom)()) : model(count) {
        view.resize(kWidth, kHeight);
        view.show();
        QCoreApplication::processEvents();
        ManagPlan& plan = *view.ShownPlan();
        AddLines(plan, count);
        plan.ResetUndoHistory();
        Frame().SwitchToolMode(ToolMove);
        Frame().bDragFree = true;
        plan.SetCurrentTool(plan.EditShapePlanTool());
        (model.*zoom)();
        view.Port().SetMatrix(model.vp.GetMatrix());
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QCoreApplication::sendEvent(&view, &in);
        view.repaint();
    }
    ~ViewScene() { view.ShownPlan()->CancelTool(); }

    // A mouse move to the next cursor position, and the paint the view asks for.
    void MoveAndPaint() {
        const PointD world = model.cursors[next++ % model.cursors.size()];
        const QPointF client = view.Port().GetMatrix().Map(QPointF(world.x, -world.y));
        QMouseEvent move(QEvent::MouseMove, client, view.mapToGlobal(client), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &move);
        QCoreApplication::processEvents();
    }

    Scene model;  // the cursor positions and the zoom of the model cases
    ProjectPlans plans;
    PlanView view{plans};
    std::size_t next = 0;
};

template <void (Scene::*Zoom)()>
void RepaintAfterMove(benchmark::State& state, const char* name) {
    ViewScene scene(static_cast<int>(state.range(0)), Zoom);
    scene.MoveAndPaint();  // builds the pick index, as in the other cases
    double total = 0, drawn = 0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        scene.MoveAndPaint();
        total += ThreadSeconds() - start;
        for (const QRect& part : scene.view.LastPaintRegion())
            drawn += static_cast<double>(part.width()) * part.height() / (kWidth * kHeight);
        benchmark::ClobberMemory();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = 1e3 * total / runs;
    // How much of the view the paints drew again, on average.
    state.counters["drawn_share"] = drawn / runs;
    ReportRatio(state, name, total / runs);
}

void BM_RepaintAfterMoveAtFitZoom(benchmark::State& state) {
    RepaintAfterMove<&Scene::FitZoom>(state, "repaint fit");
}
void BM_RepaintAfterMoveAtWorkingZoom(benchmark::State& state) {
    RepaintAfterMove<&Scene::WorkingZoom>(state, "repaint working");
}

std::size_t HeapInUse() { return mallinfo2().uordblks; }

// Lines made as the line tool makes them, kept by a plan with the snapshot its history
// takes of them.
void BM_MemoryPerLine(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    double perLine = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const std::size_t before = HeapInUse();
        {
            auto plan = std::make_unique<ManagPlan>(1);
            AddLines(*plan, count);
            plan->PushUndoSnapshot();
            perLine = static_cast<double>(HeapInUse() - before) / count;
            plan->ClearAll();
        }
    }
    state.counters["bytes_per_line"] = perLine;
    state.counters["sizeof_Sline"] = static_cast<double>(sizeof(Sline));
    ReportRatio(state, "memory", perLine);
}

// A saved project whose plan 1 holds `count` lines.
fs::path ProjectWithLines(int count) {
    const fs::path dir = fs::temp_directory_path() / ("zkv-plan-scale-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / ("lines" + std::to_string(count) + ".zkv");
    std::unique_ptr<ManagPlan> plans[7];
    for (int i = 0; i < 7; ++i) plans[i] = std::make_unique<ManagPlan>(i);
    AddLines(*plans[1], count);
    CommonData data;
    ManagList photos;
    ProjectScene scene{data, photos};
    for (int i = 1; i < 7; ++i) scene.plans[i] = plans[i].get();
    const bool saved = SaveProject(scene, file.string());
    for (auto& p : plans) p->ClearAll();
    return saved ? file : fs::path();
}

// The heap an opened project keeps per line: the drawing and its history.
void BM_MemoryPerOpenedLine(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const fs::path file = ProjectWithLines(count);
    if (file.empty()) {
        state.SkipWithError("the project could not be saved");
        return;
    }
    double perLine = 0, openSeconds = 0;
    for (auto _ : state) {
        std::unique_ptr<ManagPlan> plans[7];
        for (int i = 0; i < 7; ++i) plans[i] = std::make_unique<ManagPlan>(i);
        CommonData data;
        ManagList photos;
        ProjectScene scene{data, photos};
        for (int i = 1; i < 7; ++i) scene.plans[i] = plans[i].get();
        malloc_trim(0);
        const std::size_t before = HeapInUse();
        const auto start = std::chrono::steady_clock::now();
        OpenProject(scene, file.string());
        openSeconds = Seconds(start);
        malloc_trim(0);
        perLine = static_cast<double>(HeapInUse() - before) / count;
        if (plans[1]->list2.Size() != static_cast<std::size_t>(count)) state.SkipWithError("lines were lost");
        for (auto& p : plans) p->ClearAll();
    }
    fs::remove_all(file.parent_path());
    state.counters["bytes_per_line"] = perLine;
    state.counters["open_s"] = openSeconds;
    ReportRatio(state, "memory opened", perLine);
}

BENCHMARK(BM_Hover)->Arg(kSmallest)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HoverEveryShape)->Arg(kSmallest)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RepaintAfterMoveAtFitZoom)->Arg(kSmallest)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintAfterMoveAtWorkingZoom)->Arg(kSmallest)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeRepaintAtFitZoom)->Arg(kSmallest)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeRepaintAtWorkingZoom)->Arg(kSmallest)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeRepaintAtFitZoomEveryShape)->Arg(kSmallest)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryPerLine)->Arg(kSmallest)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryPerOpenedLine)->Arg(kSmallest)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
