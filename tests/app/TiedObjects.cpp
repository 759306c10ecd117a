#include "TiedObjects.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cmath>

#include "FragmentPlacing.h"
#include "TextAnswers.h"
#include "app/frame/CommandTable.h"
#include "common/ModalWatch.h"
#include "crater/Voronka.h"
#include "crater/ui/VoronkaDlg.h"
#include "crater/ui/Vor2Page1.h"
#include "drawing/MyText.h"
#include "drawing/RectShape.h"
#include "drawing/ui/ParallDlg.h"
#include "model/manag/ManagPlan.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ShapeKindTable.h"
#include "photogrammetry/ui/MapNodeDlg.h"
#include "project/ui/CarSetDlg.h"
#include "project/ui/FragSetDlg.h"
#include "project/ui/FragShowDlg.h"

namespace {

PointD Along(PointD a, PointD b, double t) { return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}; }

// The drawing of the plan on show has grown by one object of the kind.
void ExpectOneMore(SceneProgram& program, std::size_t before, ShapeKind kind) {
    const ShapeList& drawing = program.frame.Plans()->ShownPlan()->list2;
    ASSERT_EQ(drawing.Size(), before + 1) << Joined(program.host.Messages());
    ASSERT_TRUE(drawing.Back()->IsA(kind)) << Joined(program.host.Messages());
}

std::size_t DrawingSize(SceneProgram& program) { return program.frame.Plans()->ShownPlan()->list2.Size(); }

void PlaceLine(SceneProgram& program, const TieNodes& at) {
    CMainFrame& frame = program.frame;
    PlanView& view = *frame.Plans();
    const std::size_t before = DrawingSize(program);
    frame.RunCommand(CmdLine);
    FocusPlan(frame, view);
    ClickPlan(view, at.a);
    ClickPlan(view, at.b);
    frame.CloseAllTools(false);
    ExpectOneMore(program, before, ShapeKind::Sline);
}

void PlaceRectangle(SceneProgram& program, const TieNodes& at) {
    CMainFrame& frame = program.frame;
    PlanView& view = *frame.Plans();
    const std::size_t before = DrawingSize(program);
    frame.RunCommand(CmdLine);
    ParallDlg* lines = ParallDlg::Instance();
    ASSERT_NE(lines, nullptr);
    lines->kindButtons[ParallDlg::kRectangle]->click();
    ASSERT_EQ(frame.ToolMode, ToolRect);
    FocusPlan(frame, view);
    ClickPlan(view, at.a);
    ClickPlan(view, at.b);
    ClickPlan(view, Beside(at.a, at.b, 0.6));
    frame.CloseAllTools(false);
    ExpectOneMore(program, before, ShapeKind::RectShape);
}

// A dimension tool's three clicks: the two nodes, then the leader `side` metres beside.
void PlaceDimensionWith(SceneProgram& program, const TieNodes& at, int command, ShapeKind kind, double side) {
    CMainFrame& frame = program.frame;
    PlanView& view = *frame.Plans();
    const std::size_t before = DrawingSize(program);
    frame.RunCommand(command);
    FocusPlan(frame, view);
    ClickPlan(view, at.a);
    ClickPlan(view, at.b);
    ClickPlan(view, Beside(at.a, at.b, side));
    frame.CloseAllTools(false);
    ExpectOneMore(program, before, kind);
}

void PlacePlanDimension(SceneProgram& program, const TieNodes& at) {
    PlaceDimensionWith(program, at, CmdPlanDimensionXY, ShapeKind::DimPlan, -0.6);
}

void PlaceDimension(SceneProgram& program, const TieNodes& at) {
    PlaceDimensionWith(program, at, CmdDimensions, ShapeKind::DimLine, -1.2);
}

void PlaceLabel(SceneProgram& program, const TieNodes& at) {
    CMainFrame& frame = program.frame;
    PlanView& view = *frame.Plans();
    const std::size_t before = DrawingSize(program);
    FocusPlan(frame, view);
    auto label = AnswerText(QString::fromUtf8("След"), true);
    frame.RunCommand(CmdText);
    ASSERT_TRUE(label->Fired());
    FocusPlan(frame, view);
    ClickPlan(view, at.a);
    auto next = AnswerText("", false, false);
    ClickPlan(view, at.b);
    ASSERT_TRUE(next->Fired());
    frame.CloseAllTools(false);
    ExpectOneMore(program, before, ShapeKind::MyText);
}

void PlaceFragment(SceneProgram& program, const TieNodes& at) {
    CMainFrame& frame = program.frame;
    PlanView& view = *frame.Plans();
    FastClock(view);
    const std::size_t before = DrawingSize(program);
    FragSetDlg* library = OpenLibraryOnStop(frame);
    ASSERT_TRUE(library);
    library->Preview()->SetAnchorAt(library->Preview()->View().GetMatrix().Map(QPointF(0.0, 0.0)));
    library->OnSetFragment();
    ASSERT_EQ(frame.ToolMode, ToolFragment);
    frame.SetActiveView(&view);
    ClickPlanAt(view, at.a);
    ClickPlanAt(view, at.b);
    frame.CloseAllTools(false);
    ExpectOneMore(program, before, ShapeKind::BmpRectFrag);
}

void PlaceVehicle(SceneProgram& program, const TieNodes& at) {
    CMainFrame& frame = program.frame;
    PlanView& view = *frame.Plans();
    FastClock(view);
    const std::size_t before = DrawingSize(program);
    frame.RunCommand(CmdParametricCar);
    auto* cars = qobject_cast<CarSetDlg*>(frame.ToolDialog(ToolDlg::CarSetDlg));
    ASSERT_TRUE(cars);
    ASSERT_TRUE(cars->Preview()->Fragments().GetCarFrag()) << Joined(program.host.Messages());
    cars->Preview()->SetAnchorAt(cars->Preview()->View().GetMatrix().Map(QPointF(0.1, -0.1)));
    cars->OnSetFragment();
    ASSERT_EQ(frame.ToolMode, ToolFragment);
    ClickPlanAt(view, at.a);
    ClickPlanAt(view, at.b);
    frame.CloseAllTools(false);
    ExpectOneMore(program, before, ShapeKind::CarFrag);
}

// "Создать воронку" of the wizard, then the five nodes in turn.
void PlaceCrater(SceneProgram& program, const TieNodes& at) {
    CMainFrame& frame = program.frame;
    PlanView& view = *frame.Plans();
    const std::size_t before = DrawingSize(program);
    ASSERT_GE(at.all.size(), 5u);
    frame.RunCommand(CmdCrater);
    ProgramRig::Settle();
    VoronkaDlg* wizard = VoronkaDlg::Instance();
    ASSERT_NE(wizard, nullptr);
    wizard->Page1().CreateButton()->click();
    FocusPlan(frame, view);
    for (std::size_t k = 0; k < 5; ++k) {
        view.repaint();
        ClickPlan(view, at.all[k]);
    }
    ProgramRig::Settle();
    frame.CloseAllTools(false);
    ProgramRig::Settle();
    ExpectOneMore(program, before, ShapeKind::Voronka);
}

}  // namespace

std::vector<TiedEnd> TiedEnds(const Shape& s) {
    if (const auto* t = dynamic_cast<const MyText*>(&s)) return {{t->anchorPoint, t->boundNode1}, {t->leaderEnd, t->boundNode2}};
    if (const auto* r = dynamic_cast<const RectShape*>(&s)) return {{r->Corners()[0], nullptr}, {r->Corners()[1], nullptr}};
    if (const auto* v = dynamic_cast<const Voronka*>(&s)) {
        std::vector<TiedEnd> ends;
        for (int i = 0; i < kCraterNodeCount; ++i) ends.push_back({v->Corner(i).value_or(DimPoint()), v->Node(i)});
        return ends;
    }
    const bool tied = std::any_of(TieTools().begin(), TieTools().end(), [&](const TieTool& t) { return s.IsA(t.kind); });
    if (!tied || s.points.size() < 2) return {};
    if (s.IsA(ShapeKind::CarFrag)) return {{s.points[0], nullptr}, {s.points[1], nullptr}};
    // A 3-D dimension names its ends by its nodes alone; its points only place them.
    if (s.IsA(ShapeKind::DimLine)) return {{s.StoredEnd(0), s.boundNode1}, {s.StoredEnd(1), s.boundNode2}};
    return {{s.points[0], s.boundNode1}, {s.points[1], s.boundNode2}};
}

bool FollowsBoundNodes(const Shape& s) { return !s.IsA(ShapeKind::RectShape) && !s.IsA(ShapeKind::CarFrag); }

std::string StoredType(const Shape& s) {
    const ShapeKindEntry* entry = ShapeKindTable::Program().ByKind(s.Kind());
    return entry ? entry->xmlType : "?";
}

std::string Ids(const DimPoint& p, bool withPages) {
    if (p.nodeNumber == kNotSet) return "-";
    const std::string n = std::to_string(p.nodeNumber);
    if (IsStoredPage3(p.page3)) return n + "@" + std::to_string(p.page3);
    if (!withPages) return n;
    return n + "/" + std::to_string(p.page1) + "/" + std::to_string(p.page2);
}

const std::vector<TieTool>& TieTools() {
    static const std::vector<TieTool> tools = {
        {ShapeKind::Sline, PlaceLine},          {ShapeKind::RectShape, PlaceRectangle},
        {ShapeKind::DimPlan, PlacePlanDimension}, {ShapeKind::DimLine, PlaceDimension},
        {ShapeKind::MyText, PlaceLabel},        {ShapeKind::BmpRectFrag, PlaceFragment},
        {ShapeKind::CarFrag, PlaceVehicle},     {ShapeKind::Voronka, PlaceCrater},
    };
    return tools;
}

std::vector<ShapeKind> KindsWithoutTieTool() {
    // Plan kinds that tie to no node: an arc (of a fillet or an angle) stands on lines, a
    // curve keeps the places its clicks snapped to, a curve's length dimension follows
    // its curve.
    const std::vector<ShapeKind> untied = {ShapeKind::Arc1, ShapeKind::Spline, ShapeKind::DimSpline};
    std::vector<ShapeKind> missing;
    for (const ShapeKindEntry& e : ShapeKindTable::Program().Entries()) {
        if (!e.planReader) continue;
        const bool tool = std::any_of(TieTools().begin(), TieTools().end(), [&](const TieTool& t) { return t.kind == e.kind; });
        if (!tool && std::find(untied.begin(), untied.end(), e.kind) == untied.end()) missing.push_back(e.kind);
    }
    return missing;
}

QPointF ClientOfWorld(PlanView& view, PointD world) { return view.Port().GetMatrix().Map(QPointF(world.x, -world.y)); }

PointD Beside(PointD a, PointD b, double d) {
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    const PointD m = Along(a, b, 0.5);
    return {m.x - d * (b.y - a.y) / len, m.y + d * (b.x - a.x) / len};
}

void SaveAs(SceneProgram& program, const std::filesystem::path& file) {
    program.rig.prompts->saveChoice = file;
    program.frame.RunCommand(CmdFileSaveAs);
    ASSERT_TRUE(std::filesystem::exists(file)) << Joined(program.host.Messages());
}

void ClickRow(CMyListCtrl& list, int row) {
    QWidget* target = list.viewport();
    const QPointF at = list.visualRect(list.model()->index(row, 0)).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

void DeleteOnPlanAt(CMainFrame& frame, PointD world) {
    PlanView& view = *frame.Plans();
    frame.RunCommand(CmdDeleteObject);
    ASSERT_EQ(frame.ToolMode, ToolDelete);
    FocusPlan(frame, view);
    const QPointF at = ClientOfWorld(view, world);
    MoveOverPlan(view, at);
    view.repaint();
    ProgramRig::Settle();
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, view.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&view, &twice);
    ProgramRig::Settle();
    frame.CloseAllTools(false);
}
