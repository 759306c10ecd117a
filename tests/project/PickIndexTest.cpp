// The pick index over a plan's drawing: every search through it finds what a search of the
// whole list finds, and leaves every hover and pick flag as that search leaves it, through
// every kind of change a drawing goes through (a line added, deleted, moved, widened, an
// end stretched, a node moved with the ends tied to it, undo, redo, a load, a plan turn,
// another zoom). Two plans are built and changed alike; one searches through its index,
// the other searches every shape, and the two must agree at many cursor positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "common/FakeFrame.h"
#include "common/FakeHost.h"
#include "drawing/lines/Sline.h"
#include "drawing/lines/Spline.h"
#include "model/manag/ManagList.h"
#include "model/manag/ManagPlan.h"
#include "model/nodes/MapNode.h"
#include "model/shape/PickIndex.h"
#include "model/shape/Picking.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ShapeKindTable.h"
#include "model/shape/ViewPort.h"
#include "model/tools/edit/EditShapePlan.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/PickReach.h"
#include "project/PlanXml.h"

namespace {

constexpr double kSide = 30.0;  // metres the drawing spans
constexpr int kNodes = 12;

int PositionIn(const ShapeList& list, const Shape* s) {
    if (!s) return -1;
    int i = 0;
    for (const Shape* t : list) {
        if (t == s) return i;
        ++i;
    }
    return -2;  // not in the list (an end record, say)
}

Shape* At(const ShapeList& list, std::size_t position) {
    auto it = list.begin();
    std::advance(it, static_cast<std::ptrdiff_t>(position));
    return *it;
}

// One plan with its nodes and its drawing, changed by the steps below.
struct PlanUnderTest {
    explicit PlanUnderTest(bool linear) {
        plan.list2.Picks().SetLinear(linear);
        for (int i = 0; i < kNodes; ++i) {
            auto node = std::make_unique<MapNode>(std::to_string(i + 1), PointD(0, 0));
            node->ApplyMarkerSize();
            node->number = i + 1;
            node->page1 = 1;
            node->page2 = 2;
            plan.list1.Append(node.release());
        }
    }
    ~PlanUnderTest() { plan.CancelTool(); }

    MapNode& Node(std::size_t i) { return *dynamic_cast<MapNode*>(At(plan.list1, i)); }

    ManagPlan plan{1};
};

// A repeatable source of the random choices; both plans draw the same ones.
struct Dice {
    explicit Dice(unsigned seed) : engine(seed) {}
    double Real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(engine); }
    std::size_t Index(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(engine); }
    bool Chance(double p) { return Real(0, 1) < p; }
    std::mt19937 engine;
};

// A line between two random points, its ends tied to nodes now and then.
void AddLine(PlanUnderTest& t, Dice& dice) {
    auto line = std::make_unique<Sline>();
    line->planFlag = true;
    line->SetOwner(&t.plan.list1);
    const PointD a(dice.Real(0, kSide), dice.Real(0, kSide));
    const PointD b(a.x + dice.Real(-4, 4), a.y + dice.Real(-4, 4));
    DimPoint first = DimPoint::DimPointXY(a.x, a.y), second = DimPoint::DimPointXY(b.x, b.y);
    if (dice.Chance(0.3)) {
        MapNode& n = t.Node(dice.Index(kNodes));
        first = DimPoint(n.drawPoint.x, n.drawPoint.y, 0, n.number, n.page1, n.page2, kNotSet);
        line->boundNode1 = &n;
    }
    if (dice.Chance(0.2)) line->SetLineWidth(dice.Real(0.01, 0.5));
    line->SetEnds(first, second);
    t.plan.list2.PushBack(line.release());
}

void AddCurve(PlanUnderTest& t, Dice& dice) {
    auto curve = std::make_unique<Spline>();
    const PointD c(dice.Real(0, kSide), dice.Real(0, kSide));
    for (int k = 0; k < 5; ++k)
        curve->points.push_back(DimPoint::DimPointXY(c.x + dice.Real(-3, 3), c.y + dice.Real(-3, 3)));
    curve->RebuildHandles();
    curve->complete = true;
    curve->planFlag = true;
    t.plan.list2.PushBack(curve.release());
}

Sline* SomeLine(PlanUnderTest& t, Dice& dice) {
    std::vector<Sline*> lines;
    for (Shape* s : t.plan.list2)
        if (auto* l = dynamic_cast<Sline*>(s)) lines.push_back(l);
    return lines.empty() ? nullptr : lines[dice.Index(lines.size())];
}

struct Edit {
    const char* name;
    std::function<void(PlanUnderTest&, Dice&)> apply;
};

const std::vector<Edit>& Edits() {
    static const std::vector<Edit> edits = {
        {"add a line",
         [](PlanUnderTest& t, Dice& d) {
             AddLine(t, d);
             t.plan.PushUndoSnapshot();
         }},
        {"delete a line",
         [](PlanUnderTest& t, Dice& d) {
             if (Sline* l = SomeLine(t, d)) {
                 t.plan.list2.Remove(l);
                 t.plan.ForgetShapes({l});
                 delete l;
                 t.plan.PushUndoSnapshot();
             }
         }},
        {"move a line",
         [](PlanUnderTest& t, Dice& d) {
             if (Sline* l = SomeLine(t, d)) l->Move(d.Real(-5, 5), d.Real(-5, 5), 0);
             t.plan.PushUndoSnapshot();
         }},
        {"drop an end elsewhere",
         [](PlanUnderTest& t, Dice& d) {
             if (Sline* l = SomeLine(t, d))
                 l->SetEnds(l->points[0], DimPoint::DimPointXY(d.Real(0, kSide), d.Real(0, kSide)));
             t.plan.PushUndoSnapshot();
         }},
        {"widen a line",
         [](PlanUnderTest& t, Dice& d) {
             if (Sline* l = SomeLine(t, d)) l->SetLineWidth(d.Real(0.5, 3));
         }},
        {"stretch preview of an end",
         [](PlanUnderTest& t, Dice& d) {
             if (Sline* l = SomeLine(t, d)) {
                 l->Stretch(l->End(0), 0, std::nullopt);
                 l->StretchPreview(PointD(d.Real(0, kSide), d.Real(0, kSide)));
             }
         }},
        {"move a node with its tied ends",
         [](PlanUnderTest& t, Dice& d) {
             MapNode& n = t.Node(d.Index(kNodes));
             n.Move(d.Real(-3, 3), d.Real(-3, 3), 0);
             t.plan.UpdateLinkedDimensions(&n);
         }},
        {"undo", [](PlanUnderTest& t, Dice&) { t.plan.Undo(); }},
        {"redo", [](PlanUnderTest& t, Dice&) { t.plan.Redo(); }},
        {"load the drawing again",
         [](PlanUnderTest& t, Dice&) {
             PlanSet plans{};
             plans[1] = &t.plan;
             const std::string text = SavePlansXml(plans);
             t.plan.ForgetShapes(std::vector<const Shape*>(t.plan.list2.begin(), t.plan.list2.end()));
             t.plan.list2.DeleteAndClear();
             ManagList photos;
             ReadPlanXml(t.plan, text, false, photos);
             t.plan.ResetUndoHistory();
         }},
        {"turn the plan",
         [](PlanUnderTest& t, Dice& d) {
             t.plan.RotateAboutZ(d.Real(-1, 1), PointD(kSide / 2, kSide / 2), false);
         }},
    };
    return edits;
}

// The views the searches run in: a fitted plan, close up, far out, turned, stretched.
const std::vector<Matrix>& Views() {
    static const std::vector<Matrix> views = {
        Matrix(40, 0, 0, 40, 0, 900), Matrix(300, 0, 0, 300, -3000, 5000), Matrix(4, 0, 0, 4, 100, 400),
        Matrix(30, 12, -12, 30, 200, 800), Matrix(60, 0, 0, 15, 0, 600)};
    return views;
}

// A cursor somewhere on the plan, near a line end, near a line, near a node.
PointD SomeCursor(PlanUnderTest& t, Dice& d, double near) {
    const double pick = d.Real(0, 1);
    if (pick < 0.25) return PointD(d.Real(-2, kSide + 2), d.Real(-2, kSide + 2));
    if (pick < 0.75) {
        if (Sline* l = SomeLine(t, d)) {
            const double along = pick < 0.5 ? (d.Chance(0.5) ? 0.0 : 1.0) : d.Real(0, 1);
            const PointD a = l->End(0), b = l->End(1);
            return PointD(a.x + along * (b.x - a.x) + d.Real(-near, near), a.y + along * (b.y - a.y) + d.Real(-near, near));
        }
    }
    const MapNode& n = t.Node(d.Index(kNodes));
    return PointD(n.drawPoint.x + d.Real(-near, near), n.drawPoint.y + d.Real(-near, near));
}

// Everything a round of searches at one cursor answers, by list positions.
struct Answers {
    std::vector<int> found;         // the shape each search found
    std::vector<int> snap;          // target, node position, hover flags
    std::vector<double> snapPoint;  // x, y and the node number of the snap
    std::vector<int> flags;         // hover and pick flags of every drawing shape
    bool operator==(const Answers&) const = default;
};

std::string Describe(const Answers& a) {
    std::string s = "found:";
    for (int f : a.found) s += " " + std::to_string(f);
    s += " snap:";
    for (int f : a.snap) s += " " + std::to_string(f);
    for (double v : a.snapPoint) s += " " + std::to_string(v);
    s += " flags:";
    for (std::size_t i = 0; i < a.flags.size(); ++i)
        if (a.flags[i]) s += " " + std::to_string(i) + "=" + std::to_string(a.flags[i]);
    return s;
}

Answers Search(FakeFrame& frame, PlanUnderTest& t, ViewPort& vp) {
    frame.plan = &t.plan;
    frame.active = ViewSide::Plan;
    ShapeList& drawing = t.plan.list2;
    Graphics probe;
    vp.ApplyTransform(probe);
    Answers a;
    auto hovered = [&] {
        int at = -1, i = 0;
        for (const Shape* s : drawing) {
            if (s->hover && at == -1) at = i;
            ++i;
        }
        return at;
    };
    for (ToolCode mode : {ToolMove, ToolDelete, ToolNone}) {
        frame.SwitchToolMode(mode);
        frame.bDragFree = true;
        t.plan.EditShapePlanTool()->OnMouseMove(&vp);
        a.found.push_back(hovered());
    }
    a.found.push_back(PositionIn(drawing, FindFreeSlineAt(&probe, &vp)));
    a.found.push_back(PositionIn(drawing, HighlightLineUnderCursor(&probe, &vp)));
    a.found.push_back(PositionIn(drawing, FindSplineAt(&probe, &vp)));
    a.found.push_back(PositionIn(drawing, PickLineUnderCursor()));

    // A line being drawn snaps its next end.
    Sline drawn;
    drawn.planFlag = true;
    drawn.SetOwner(&t.plan.list1);
    const SnapTarget target = SnapToNodeOrLineEnd(drawn, nullptr, &vp, false);
    a.snap = {static_cast<int>(target), drawn.snapped, PositionIn(t.plan.list1, drawn.nodeUnderCursor)};
    a.snapPoint = {drawn.snapPoint.x, drawn.snapPoint.y, static_cast<double>(drawn.snapPoint.nodeNumber)};
    Shape* pickedByPriority = drawn.FindShapeAt(&probe, &vp);
    a.found.push_back(PositionIn(t.plan.list1, pickedByPriority) >= 0 ? 1000 + PositionIn(t.plan.list1, pickedByPriority)
                                                                       : PositionIn(drawing, pickedByPriority));
    for (Shape* s : drawing) a.flags.push_back((s->hover ? 1 : 0) + (s->GetIfHighlighted() ? 2 : 0));
    return a;
}

void ExpectSameDrawing(PlanUnderTest& a, PlanUnderTest& b, const std::string& where) {
    ASSERT_EQ(a.plan.list2.Size(), b.plan.list2.Size()) << where;
    auto ia = a.plan.list2.begin(), ib = b.plan.list2.begin();
    for (; ia != a.plan.list2.end(); ++ia, ++ib) {
        ASSERT_EQ((*ia)->points.size(), (*ib)->points.size()) << where;
        for (std::size_t k = 0; k < (*ia)->points.size(); ++k) {
            ASSERT_EQ((*ia)->points[k].x, (*ib)->points[k].x) << where;
            ASSERT_EQ((*ia)->points[k].y, (*ib)->points[k].y) << where;
        }
    }
}

}  // namespace

TEST(PickIndex, SearchesFindWhatEveryShapeTestedWouldFindThroughEveryKindOfChange) {
    FakeHost host;
    FakeFrame frame;
    FrameScope scope(frame);
    PlanUnderTest indexed(false), linear(true);
    Dice dIndexed(2024), dLinear(2024);
    for (PlanUnderTest* t : {&indexed, &linear}) {
        Dice& d = t == &indexed ? dIndexed : dLinear;
        for (int i = 0; i < kNodes; ++i) t->Node(i).SetPosition(d.Real(0, kSide), d.Real(0, kSide));
        for (int i = 0; i < 300; ++i) AddLine(*t, d);
        for (int i = 0; i < 6; ++i) AddCurve(*t, d);
        t->plan.ResetUndoHistory();
    }
    // Both plans take the same random choices; the cursors and views come from a third die.
    Dice d(7);
    ViewPort vp;
    vp.CreateMatrix();
    vp.clientWidth = 1600;
    vp.clientHeight = 900;
    int hits = 0, snaps = 0;
    for (int round = 0; round < 40; ++round) {
        const Edit& edit = Edits()[d.Index(Edits().size())];
        edit.apply(indexed, dIndexed);
        edit.apply(linear, dLinear);
        const std::string where = "round " + std::to_string(round) + " after \"" + edit.name + "\"";
        ExpectSameDrawing(indexed, linear, where);
        vp.SetMatrix(Views()[d.Index(Views().size())]);
        const double pixel = 1.0 / std::sqrt(std::abs(vp.GetMatrix().ToQTransform().determinant()));
        for (int probe = 0; probe < 25; ++probe) {
            const PointD c = SomeCursor(indexed, d, 12 * pixel);
            vp.mouseWorld = c;
            vp.mouseDraw = PointD(c.x, -c.y);
            const QPointF client = vp.GetMatrix().Map(QPointF(c.x, -c.y));
            vp.mouseClient = PointD(client.x(), client.y());
            const Answers byIndex = Search(frame, indexed, vp);
            const Answers byAll = Search(frame, linear, vp);
            ASSERT_EQ(byIndex, byAll) << where << " at (" << c.x << ", " << c.y << ")\n index: " << Describe(byIndex)
                                      << "\n all:   " << Describe(byAll);
            hits += byAll.found[0] >= 0;
            snaps += byAll.snap[0] != 0;
        }
    }
    // The comparison means something only where the searches find things.
    EXPECT_GT(hits, 100) << snaps;
    EXPECT_GT(snaps, 100) << hits;
    EXPECT_GT(indexed.plan.list2.Picks().Builds(), 5u);
    EXPECT_GT(indexed.plan.list2.Picks().Placed(), 250u);
}

TEST(PickIndex, AShapeThatReportsAMoveIsFoundWhereItWentWithoutABuild) {
    FakeFrame frame;
    FrameScope scope(frame);
    ManagPlan plan(1);
    frame.plan = &plan;
    for (int i = 0; i < 100; ++i) {
        auto line = std::make_unique<Sline>();
        line->SetEnds(DimPoint::DimPointXY(i, 0), DimPoint::DimPointXY(i, 0.5));
        plan.list2.PushBack(line.release());
    }
    ViewPort vp;
    vp.CreateMatrix();
    vp.SetMatrix(Matrix(40, 0, 0, 40, 0, 0));
    auto cursorAt = [&](PointD p) {
        vp.mouseWorld = p;
        vp.mouseDraw = PointD(p.x, -p.y);
        return &vp;
    };
    Graphics probe;
    EXPECT_EQ(FindFreeSlineAt(&probe, cursorAt({50, 0.25})), At(plan.list2, 50));
    const std::uint64_t builds = plan.list2.Picks().Builds();
    auto* moved = dynamic_cast<Sline*>(At(plan.list2, 50));
    moved->Move(0, 100, 0);
    EXPECT_EQ(FindFreeSlineAt(&probe, cursorAt({50, 100.25})), moved) << "found where it went";
    EXPECT_EQ(FindFreeSlineAt(&probe, cursorAt({50, 0.25})), nullptr) << "not where it was";
    EXPECT_EQ(plan.list2.Picks().Builds(), builds) << "one moved line needs no new build";
    plan.list2.PushBack(std::make_unique<Sline>(*moved));
    EXPECT_EQ(FindFreeSlineAt(&probe, cursorAt({50, 100.25})), moved);
    EXPECT_EQ(plan.list2.Picks().Builds(), builds + 1) << "a changed list is indexed again";
}

namespace {

// The kinds whose shapes the index places: a shape of each kind of the shape-kind table,
// made with two points, that answers a pick extent.
std::vector<ShapeKind> KindsTheIndexHolds() {
    std::vector<ShapeKind> kinds;
    for (const ShapeKindEntry& entry : ShapeKindTable::Program().Entries()) {
        if (!entry.create) continue;
        std::unique_ptr<Shape> s = entry.create();
        if (!s) continue;
        s->points = {DimPoint::DimPointXY(0, 0), DimPoint::DimPointXY(1, 1)};
        s->complete = true;
        if (s->PickExtentOf()) kinds.push_back(entry.kind);
    }
    return kinds;
}

// A shape of `kind` from (10, 10) to (14, 10) on the plan, among lines that lie apart.
Shape& AddProbedShape(PlanUnderTest& t, ShapeKind kind) {
    for (int i = 0; i < 40; ++i) {
        auto line = std::make_unique<Sline>();
        line->planFlag = true;
        line->SetEnds(DimPoint::DimPointXY(i % 8 * 4.0, 20 + i / 8 * 2.0), DimPoint::DimPointXY(i % 8 * 4.0 + 2, 21 + i / 8 * 2.0));
        t.plan.list2.PushBack(line.release());
    }
    std::unique_ptr<Shape> s = ShapeKindTable::Program().ByKind(kind)->create();
    s->planFlag = true;
    s->SetOwner(&t.plan.list1);
    s->points = {DimPoint::DimPointXY(10, 10), DimPoint::DimPointXY(14, 10)};
    if (auto* line = dynamic_cast<Sline*>(s.get())) line->SetEnds(s->points[0], s->points[1]);
    s->complete = true;
    Shape& kept = *s;
    t.plan.list2.PushBack(s.release());
    t.plan.ResetUndoHistory();
    return kept;
}

// The cursor at world point `c` of the view `vp`.
void CursorAt(ViewPort& vp, PointD c) {
    vp.mouseWorld = c;
    vp.mouseDraw = PointD(c.x, -c.y);
    const QPointF client = vp.GetMatrix().Map(QPointF(c.x, -c.y));
    vp.mouseClient = PointD(client.x(), client.y());
}

// A pair of plans, one searched through its index and one searching every shape, each with
// a shape of `kind` among other lines; the index built with the shape as it was, then the
// shape changed by `edit` on both.
struct ProbedPair {
    ProbedPair(FakeFrame& frame, ShapeKind kind, const std::function<void(Shape&)>& edit, ViewPort& vp)
        : a(AddProbedShape(indexed, kind)), b(AddProbedShape(linear, kind)) {
        CursorAt(vp, {0, 0});
        Search(frame, indexed, vp);
        edit(a);
        edit(b);
    }
    PlanUnderTest indexed{false}, linear{true};
    Shape& a;
    Shape& b;
};

// A shape of `kind`, changed by `edit` after its index was built, searched at `scale` pixels
// a metre beside its axis and beyond its ends through the index and through every shape.
// Each cursor is the first search after the edit: a shape found once is tested at the
// searches after it until its flags are read again, which would hide a reach the index
// cuts short.
void ProbeReach(FakeFrame& frame, ShapeKind kind, const std::function<void(Shape&)>& edit, bool widens,
                double scale) {
    ViewPort vp;
    vp.CreateMatrix();
    vp.clientWidth = 1600;
    vp.clientHeight = 900;
    vp.SetMatrix(Matrix(scale, 0, 0, scale, 800 - 12 * scale, 450 + 10 * scale));
    const ProbedPair shape(frame, kind, edit, vp);
    const Shape& b = shape.b;
    const int position = PositionIn(shape.linear.plan.list2, &b);
    const PointD e0(b.points[0].x, b.points[0].y), e1(b.points[1].x, b.points[1].y);
    const double length = std::hypot(e1.x - e0.x, e1.y - e0.y);
    const PointD along((e1.x - e0.x) / length, (e1.y - e0.y) / length), across(-along.y, along.x);
    const PointD middle((e0.x + e1.x) / 2, (e0.y + e1.y) / 2);
    auto step = [](PointD from, PointD dir, double by) { return PointD(from.x + by * dir.x, from.y + by * dir.y); };

    // What a cursor there should find: nothing known (-1), the line or not, an end or none.
    struct Probe {
        PointD at;
        int hitsLine = -1;  // 1: the move tool hovers the line, 0: it does not
        int snapsTo = -1;   // 0, 1: the end the drawn line snaps to, 2: no snap
    };
    std::vector<Probe> probes;
    for (double off : {0.3, 0.5, 0.7, 0.9, 1.1, 1.4})
        for (double side : {-1.0, 1.0}) probes.push_back({step(middle, across, side * off)});
    for (double px : {4.0, 8.0, 12.0, 18.0, 30.0, 45.0, 60.0, 80.0}) {
        probes.push_back({step(e0, along, -px / scale)});
        probes.push_back({step(e1, along, px / scale)});
    }
    // The full reach beside the axis: half the drawn pen (one pixel at the least) and the
    // band; beyond an end, the end marker's square or the band, whichever is larger.
    const double besidePx = std::max(b.LineWidth() * scale, 1.0) / 2.0 + kPickBandPixels;
    const auto* end = dynamic_cast<const MapNode*>(shape.b.EndNode(0));
    ASSERT_TRUE(end) << "a line end is a node record";
    const double endPx = std::max(end->markerHalf * scale, kPickBandPixels);
    for (double side : {-1.0, 1.0}) {
        probes.push_back({step(middle, across, side * (besidePx - 1.0) / scale), 1});
        probes.push_back({step(middle, across, side * (besidePx + 1.0) / scale), 0});
    }
    for (int k = 0; k < 2; ++k) {
        const PointD from = k == 0 ? e0 : e1;
        const double out = k == 0 ? -1.0 : 1.0;
        probes.push_back({step(from, along, out * (endPx - 1.0) / scale), -1, k});
        probes.push_back({step(from, along, out * (endPx + 1.0) / scale), -1, 2});
        // Off the axis too, inside the corner of the marker's square.
        probes.push_back({step(step(from, along, out * (endPx - 1.0) / scale), across, (endPx - 1.0) / scale), -1, k});
    }
    int found = 0, snapped = 0;
    for (const Probe& probe : probes) {
        const PointD c = probe.at;
        ProbedPair fresh(frame, kind, edit, vp);
        CursorAt(vp, c);
        const Answers byIndex = Search(frame, fresh.indexed, vp);
        const Answers byAll = Search(frame, fresh.linear, vp);
        const std::string at = "at (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
        ASSERT_EQ(byIndex, byAll) << at << "\n index: " << Describe(byIndex) << "\n all:   " << Describe(byAll);
        found += byAll.found[0] >= 0;
        snapped += byAll.snap[0] != 0;
        if (probe.hitsLine == 1) EXPECT_EQ(byAll.found[0], position) << at << " lies within the line's reach";
        if (probe.hitsLine == 0) EXPECT_EQ(byAll.found[0], -1) << at << " lies beyond the line's reach";
        if (probe.snapsTo == 2) EXPECT_EQ(byAll.snap[0], static_cast<int>(SnapTarget::None)) << at << " " << Describe(byAll);
        if (probe.snapsTo == 0 || probe.snapsTo == 1) {
            const PointD e = probe.snapsTo == 0 ? e0 : e1;
            EXPECT_EQ(byAll.snap[0], static_cast<int>(SnapTarget::LineEnd)) << at << " " << Describe(byAll);
            ASSERT_EQ(byAll.snapPoint.size(), 3u);
            EXPECT_NEAR(byAll.snapPoint[0], e.x, 1e-9) << at;
            EXPECT_NEAR(byAll.snapPoint[1], e.y, 1e-9) << at;
        }
    }
    // The probes reach the widened band and the ends' snaps.
    if (widens) EXPECT_GT(found, 4);
    EXPECT_GE(snapped, 2);
}

}  // namespace

// Where an edit moves a shape's reach the searches through the index find what a test of
// every shape finds: beside the axis of a shape widened after the index was built, and
// beyond its ends where a line end's snap reaches, at several zooms and end-marker sizes,
// for every kind the index places. Both searches also hold the reach itself: a cursor just
// inside the full reach beside the line finds it and one just inside an end marker's square
// snaps the line being drawn to that end; just outside, neither.
TEST(PickIndex, WhereAnEditMovesTheReachTheIndexFindsWhatEveryShapeTestedFinds) {
    FakeHost host;
    FakeFrame frame;
    FrameScope scope(frame);
    const std::vector<ShapeKind> kinds = KindsTheIndexHolds();
    ASSERT_FALSE(kinds.empty());
    struct Widening {
        const char* name;
        std::function<void(Shape&)> apply;
        bool widens = true;
    };
    const Widening edits[] = {
        {"as built", [](Shape&) {}, false},
        {"widened", [](Shape& s) { s.SetLineWidth(2.0); }},
        {"moved and widened",
         [](Shape& s) {
             s.Move(0.5, -0.5, 0);
             s.SetLineWidth(1.5);
         }},
    };
    // The plan's marker size as a measured triangle sets it, and that of a larger triangle,
    // whose ends' snaps reach further than the band of pixels every pick has.
    for (double nodeSize : {0.01, 0.03}) {
        frame.Data().nodeSizeP = nodeSize;
        for (ShapeKind kind : kinds) {
            for (const Widening& edit : edits) {
                for (double scale : {40.0, 120.0, 300.0, 700.0}) {
                    const std::string where = "kind " + std::string(kind.Name()) + ", " + edit.name +
                                              ", " + std::to_string(static_cast<int>(scale)) + " px/m, node size " +
                                              std::to_string(nodeSize);
                    SCOPED_TRACE(where);
                    ProbeReach(frame, kind, edit.apply, edit.widens, scale);
                }
            }
        }
    }
}
