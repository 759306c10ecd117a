// Paint of a plan holding 5,000 straight lines, 1,000 strips and 500 closed curves in a
// 1600 x 900 view, at fit zoom and at 1:1 (100 pixels a metre), and the hover hit test of
// one cursor position over all of them. Goals: a median of at most 16 ms per paint and
// at most 1 ms per hover test.
#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

#include "drawing/Sline.h"
#include "drawing/Spline.h"
#include "model/manag/ManagPlan.h"
#include "model/manag/Tools.h"
#include "model/settings/FrameState.h"
#include "model/shape/ViewPort.h"
#include "platform/graphics/Graphics.h"

namespace {

constexpr int kWidth = 1600, kHeight = 900;
// The plan spans 400 x 225 metres.
constexpr double kPlanW = 400.0, kPlanH = 225.0;

struct Scene {
    ManagPlan plan{1};
    ViewPort vp;
    QImage image{kWidth, kHeight, QImage::Format_RGB32};
};

Scene* g_scene = nullptr;

// A repeatable scatter in [0, 1).
double Unit(unsigned& seed) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) / 16777216.0;
}

void Fill(ManagPlan& plan) {
    unsigned seed = 12345;
    auto point = [&] { return PointD(Unit(seed) * kPlanW, Unit(seed) * kPlanH); };
    auto line = [&](double strip) {
        auto l = std::make_unique<Sline>();
        l->wdt = strip;
        const PointD a = point();
        const PointD b(a.x + (Unit(seed) - 0.5) * 20, a.y + (Unit(seed) - 0.5) * 20);
        l->SetEnds(DimPoint::DimPointXY(a.x, a.y), DimPoint::DimPointXY(b.x, b.y));
        l->dashType = static_cast<int>(Unit(seed) * 3) == 1 ? 1 : 0;
        l->planFlag = true;
        plan.list2.PushBack(l.release());
    };
    for (int i = 0; i < 5000; ++i) line(kPlainLine);
    for (int i = 0; i < 1000; ++i) line(0.3);
    for (int i = 0; i < 500; ++i) {
        auto s = std::make_unique<Spline>();
        s->bOpenSpline = false;
        const PointD c = point();
        for (int k = 0; k < 6; ++k) {
            const double a = k * 1.0471975512, r = 2 + Unit(seed) * 4;
            s->points.push_back(DimPoint::DimPointXY(c.x + r * std::cos(a), c.y + r * std::sin(a)));
        }
        s->RebuildHandles();
        s->complete = true;
        plan.list2.PushBack(s.release());
    }
}

void PaintLoop(benchmark::State& state) {
    Scene& scene = *g_scene;
    for (auto _ : state) {
        scene.image.fill(Qt::white);
        Graphics g(scene.image);
        scene.plan.PaintPlan(&g, &scene.vp);
        benchmark::ClobberMemory();
    }
}

void Cursor(ViewPort& vp, PointD world) {
    vp.mouseWorld = world;
    vp.mouseDraw = PointD(world.x, -world.y);
}

void BM_PlanPaintAtFitZoom(benchmark::State& state) {
    // The whole plan in the view: 4 pixels a metre, origin at the bottom-left corner.
    g_scene->vp.SetMatrix(Matrix(4, 0, 0, 4, 0, kHeight));
    Cursor(g_scene->vp, {kPlanW / 2, kPlanH / 2});
    PaintLoop(state);
}

void BM_PlanPaintAtOneToOne(benchmark::State& state) {
    // 100 pixels a metre, the middle of the plan in the middle of the view.
    g_scene->vp.SetMatrix(Matrix(100, 0, 0, 100, kWidth / 2 - 100 * kPlanW / 2, kHeight / 2 + 100 * kPlanH / 2));
    Cursor(g_scene->vp, {kPlanW / 2, kPlanH / 2});
    PaintLoop(state);
}

void BM_PlanHoverHitTest(benchmark::State& state) {
    Scene& scene = *g_scene;
    scene.vp.SetMatrix(Matrix(4, 0, 0, 4, 0, kHeight));
    Cursor(scene.vp, {kPlanW / 3, kPlanH / 3});
    Graphics probe;
    scene.vp.ApplyTransform(probe);
    EditShapePlan* tool = scene.plan.EditShapePlanTool();
    for (auto _ : state) {
        tool->DrawOverlay(&probe, &scene.vp);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_PlanPaintAtFitZoom)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PlanPaintAtOneToOne)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PlanHoverHitTest)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Scene scene;
    scene.vp.CreateMatrix();
    scene.vp.clientWidth = kWidth;
    scene.vp.clientHeight = kHeight;
    Fill(scene.plan);
    g_scene = &scene;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    scene.plan.list2.DeleteAndClear();
    return 0;
}
