// What a dimension measures, through the real main window: every measuring kind of the
// shape-kind table (the 3-D dimension on the plan and on a photograph, the plan dimension,
// the curve length, the angle), placed by the window's own tools on every kind of end it
// takes (stereo node, mono node, the vertices A, B, C of the plan's triangle, a vertex of a
// joined triangle, a camera station, an end untied by a deletion), shows after every step
// (axis turns, a refit, a photograph's quarter turn, undo and redo, save, reopen and refit)
// the value the test computes from where those ends stand at that step.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "DialogButtons.h"
#include "ProgramRig.h"
#include "TiedObjects.h"
#include "app/frame/CommandTable.h"
#include "drawing/lines/Arc1.h"
#include "drawing/dimensions/DimLine.h"
#include "drawing/dimensions/DimPlan.h"
#include "drawing/dimensions/DimSpline.h"
#include "drawing/lines/Sline.h"
#include "drawing/lines/Spline.h"
#include "drawing/ui/SplineDlg.h"
#include "geometry/Geometry.h"
#include "geometry/PlanJoin.h"
#include "model/manag/ManagPlan.h"
#include "model/nodes/MapNode.h"
#include "model/nodes/Orientir.h"
#include "model/nodes/TsNode.h"
#include "model/picture/BmpRect.h"
#include "model/shape/ShapeKindTable.h"
#include "photogrammetry/ui/RotAxisDlg.h"

namespace {

// The kinds of end a dimension stands on.
enum class End { Stereo, Mono, VertexA, VertexB, VertexC, JoinedVertex, Station, Untied };

const char* NameOf(End e) {
    switch (e) {
        case End::Stereo: return "stereo node";
        case End::Mono: return "mono node";
        case End::VertexA: return "vertex A";
        case End::VertexB: return "vertex B";
        case End::VertexC: return "vertex C";
        case End::JoinedVertex: return "joined triangle's vertex B";
        case End::Station: return "camera station";
        case End::Untied: return "end untied by a deletion";
    }
    return "?";
}

const std::vector<End> kAllEnds = {End::Stereo,  End::Mono,         End::VertexA, End::VertexB,
                                   End::VertexC, End::JoinedVertex, End::Station, End::Untied};

PointD operator+(PointD a, PointD b) { return PointD(a.x + b.x, a.y + b.y); }

ManagPlan& PlanOne(CMainFrame& frame) { return *dynamic_cast<ManagPlan*>(frame.PlanOf(1)); }

std::vector<Orientir*> Triangles(CMainFrame& frame) {
    std::vector<Orientir*> out;
    for (Shape* s : PlanOne(frame).list1)
        if (auto* o = dynamic_cast<Orientir*>(s)) out.push_back(o);
    return out;
}

// The plan node an end kind stands on in this window (null for an untied end); stereo node
// 1 for the stereo end, node 2 is every dimension's other end, node 3 is the one deleted.
MapNode* PlanNodeOf(CMainFrame& frame, End e) {
    ManagPlan& plan = PlanOne(frame);
    const std::vector<Orientir*> triangles = Triangles(frame);
    switch (e) {
        case End::Stereo: return PlanStereoNode(frame, 1);
        case End::Mono:
            for (Shape* s : plan.list1)
                if (auto* m = dynamic_cast<MapNodeMono*>(s)) return m;
            return nullptr;
        case End::VertexA: return triangles.empty() ? nullptr : triangles[0]->Vertex(-1);
        case End::VertexB: return triangles.empty() ? nullptr : triangles[0]->Vertex(-2);
        case End::VertexC: return triangles.empty() ? nullptr : triangles[0]->Vertex(-3);
        case End::JoinedVertex: return triangles.size() < 2 ? nullptr : triangles[1]->Vertex(-2);
        case End::Station:
            for (Shape* s : plan.list1)
                if (auto* t = dynamic_cast<TsNode*>(s)) return t;
            return nullptr;
        case End::Untied: return nullptr;
    }
    return nullptr;
}

// Where an end stands at a step: its node's 3-D and drawn points, or, untied, the point it
// keeps.
struct Place {
    Point3 point;
    PointD drawn;
};

// One measuring object placed in the window: its kind, its end (none for the curve and the
// angle), and how the test finds it again (its position among the drawing's or the
// photograph's shapes of its kind) and computes its value from its ends as they stand.
struct Placed {
    std::string what;
    ShapeKind kind;
    bool onPhoto = false;
    End end = End::Stereo;
    std::size_t index = 0;                         // among the shapes of the kind in its list
    std::function<double(CMainFrame&)> expected;   // from the ends as they stand now
};

std::vector<Shape*> OfKind(const ShapeList& list, ShapeKind kind) {
    std::vector<Shape*> out;
    for (Shape* s : list)
        if (s->Kind() == kind) out.push_back(s);
    return out;
}

// The photograph the test draws its photograph dimensions on, by its file (the refits may
// show it on either side).
Manag& DrawnPhoto(CMainFrame& frame, const std::filesystem::path& file) {
    for (std::size_t i = 0; i < frame.Photos().Count(); ++i)
        if (frame.Photos().At(i)->picture->GetFilePath() == file.string()) return *frame.Photos().At(i);
    throw std::logic_error("no photograph " + file.string());
}

Shape* Find(CMainFrame& frame, const Placed& p, const std::filesystem::path& photoFile) {
    const ShapeList& list = p.onPhoto ? DrawnPhoto(frame, photoFile).list1 : PlanOne(frame).list2;
    const std::vector<Shape*> shapes = OfKind(list, p.kind);
    return p.index < shapes.size() ? shapes[p.index] : nullptr;
}

double ShownValue(const Shape& s) {
    if (const auto* d = dynamic_cast<const DimLine*>(&s)) return d->Value();
    if (const auto* d = dynamic_cast<const DimPlan*>(&s)) return d->Value();
    if (const auto* d = dynamic_cast<const DimSpline*>(&s)) return d->Length();
    if (const auto* a = dynamic_cast<const Arc1*>(&s)) return a->AngleValue();
    return std::nan("");
}

RotAxisDlg* AxisWindow(CMainFrame& frame) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!frame.ToolDialog(ToolDlg::RotAxisDlg)) frame.ToggleAxisRotation();
    return qobject_cast<RotAxisDlg*>(frame.ToolDialog(ToolDlg::RotAxisDlg));
}

// `steps` presses of the up arrow of axis 0 (X), 1 (Y) or 2 (Z), then the window closed.
void TurnAxis(CMainFrame& frame, int axis, int steps) {
    RotAxisDlg* dlg = AxisWindow(frame);
    ASSERT_NE(dlg, nullptr);
    for (int i = 0; i < steps; ++i) dlg->upButtons[axis]->click();
    ProgramRig::Settle();
    frame.CloseAllTools(false);
}

void Refit(CMainFrame& frame) {
    frame.RunCommand(CmdMeasuringObject);
    ProgramRig::Settle();
    frame.RunCommand(CmdMeasuringObject);
    ProgramRig::Settle();
}

// The angle between two lines' directions, in degrees, as the angle tool measures it
// between the rays from their crossing through the picked points.
double AngleAt(PointD apex, PointD a, PointD b) { return RadToDeg(AngleBetween(apex, a, b)); }

}  // namespace

TEST(DimensionEndsFrame, EveryKindShowsTheValueOfItsEndsAsTheyStandAfterEveryStep) {
    SceneProgram program("zkv-dimension-ends");
    CMainFrame& frame = program.frame;
    const SceneShots& scene = program.scene;
    const auto& pts = scene.points;
    ASSERT_NO_FATAL_FAILURE(LoadScenePhotos(program.rig, scene, program.host));
    ASSERT_NO_FATAL_FAILURE(MarkSceneTriangle(program.rig, scene, program.host));
    ASSERT_NO_FATAL_FAILURE(MarkSceneNodes(program.rig, scene, {pts[0], pts[3], pts[4]}));
    {
        frame.RunCommand(CmdMonoStation);
        PhotoView& left = Activate(frame, program.rig.View(ViewKind::Bmp1View));
        ClickAt(left, PixelIn(scene, left, pts[2]));
        frame.CloseAllTools(false);
    }
    // A joined triangle, as the join of a further measuring object lays it on this plan.
    PlanJoin join;
    join.dx = 1.5;
    join.dy = -2.5;
    join.angleDiff = 0.6;
    join.orient2 = 2;
    PlanOne(frame).ApplyJoin(join, frame.Photos());
    ASSERT_EQ(Triangles(frame).size(), 2u);
    for (End e : kAllEnds)
        if (e != End::Untied) ASSERT_NE(PlanNodeOf(frame, e), nullptr) << NameOf(e);
    const std::filesystem::path photoFile = frame.Photos().LeftManag()->picture->GetFilePath();

    // Which kinds measure: every kind of the table stored or made as a dimension.
    const std::vector<ShapeKind> measuring = {ShapeKinds::DimLine, ShapeKinds::DimPlan, ShapeKinds::DimSpline,
                                              ShapeKinds::DimAngle};
    for (const ShapeKindEntry& entry : ShapeKindTable::Program().Entries())
        if (entry.xmlType.starts_with("Dim") || entry.kind == ShapeKinds::DimAngle)
            EXPECT_NE(std::find(measuring.begin(), measuring.end(), entry.kind), measuring.end())
                << entry.xmlType << " measures, and has no row here";

    std::vector<Placed> placed;
    bool opened = false;
    auto tool = [](ShapeKind kind) {
        for (const TieTool& t : TieTools())
            if (t.kind == kind) return t.place;
        throw std::logic_error("no tool");
    };
    // The ends a kind takes on the plan: a 3-D dimension ends on no camera station.
    auto takes = [](ShapeKind kind, End e) { return !(kind == ShapeKinds::DimLine && e == End::Station); };
    auto other = [&](CMainFrame& f) -> MapNode* { return PlanStereoNode(f, 2); };
    std::size_t counts[2] = {0, 0};
    for (ShapeKind kind : {ShapeKinds::DimLine, ShapeKinds::DimPlan}) {
        for (End e : kAllEnds) {
            if (!takes(kind, e)) continue;
            MapNode* from = e == End::Untied ? PlanStereoNode(frame, 3) : PlanNodeOf(frame, e);
            ASSERT_NE(from, nullptr) << NameOf(e);
            ASSERT_NO_FATAL_FAILURE(tool(kind)(program, TieNodes{from->drawPoint, other(frame)->drawPoint, {}}));
            Shape* made = PlanOne(frame).list2.Back();
            ASSERT_EQ(made->boundNode1, from) << NameOf(e);
            const bool space = kind == ShapeKinds::DimLine;
            Placed p{std::string(space ? "3-D dimension on the plan from " : "plan dimension from ") + NameOf(e), kind,
                     false, e, counts[space ? 0 : 1]++, nullptr};
            p.expected = [kind, e, space, index = p.index, photoFile, other, &opened](CMainFrame& f) {
                const Placed self{"", kind, false, e, index, nullptr};
                Shape* s = Find(f, self, photoFile);
                Place a{}, b{};
                // Opening does not find a tie to a camera station again (the stored point
                // names the station by no photograph): the end then stands untied where
                // the station stood, and counts from there.
                const bool lostStation = opened && e == End::Station && !s->boundNode1;
                if (e == End::Untied || lostStation) {
                    EXPECT_EQ(s->boundNode1, nullptr);
                    if (!lostStation) EXPECT_EQ(s->points[0].nodeNumber, kNotSet);
                    a = {Point3(s->points[0].x, s->points[0].y, s->points[0].z), PointD(s->points[0].x, s->points[0].y)};
                } else {
                    // After a reopen the joined triangle is not there to be found: the end is
                    // then where the reading bound it, a vertex B all the same.
                    MapNode* n = PlanNodeOf(f, e);
                    if (e == End::JoinedVertex && !n) n = dynamic_cast<MapNode*>(s->boundNode1);
                    EXPECT_EQ(s->boundNode1, n);
                    if (!n) return std::nan("");
                    if (e == End::JoinedVertex) EXPECT_EQ(n->number, -2);
                    a = {n->point3d, n->drawPoint};
                }
                const MapNode* o = other(f);
                EXPECT_EQ(s->boundNode2, o);
                b = {o->point3d, o->drawPoint};
                return space ? Norm(a.point - b.point) : Distance2D(a.drawn, b.drawn);
            };
            placed.push_back(std::move(p));
        }
    }
    // The end untied: its node deleted in the node list.
    ASSERT_NO_FATAL_FAILURE(DeleteInNodeList(frame, 3));
    ASSERT_EQ(PlanStereoNode(frame, 3), nullptr);

    // 3-D dimensions on the left photograph, from each kind of mark it holds to node 2.
    const struct {
        End end;
        Point3 at;
    } photoEnds[] = {{End::Stereo, pts[0]},           {End::Mono, pts[2]},           {End::VertexA, scene.triangle.A},
                     {End::VertexB, scene.triangle.B}, {End::VertexC, scene.triangle.C}};
    std::size_t photoCount = 0;
    for (const auto& pe : photoEnds) {
        frame.RunCommand(CmdDimensions);
        PhotoView& view = Activate(frame, program.rig.View(ViewKind::Bmp1View));
        const PointD pa = PixelIn(scene, view, pe.at), pb = PixelIn(scene, view, pts[3]);
        ClickAt(view, pa);
        ClickAt(view, pb);
        ClickAt(view, PointD((pa.x + pb.x) / 2 + 40, (pa.y + pb.y) / 2 + 60));
        frame.CloseAllTools(false);
        ASSERT_EQ(OfKind(DrawnPhoto(frame, photoFile).list1, ShapeKinds::DimLine).size(), photoCount + 1) << NameOf(pe.end);
        Placed p{std::string("3-D dimension on a photograph from ") + NameOf(pe.end), ShapeKinds::DimLine, true, pe.end,
                 photoCount++, nullptr};
        p.expected = [self = p, photoFile, other](CMainFrame& f) {
            Shape* s = Find(f, self, photoFile);
            const MapNode* a = PlanNodeOf(f, self.end);
            const MapNode* mark = dynamic_cast<const MapNode*>(s->boundNode1);
            EXPECT_TRUE(mark && (self.end == End::Stereo ? mark->Kind() == ShapeKinds::MapNode
                                 : self.end == End::Mono ? mark->Kind() == ShapeKinds::MapNodeMono
                                                         : mark->number == a->number))
                << "bound to the mark of its kind";
            return Norm(a->point3d - other(f)->point3d);
        };
        placed.push_back(std::move(p));
    }

    // A closed curve turning sharply (tension 0.8), and its length dimension.
    PlanView& view = *frame.Plans();
    const PointD base = PlanStereoNode(frame, 1)->drawPoint + PointD(1.0, -4.0);
    {
        frame.RunCommand(CmdSpline);
        ASSERT_NE(SplineDlg::Instance(), nullptr);
        SplineDlg::Instance()->kindList->setCurrentIndex(1);
        FocusPlan(frame, view);
        for (PointD d : {PointD(0, 0), PointD(2.2, 0.1), PointD(0.3, 0.35), PointD(1.9, 1.4)}) ClickPlan(view, base + d);
        SplineDlg::Instance()->OnFinishSpline();
        frame.CloseAllTools(false);
        const std::vector<Shape*> curves = OfKind(PlanOne(frame).list2, ShapeKinds::Spline);
        ASSERT_EQ(curves.size(), 1u);
        frame.RunCommand(CmdSplineLength);
        FocusPlan(frame, view);
        ClickPlan(view, PointD(curves[0]->points[1].x, curves[0]->points[1].y));
        ClickPlan(view, base + PointD(3.5, 1.0));
        frame.CloseAllTools(false);
        ASSERT_EQ(OfKind(PlanOne(frame).list2, ShapeKinds::DimSpline).size(), 1u) << Joined(program.host.Messages());
        Placed p{"curve length", ShapeKinds::DimSpline, false, End::Stereo, 0, nullptr};
        p.expected = [](CMainFrame& f) {
            const auto* curve = dynamic_cast<const Spline*>(OfKind(PlanOne(f).list2, ShapeKinds::Spline).at(0));
            return curve->GetLength();
        };
        placed.push_back(std::move(p));
    }
    // Two free lines and the angle between them.
    {
        const PointD o = base + PointD(-5.0, 0.0);
        for (const auto& [a, b] : {std::pair{o, o + PointD(3.0, 0.4)}, std::pair{o, o + PointD(1.1, 2.7)}}) {
            frame.SwitchLineTool(4);
            FocusPlan(frame, view);
            ClickPlan(view, a);
            ClickPlan(view, b);
            frame.CloseAllTools(false);
        }
        ASSERT_EQ(OfKind(PlanOne(frame).list2, ShapeKinds::Sline).size(), 2u);
        frame.RunCommand(CmdAngleDimension);
        FocusPlan(frame, view);
        ClickPlan(view, o + PointD(2.0, 0.4 * 2.0 / 3.0));
        ClickPlan(view, o + PointD(0.55, 1.35));
        ClickPlan(view, o + PointD(1.2, 1.0));
        frame.CloseAllTools(false);
        ASSERT_EQ(OfKind(PlanOne(frame).list2, ShapeKinds::Arc1).size(), 1u) << Joined(program.host.Messages());
        Placed p{"angle", ShapeKinds::Arc1, false, End::Stereo, 0, nullptr};
        p.expected = [](CMainFrame& f) {
            const std::vector<Shape*> lines = OfKind(PlanOne(f).list2, ShapeKinds::Sline);
            const PointD a(lines[0]->points[1].x, lines[0]->points[1].y), b(lines[1]->points[1].x, lines[1]->points[1].y);
            return AngleAt(PointD(lines[0]->points[0].x, lines[0]->points[0].y), a, b);
        };
        placed.push_back(std::move(p));
    }
    // A last plan dimension on open ground: the step that undo takes back and redo gives.
    ASSERT_NO_FATAL_FAILURE(tool(ShapeKinds::DimPlan)(program, TieNodes{base + PointD(-2, -3), base + PointD(-1, -3), {}}));

    auto expectAll = [&](CMainFrame& f, const std::string& step, double within) {
        for (const Placed& p : placed) {
            SCOPED_TRACE(step + ": " + p.what);
            const Shape* s = Find(f, p, photoFile);
            ASSERT_NE(s, nullptr);
            const double want = p.expected(f);
            ASSERT_TRUE(std::isfinite(want));
            EXPECT_NEAR(ShownValue(*s), want, 1e-6 + within * std::abs(want));
        }
    };
    expectAll(frame, "placed", 0.0);
    const struct {
        const char* name;
        int axis, steps;
    } turns[] = {{"X 5", 0, 5}, {"X 20", 0, 15}, {"Y 5", 1, 5}, {"Y 20", 1, 15}, {"Z 5", 2, 5}, {"Z 20", 2, 15}};
    for (const auto& t : turns) {
        ASSERT_NO_FATAL_FAILURE(TurnAxis(frame, t.axis, t.steps));
        expectAll(frame, std::string("turned ") + t.name, 0.0);
    }
    Refit(frame);
    expectAll(frame, "refit", 0.0);
    {
        if (!frame.ToolDialog(ToolDlg::BmpPathDlg)) frame.RunCommand(CmdLoadPhotos);
        auto* loading = dynamic_cast<BmpPathDlg*>(frame.ToolDialog(ToolDlg::BmpPathDlg));
        ASSERT_NE(loading, nullptr);
        const ViewSide side = &DrawnPhoto(frame, photoFile) == frame.Photos().LeftManag() ? ViewSide::Left : ViewSide::Right;
        ASSERT_NO_FATAL_FAILURE(PressTurn(*loading, side, true));
        frame.CloseAllTools(false);
        ProgramRig::Settle();
    }
    expectAll(frame, "photograph turned a quarter", 0.0);
    const std::size_t drawn = PlanOne(frame).list2.Size();
    ASSERT_TRUE(PlanOne(frame).UndoCommand());
    ASSERT_EQ(PlanOne(frame).list2.Size(), drawn - 1);
    expectAll(frame, "undone", 0.0);
    ASSERT_TRUE(PlanOne(frame).RedoCommand());
    ASSERT_EQ(PlanOne(frame).list2.Size(), drawn);
    expectAll(frame, "redone", 0.0);

    const auto file = program.folder / "dimension-ends.zkv";
    ASSERT_NO_FATAL_FAILURE(SaveAs(program, file));
    ReopenedProgram again(file);
    opened = true;
    // The file keeps a curve's length with six digits and an angle arc's sweep as a float.
    expectAll(again.frame, "reopened", 1e-5);
    again.Refit();
    expectAll(again.frame, "reopened and refitted", 1e-5);
}
