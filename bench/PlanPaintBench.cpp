// Paint of a plan holding 5,000 straight lines, 1,000 strips and 500 closed curves in a
// 1600 x 900 view, at fit zoom and at 1:1 (100 pixels a metre), and the hover hit test of
// one cursor position over all of them. Goals: a median of at most 16 ms per paint and
// at most 1 ms per hover test. A reference case draws the same primitives with the same
// pens and dashes by plain QPainter calls under one transform; the paired case times the
// plan paint and the reference alternately in one loop (processor time of the thread) and
// reports paint / reference (goal: at most 1.5), which a loaded machine disturbs far less
// than separate cases.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

#include "drawing/lines/Sline.h"
#include "drawing/lines/Spline.h"
#include "model/manag/ManagPlan.h"
#include "model/shape/CurveDrawing.h"
#include "model/frame/FrameState.h"
#include "model/shape/ViewPort.h"
#include "model/tools/edit/EditShapePlan.h"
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

// --- the plain-QPainter reference ---

// One stroke of the plan as plain QPainter draws it: a line or a curve's path in drawing
// coordinates and its pen.
struct ReferenceStroke {
    QPen pen;
    QLineF line;
    QPainterPath curve;  // empty for a line
};

// The pen the plan draws with, for plain QPainter under a transform that scales lengths by
// `scale`: flat caps, miter joins (limit 10 of the whole miter, 5 in Qt's measure), the
// dash patterns in pen widths, and one device pixel wide when narrower.
QPen ReferencePen(const QColor& color, double width, int dashType, double scale) {
    static const QList<qreal> kPatterns[] = {{}, {3, 1}, {1, 1}, {3, 1, 1, 1}, {3, 1, 1, 1, 1, 1}, {5, 1}};
    QPen pen(color);
    if (width * scale > 1.0) {
        pen.setWidthF(width);
    } else {
        pen.setCosmetic(true);
        pen.setWidthF(1.0);
    }
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(5.0);
    if (dashType >= 1 && dashType <= 5) pen.setDashPattern(kPatterns[dashType]);
    return pen;
}

// The plan's strokes in the paint's order (by layer, list order within a layer). Strokes
// with equal pens share one QPen, so that the painter sees the pen unchanged.
std::vector<ReferenceStroke> ReferenceStrokes(const ManagPlan& plan, double scale) {
    std::vector<Shape*> ordered(plan.list2.begin(), plan.list2.end());
    std::stable_sort(ordered.begin(), ordered.end(), [](const Shape* a, const Shape* b) { return a->layer < b->layer; });
    std::vector<QPen> pens;
    auto shared = [&pens](const QPen& pen) {
        for (const QPen& p : pens)
            if (p == pen) return p;
        pens.push_back(pen);
        return pen;
    };
    std::vector<ReferenceStroke> strokes;
    for (const Shape* s : ordered) {
        if (const auto* line = dynamic_cast<const Sline*>(s)) {
            const PointD a = line->End(0), b = line->End(1);
            strokes.push_back({shared(ReferencePen(QColor(line->r, line->g, line->b), line->penWidth, line->dashType, scale)),
                               QLineF(a.x, -a.y, b.x, -b.y), {}});
        } else if (const auto* curve = dynamic_cast<const Spline*>(s)) {
            // Single precision, as the curve draws its points.
            std::vector<QPointF> pts;
            for (const DimPoint& p : curve->points) pts.emplace_back(static_cast<float>(p.x), -static_cast<float>(p.y));
            strokes.push_back({shared(ReferencePen(QColor(curve->r, curve->g, curve->b), curve->picsPlan, curve->dashType, scale)),
                               {}, CurvePath(pts, curve->bOpenSpline).ToQPainterPath()});
        }
    }
    return strokes;
}

void ReferencePaint(QImage& image, const std::vector<ReferenceStroke>& strokes, const QTransform& view) {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setWorldTransform(view);
    p.setBrush(Qt::NoBrush);
    for (const ReferenceStroke& s : strokes) {
        p.setPen(s.pen);
        if (s.curve.isEmpty())
            p.drawLine(s.line);
        else
            p.drawPath(s.curve);
    }
}

const Matrix kFitZoom(4, 0, 0, 4, 0, kHeight);

void BM_PlanPaintReferenceAtFitZoom(benchmark::State& state) {
    Scene& scene = *g_scene;
    const std::vector<ReferenceStroke> strokes = ReferenceStrokes(scene.plan, 4.0);
    for (auto _ : state) {
        scene.image.fill(Qt::white);
        ReferencePaint(scene.image, strokes, kFitZoom.ToQTransform());
        benchmark::ClobberMemory();
    }
}

// This thread's processor time in seconds: a loaded machine lengthens the wall time of
// either half at random, much less the processor time each half takes.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The plan paint and the reference alternately, each timed without the background fill.
void BM_PlanPaintOverReferenceAtFitZoom(benchmark::State& state) {
    Scene& scene = *g_scene;
    scene.vp.SetMatrix(kFitZoom);
    Cursor(scene.vp, {kPlanW / 2, kPlanH / 2});
    const std::vector<ReferenceStroke> strokes = ReferenceStrokes(scene.plan, 4.0);
    double paint = 0.0, reference = 0.0;
    for (auto _ : state) {
        scene.image.fill(Qt::white);
        double t0 = ThreadSeconds();
        {
            Graphics g(scene.image);
            scene.plan.PaintPlan(&g, &scene.vp);
        }
        paint += ThreadSeconds() - t0;
        benchmark::ClobberMemory();
        scene.image.fill(Qt::white);
        t0 = ThreadSeconds();
        ReferencePaint(scene.image, strokes, kFitZoom.ToQTransform());
        reference += ThreadSeconds() - t0;
        benchmark::ClobberMemory();
    }
    const double ms = 1e3 * paint, refMs = 1e3 * reference;
    state.counters["paint_ms"] = benchmark::Counter(ms, benchmark::Counter::kAvgIterations);
    state.counters["reference_ms"] = benchmark::Counter(refMs, benchmark::Counter::kAvgIterations);
    state.counters["paint_over_reference"] = refMs > 0 ? ms / refMs : 0.0;
}

BENCHMARK(BM_PlanPaintAtFitZoom)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PlanPaintAtOneToOne)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PlanPaintReferenceAtFitZoom)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PlanPaintOverReferenceAtFitZoom)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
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
