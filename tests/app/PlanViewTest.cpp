// The plan view on the frame's real parts: its painting (read-out, plan name), fit, wheel,
// clicks, fragment timing, the routing of photograph nodes to the plans, and the project
// commands' save and open through the frame.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QWheelEvent>
#include <cmath>

#include "ShellFakes.h"
#include "app/frame/CommandTable.h"
#include "app/frame/FrameProject.h"
#include "app/frame/MainFrame.h"
#include "app/views/PlanView.h"
#include "common/FakeHost.h"
#include "common/LocaleGuard.h"
#include "common/MeasuringTriangle.h"
#include "common/PictureFixtures.h"
#include "common/TempFolder.h"
#include "common/TestPictures.h"
#include "model/manag/ManagPlan.h"
#include "model/manag/ManagPlanSum.h"
#include "model/nodes/MapNode.h"
#include "model/nodes/Orientir.h"
#include "model/nodes/TsNode.h"
#include "model/picture/BmpRect.h"
#include "platform/graphics/Graphics.h"

namespace {

// ExcludedWidth() has to report this same number, and the pixel scans of the read-out take their
// left edge from it.
constexpr int kPaletteWidth = 40;

// Panels with only the palette, so the plan view has a width to keep clear.
class PalettePanels final : public ToolPanels {
public:
    // Every panel but ButtDlg2 is answered with null, so the frame has to manage without them. The
    // palette is made a child of the widget passed in, and Qt deletes it together with that
    // parent.
    QWidget* CreatePanel(PanelId id, QWidget* frame) override {
        if (id != PanelId::ButtDlg2) return nullptr;
        auto* palette = new QWidget(frame);
        palette->resize(kPaletteWidth, 200);
        return palette;
    }
    bool AnyPaletteGroup() const override { return false; }
    void ResetFlyOuts(bool) override {}
    void ResetGroups() override {}
    void ReleaseAll() override {}
    void FragmentButton() override {}
    void CraterButton() override {}
    void EnableSideButtons(bool, bool, bool, bool) override {}
};

// A main frame on the program's own parts, with recording prompts and the fake host.
struct RealFrame {
    FakeHost host;
    ShellLog log;
    // Not owned: it points at the prompts held by the frame, so it may be used only while the
    // frame lives. Tests set their file choices and answers through it.
    FakePrompts* prompts = nullptr;
    std::unique_ptr<CMainFrame> frame;

    // The window is shown and sized before the views and panels are made, and events are processed
    // after each stage, so pending layout work is done when a test starts to measure. With
    // `palette` false the panels from ProgramFrameParts are left as they are.
    explicit RealFrame(bool palette = true) {
        FrameParts parts = ProgramFrameParts(ZKV_DATA_DIR);
        auto p = std::make_unique<FakePrompts>(log);
        // Moving the unique_ptr into the parts does not move the object, so this address stays
        // good afterwards.
        prompts = p.get();
        parts.prompts = std::move(p);
        if (palette) parts.panels = std::make_unique<PalettePanels>();
        frame = std::make_unique<CMainFrame>(std::move(parts));
        frame->show();
        // The menu bar's height is added so that it does not eat into the 900 pixels meant for the
        // area below it.
        frame->resize(1200, 900 + frame->menuBar()->height());
        QApplication::processEvents();
        frame->ShowAllViews();
        frame->CreateToolPanels();
        QApplication::processEvents();
    }
    // The frame goes first, while the log given to its prompts and the fake host still exist.
    ~RealFrame() { frame.reset(); }

    PlanView& Plan() { return *frame->Plans(); }

    // The plan view becomes the active view and takes the focus.
    void FocusPlan() {
        frame->SetActiveView(&Plan());
        // The event is sent by hand, so the view gets its focus handling even when the window
        // system gives the test window no real focus.
        QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
        QApplication::sendEvent(&Plan(), &in);
    }

    // Paints the view's content straight into an image of the same size, so image pixels are view
    // pixels and no paint event has to arrive first.
    QImage Render() {
        QImage image(Plan().size(), QImage::Format_ARGB32_Premultiplied);
        Graphics g(image);
        Plan().DrawContent(g);
        return image;
    }
};

// The highlight colour over white, text or frame, antialiased edges included.
bool IsAnyInk(QRgb c) { return qGreen(c) < 200 && qRed(c) > 150; }
// Its opaque core, as text is drawn (the frame is translucent, so lighter).
bool IsTextInk(QRgb c) { return qRed(c) > 200 && qGreen(c) < 40 && qBlue(c) > 90 && qBlue(c) < 170; }

// The horizontal scale stands for the zoom; this holds as long as the matrix has no rotation. It
// is 1 on a view that was neither fitted nor zoomed.
double Scale(PlanView& view) { return view.Port().GetMatrix().M11(); }

// `delta` goes in as the vertical angle delta, where 120 is one notch of an ordinary wheel; the
// pixel delta is left null. The cursor position is the same for all events, so only the delta
// differs between them.
void SendWheel(QWidget& w, int delta) {
    QWheelEvent e(QPointF(50, 50), w.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&w, &e);
}

// Only the press is sent, with no release after it, so whatever a test sees was done by the press
// alone.
void SendPress(QWidget& w, QPointF at) {
    QMouseEvent e(QEvent::MouseButtonPress, at, w.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

// A drawing shape with two fixed corner points, so the plan has bounds to fit that do not
// depend on the zoom (node labels do).
class Corners final : public Shape {
public:
    Corners(PointD a, PointD b) : a_(a), b_(b) {}
    std::vector<PointD> GetPoints() const override { return {a_, b_}; }

private:
    PointD a_, b_;
};

// A camera station on a plan.
void PutStation(ManagPlan& plan, double x, double y) {
    auto station = std::make_unique<TsNode>();
    station->SetXYZ(x, y, 0);
    // release() gives up the station here because the list keeps the raw pointer from now on.
    plan.list1.Append(station.release());
}

}  // namespace

TEST(PlanViewPaint, ReadoutHasTwoLinesJustRightOfThePalette) {
    RealFrame rig;
    rig.FocusPlan();
    ASSERT_TRUE(rig.Plan().HasFocusFlag());
    EXPECT_EQ(rig.Plan().ExcludedWidth(), kPaletteWidth);
    // Both lines begin with a space, and the coordinates are zero because no mouse move has been
    // sent yet.
    EXPECT_EQ(rig.Plan().ReadoutText().toStdString(), " X 0.00\n Y 0.00");

    const QImage image = rig.Render();
    // Inside the frame: right of its left side at w2 + 1 and below its top line.
    std::vector<bool> inkRows;
    // Starting at the image width makes a picture without any ink fail the check on the left edge
    // below, instead of passing it by accident.
    int leftmost = image.width();
    for (int y = 3; y < 45; ++y) {
        bool any = false;
        for (int x = kPaletteWidth + 3; x < kPaletteWidth + 120; ++x) {
            if (!IsAnyInk(image.pixel(x, y))) continue;
            any = true;
            leftmost = std::min(leftmost, x);
        }
        // One entry for each scanned row, top to bottom, so neighbours in the vector are
        // neighbours on the screen.
        inkRows.push_back(any);
    }
    // A run starts at an inked row whose predecessor has no ink. Rows blank, ink, ink, blank, ink
    // give two runs, one for each text line; lines that touched would merge into one.
    int runs = 0;
    for (std::size_t i = 0; i < inkRows.size(); ++i)
        if (inkRows[i] && (i == 0 || !inkRows[i - 1])) ++runs;
    EXPECT_EQ(runs, 2) << "one run of ink rows per line";
    EXPECT_LT(leftmost, kPaletteWidth + 8) << "the read-out starts just right of the palette";
    // The stricter colour is used over the palette: opaque text fails the test here, while the
    // lighter translucent frame would not.
    for (int y = 3; y < 45; ++y)
        for (int x = 0; x < kPaletteWidth; ++x) ASSERT_FALSE(IsTextInk(image.pixel(x, y))) << x << "," << y;

    // Without the focus there is neither frame nor read-out.
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QApplication::sendEvent(&rig.Plan(), &out);
    const QImage plain = rig.Render();
    // The scan now starts at row 0 and covers the full width with the looser colour, so that a
    // remaining top line of the frame is caught as well as text.
    for (int y = 0; y < 45; ++y)
        for (int x = 0; x < plain.width(); ++x) ASSERT_FALSE(IsAnyInk(plain.pixel(x, y))) << x << "," << y;
}

TEST(PlanViewPaint, PlanNameSitsRightAlignedByItsInk) {
    RealFrame rig;
    // Gives the last inked column in the top 20 rows, or -1 when there is none. The test never
    // gives the plan the focus: the frame and read-out use the same colour and would be taken for
    // the name.
    auto rightmostInk = [&] {
        const QImage image = rig.Render();
        int right = -1;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < image.width(); ++x)
                if (IsAnyInk(image.pixel(x, y))) right = std::max(right, x);
        return right;
    };
    EXPECT_EQ(rightmostInk(), -1) << "one measuring object: no name";

    // With more than one measuring object the view starts to show a name, at first that of plan 1.
    rig.frame->Data().iMultiOrient = 2;
    EXPECT_EQ(rig.Plan().PlanNameText().toStdString(), "Мерн.объект №1");
    // Plan 0 is the general plan. Its name ends in a space, which makes it the case that tells
    // alignment by ink from alignment by the whole text.
    rig.Plan().SelectPlan(0);
    EXPECT_EQ(rig.Plan().PlanNameText().toStdString(), "Общий план ");
    const int width = rig.Plan().width();
    const int right = rightmostInk();
    ASSERT_GE(right, 0);
    // The trailing space is not measured: the ink ends at the edge less the text padding.
    EXPECT_LE(width - 1 - right, 3);
}

TEST(PlanViewFit, FirstPaintFitsOnceAndLaterResizesRefit) {
    ProjectPlans plans;
    PlanView plan(plans);
    plan.resize(600, 400);
    plan.show();
    QApplication::processEvents();
    plan.ShownPlan()->list2.Append(new Corners({0, 0}, {1000, 500}));
    // What fitting the plan into the view as it is now gives.
    auto fitted = [&plan] {
        // The expected matrix is worked out on a separate view port from the view's present size.
        // It has to be called again after each resize, since an earlier result belongs to the old
        // width.
        ViewPort vp;
        vp.CreateMatrix();
        vp.clientWidth = plan.width();
        vp.clientHeight = plan.height();
        vp.FitRect(plan.ShownPlan()->EstimateBounds(nullptr), plan.ExcludedWidth());
        return vp.GetMatrix().ToQTransform();
    };
    auto matrix = [&plan] { return plan.Port().GetMatrix().ToQTransform(); };

    plan.repaint();
    plan.resize(580, 400);
    QApplication::processEvents();
    // This is the unfitted state: scale 1 and the origin moved down by the view height of 400, so
    // world zero lies on the bottom edge.
    EXPECT_EQ(matrix(), QTransform(1, 0, 0, 1, 0, 400)) << "a resize before the first armed paint does not fit";

    // Arming only asks for a fit; the next paint carries it out and clears the request, which is
    // why FitArmed() is false again while FitDone() stays true.
    plan.ArmFit();
    plan.repaint();
    EXPECT_TRUE(plan.FitDone());
    EXPECT_FALSE(plan.FitArmed());
    EXPECT_EQ(matrix(), fitted());
    // The drawing is 1000 wide and the view 580, so a fit that shows all of it needs a scale of at
    // most 0.58.
    EXPECT_LT(matrix().m11(), 1.0);

    const QTransform before = matrix();
    plan.resize(300, 400);
    QApplication::processEvents();
    EXPECT_EQ(matrix(), fitted()) << "after the first fit every resize refits";
    // Guards the check above: had the fit come out the same at both widths, a view that ignored
    // the resize would have passed.
    EXPECT_NE(matrix(), before);
}

TEST(PlanViewWheel, OneStepPerNotchAndZeroIgnored) {
    struct Case {
        std::vector<int> deltas;
        int steps;
    };
    // Small deltas add up until they reach 120, so four of 30 make one step and a single 60 makes
    // none. A change of direction drops what was collected: 60, -60, -60 restarts at -60 and
    // reaches -120, one step back, where a plain sum would end at -60 with no step. Zeros neither
    // add nor reset.
    const Case cases[] = {
        {{120}, 1}, {{-120}, -1}, {{0}, 0}, {{0, 0, 120}, 1}, {{30, 30, 30, 30}, 1},
        {{60}, 0}, {{240}, 2}, {{60, -60, -60}, -1}, {{60, -120}, -1},
    };
    for (const Case& c : cases) {
        // A fresh view for each case, so no part of a notch is carried over from the case before.
        ProjectPlans plans;
        PlanView plan(plans);
        plan.resize(400, 300);
        plan.show();
        QApplication::processEvents();
        for (int d : c.deltas) SendWheel(plan, d);
        // Each step multiplies the scale by kZoomStep, so two steps give its square, one step back
        // its inverse and no step leaves 1.
        EXPECT_NEAR(Scale(plan), std::pow(ViewPort::kZoomStep, c.steps), 1e-9)
            << c.deltas.size() << " deltas, first " << c.deltas.front();
    }
}

TEST(PlanViewClicks, NodeToolsAreRefusedOnThePlan) {
    RealFrame rig;
    for (ToolCode mode : {ToolStereoNode, ToolMonoNode}) {
        // Without this the second tool could pass on the message left by the first.
        rig.host.Clear();
        rig.frame->SwitchToolMode(mode);
        SendPress(rig.Plan(), {100, 100});
        EXPECT_EQ(rig.host.LastMessage(), "Сит.точка не может быть установленна на План.");
        EXPECT_TRUE(rig.Plan().ShownPlan()->list1.Empty());
    }
}

TEST(PlanViewClicks, FragmentClickWaitsOneSecondAfterTheFocus) {
    RealFrame rig;
    PlanView& plan = rig.Plan();
    auto now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    // The lambda holds `now` by reference, so adding to it below moves the view's clock and the
    // test never really waits.
    plan.SetClock([&now] { return now; });
    rig.frame->SwitchToolMode(ToolFragment);
    QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
    QApplication::sendEvent(&plan, &in);
    // Getting the focus closes the view to fragment clicks until a press comes late enough.
    EXPECT_FALSE(plan.ClicksAccepted());

    now += std::chrono::milliseconds(500);
    SendPress(plan, {100, 100});
    EXPECT_FALSE(plan.ClicksAccepted()) << "half a second after the focus the click is refused";
    // This press comes 1200 ms after the focus but only 700 ms after the refused one, so its
    // acceptance shows that a refused press does not start the wait again.
    now += std::chrono::milliseconds(700);
    SendPress(plan, {100, 100});
    EXPECT_TRUE(plan.ClicksAccepted()) << "1.2 s after the focus the press itself is accepted";
}

TEST(TextToDouble, ReadsTheNumberPrefixInTheCLocale) {
    // Reading stops at the first character that cannot continue the number. An exponent without
    // digits is dropped whole, so "2e" is 2 and "1e+" is 1; text with no number at its start gives
    // 0. The comma ends "1,5" after the 1 although it is the decimal sign in Russian.
    const std::pair<const char*, double> cases[] = {
        {"  7abc", 7.0}, {"1,5", 1.0}, {"2e", 2.0}, {"", 0.0}, {"-0.25", -0.25}, {"abc", 0.0}, {"1e+", 1.0},
    };
    // Both the C runtime and Qt are switched to Russian, because either one could decide how a
    // number is read.
    LocaleGuard russian("ru_RU.UTF-8");
    QLocale::setDefault(QLocale(QLocale::Russian));
    for (const auto& [text, value] : cases) EXPECT_EQ(TextToDouble(QString::fromUtf8(text)), value) << '"' << text << '"';
    // Qt's default locale belongs to the whole process, so it is put back to C for the tests that
    // run later.
    QLocale::setDefault(QLocale::c());
}

// --- routing ---

namespace {

// A stereo pair marked on the two managers the views show, both of measuring object 2.
std::pair<MapNode*, MapNode*> MarkPair(Manag& left, Manag& right, int number) {
    // Each mark is given the list of the opposite photograph together with its own side, 1 for
    // left and 2 for right. The returned pointers do not own the marks: the two lists do, so they
    // are good only while the managers keep them.
    auto a = std::make_unique<MapNode>();
    a->SetNumberInPhoto(number, &right.list1, 1);
    auto b = std::make_unique<MapNode>();
    b->SetNumberInPhoto(number, &left.list1, 2);
    std::pair<MapNode*, MapNode*> marks{a.get(), b.get()};
    left.list1.Append(a.release());
    right.list1.Append(b.release());
    return marks;
}

}  // namespace

TEST(PlanRouting, PairOfAnotherObjectGoesToItsOwnPlanWhicheverIsShown) {
    RealFrame rig;
    CMainFrame& frame = *rig.frame;
    Manag& left = *frame.Photos().LeftManag();
    Manag& right = *frame.Photos().RightManag();
    left.orientNumber = right.orientNumber = 2;
    auto [a, b] = MarkPair(left, right, 1);
    PlanView& plans = rig.Plan();

    // Plan 1 and then the general plan are on show, neither of them the pair's own plan 2. The
    // second round can add the same marks again because the first one ends by deleting their node.
    for (int shown : {1, 0}) {
        plans.SelectPlan(shown);
        FrameState& state = Frame();
        state.AddNodeOfPhoto(&left, 1, 1, 2, a, b, Point3(3, 4, 5));
        ManagPlan& own = *frame.PlanDocument().Plan(2);
        ASSERT_TRUE(state.HasNodeOfPhoto(&left, a)) << "shown " << shown;
        // The plan node is looked up by its photograph mark within one plan, so the same mark must
        // be found on plan 2 and missed on plan 1.
        EXPECT_NE(state.FindPlanNode(2, a), nullptr);
        EXPECT_EQ(state.FindPlanNode(1, a), nullptr);
        EXPECT_TRUE(frame.PlanDocument().Plan(1)->list1.Empty());
        EXPECT_TRUE(frame.PlanDocument().Plan(0)->list1.Empty());
        EXPECT_EQ(own.CountMapNodes(), 1);

        // Deleting goes to the same plan, not to the one on show.
        state.DeletePlanNode(a);
        // The count is read from plan 2 itself, as it is not the plan on show in either round.
        EXPECT_EQ(own.CountMapNodes(), 0);
        EXPECT_FALSE(state.HasNodeOfPhoto(&left, a));
    }
}

// The plans are the frame's, not the view's: a frame without a plan view keeps the nodes
// and stations the photographs send, on the plan of their measuring object.
TEST(PlanRouting, AFrameWithoutAPlanViewKeepsItsPlans) {
    ShellLog log;
    FrameParts parts;
    parts.prompts = std::make_unique<FakePrompts>(log);
    CMainFrame frame(std::move(parts));
    // The precondition of the whole test: the parts were left without views, so no plan view can
    // be doing the work.
    ASSERT_EQ(frame.Plans(), nullptr);
    Manag& left = *frame.Photos().LeftManag();
    Manag& right = *frame.Photos().RightManag();
    left.orientNumber = right.orientNumber = 2;
    auto [a, b] = MarkPair(left, right, 1);

    // The calls go through the frame's own FrameState side, which needs no plan view to find the
    // plan.
    FrameState& state = frame;
    state.AddNodeOfPhoto(&left, 1, 1, 2, a, b, Point3(3, 4, 5));
    ManagPlan& own = *frame.PlanDocument().Plan(2);
    EXPECT_EQ(own.CountMapNodes(), 1);
    EXPECT_EQ(state.PlanOf(2), &own);
    EXPECT_TRUE(state.HasNodeOfPhoto(&left, a));
    EXPECT_NE(state.FindPlanNode(2, a), nullptr);
    EXPECT_EQ(frame.PlanDocument().Plan(1)->CountMapNodes(), 0);

    state.DeletePlanNode(a);
    EXPECT_EQ(own.CountMapNodes(), 0);
    EXPECT_FALSE(state.HasNodeOfPhoto(&left, a));
}

TEST(PlanRouting, GeneralPlanShowsANodeAddedToAPlacedPlan) {
    RealFrame rig;
    CMainFrame& frame = *rig.frame;
    Manag& left = *frame.Photos().LeftManag();
    Manag& right = *frame.Photos().RightManag();
    left.orientNumber = right.orientNumber = 2;
    PlanView& plans = rig.Plan();
    // Plan 2 must be placed on the general plan before it has any nodes, so the node counted later
    // can only have come through an update of the copy.
    frame.PlanDocument().AddSubPlanToGeneral({0, 0}, 2);
    // The two ends of the turn become the copy's rotPoint (10, 10) and endPoint (20, 10), which
    // are compared again after the rebuild.
    plans.GeneralPlanBeginRotate({10, 10});
    plans.GeneralPlanEndRotate({20, 10});
    plans.SelectPlan(0);
    auto nodesOf = [](const ShapeList& list) {
        int n = 0;
        // A station also counts as a MapNode by kind, so it is excluded explicitly. The condition
        // adds 1 when true and 0 when false.
        for (Shape* s : list) n += s->IsA(ShapeKinds::MapNode) && !s->IsA(ShapeKinds::TsNode);
        return n;
    };
    // PlanPointList() follows the plan on show, so this counts the general plan only because plan
    // 0 was selected above.
    auto nodesOnGeneral = [&] { return nodesOf(*Frame().PlanPointList()); };
    EXPECT_EQ(nodesOnGeneral(), 0);

    // The tool is switched on before the node is added, since the point is that rebuilding the
    // general plan must not turn it off.
    frame.SwitchToolMode(ToolStereoNode);
    auto [a, b] = MarkPair(left, right, 1);
    Frame().AddNodeOfPhoto(&left, 1, 1, 2, a, b, Point3(3, 4, 5));
    EXPECT_EQ(nodesOf(frame.PlanDocument().Plan(2)->list1), 1);
    EXPECT_EQ(nodesOnGeneral(), 1) << "the copy on the general plan is rebuilt";
    EXPECT_EQ(frame.ToolMode, ToolStereoNode) << "the node tool stays on";
    // The copy is looked up after the node was added, because the rebuild may have replaced an
    // earlier one. It is found by its source plan, not by a number.
    const ManagPlan& copy = *frame.PlanDocument().General().FindSubPlan(frame.PlanDocument().Plan(2))->copy;
    EXPECT_EQ(copy.rotPoint, PointD(10, 10)) << "the copy stands where it was placed";
    EXPECT_EQ(copy.endPoint, PointD(20, 10));

    // Deleting updates the general plan too, otherwise the copy would keep showing a node its
    // source no longer has.
    Frame().DeletePlanNode(a);
    EXPECT_EQ(nodesOf(frame.PlanDocument().Plan(2)->list1), 0);
    EXPECT_EQ(nodesOnGeneral(), 0);
}

TEST(PlanRouting, StationsAndListsFollowThePlans) {
    RealFrame rig;
    CMainFrame& frame = *rig.frame;
    Manag& left = *frame.Photos().LeftManag();
    left.orientNumber = 3;
    left.solution.camera = Point3(1, 2, 3);
    Frame().UpdateStationOfPhoto(&left);
    // The station is found by its photograph's point list, which serves as the key, and it lands
    // on plan 3 while plan 1 is left without it.
    EXPECT_NE(rig.frame->PlanDocument().Plan(3)->FindCameraPoint(&left.list1), nullptr);
    EXPECT_EQ(rig.frame->PlanDocument().Plan(1)->FindCameraPoint(&left.list1), nullptr);

    rig.Plan().SelectPlan(3);
    // These three follow the plan on show, so they are compared after the switch to plan 3;
    // PlanOf() takes the number itself.
    EXPECT_EQ(Frame().ViewManag(ViewSide::Plan), rig.frame->PlanDocument().Plan(3));
    EXPECT_EQ(Frame().PlanPointList(), &rig.frame->PlanDocument().Plan(3)->list1);
    EXPECT_EQ(Frame().PlanDrawingList(), &rig.frame->PlanDocument().Plan(3)->list2);
    EXPECT_EQ(Frame().PlanOf(3), rig.frame->PlanDocument().Plan(3));
    // A number without a plan gives null, so callers have to check the result.
    EXPECT_EQ(Frame().PlanOf(7), nullptr);
}

// --- save and open through the frame's commands ---

namespace {

struct PhotoState {
    std::string key;
    // Both stay 0 when the picture is not loaded.
    double width = 0, height = 0;
    std::vector<PointD> triangle;
    int orientNumber = 0;
};

std::vector<PhotoState> Snapshot(CMainFrame& frame) {
    std::vector<PhotoState> out;
    for (const auto& m : frame.Photos().photos) {
        PhotoState s;
        s.key = m->picture->GetPictureKey();
        if (m->picture->IsLoaded()) {
            s.width = m->picture->GetBitmap().width();
            s.height = m->picture->GetBitmap().height();
        }
        // A photograph without a marked triangle keeps an empty list here.
        if (Shape* o = m->FindOrientir()) s.triangle = o->GetPoints();
        s.orientNumber = m->orientNumber;
        out.push_back(s);
    }
    // An open sorts the photographs by their camera stations: compare them by picture.
    std::sort(out.begin(), out.end(), [](const PhotoState& a, const PhotoState& b) { return a.key < b.key; });
    return out;
}

}  // namespace

TEST(FrameProjectCommands, SavedProjectReopensInAFreshFrame) {
    TempFolder dir("frame-save");
    const auto jpeg1 = dir / "left.jpg", jpeg2 = dir / "right.jpg";
    // The two pictures have swapped sides, 64 by 48 and 48 by 64, so mixing them up would show in
    // the compared sizes.
    ASSERT_TRUE(SavePicture(GradientBitmap(64, 48), jpeg1, "JPEG"));
    ASSERT_TRUE(SavePicture(GradientBitmap(48, 64), jpeg2, "JPEG"));
    const auto project = dir / "scene.zkv";

    std::vector<PhotoState> before;
    {
        // The first frame is destroyed at the end of this block, so what the second one shows can
        // have come only from the files on disk.
        RealFrame rig;
        CMainFrame& frame = *rig.frame;
        Manag& left = *frame.Photos().LeftManag();
        Manag& right = *frame.Photos().RightManag();
        ASSERT_TRUE(left.picture->LoadPhotoBitmap(jpeg1.string()));
        ASSERT_TRUE(right.picture->LoadPhotoBitmap(jpeg2.string()));
        MarkTriangle(left, {{10, 10}, {50, 12}, {30, 40}});
        MarkTriangle(right, {{8, 20}, {40, 22}, {20, 50}});
        frame.Data().notes = "заметки";
        frame.Data().iZnak = 3;
        ASSERT_TRUE(frame.Project().HasPhotos());
        // Taken before the save, so a save that altered the photographs would also show as a
        // difference after reopening.
        before = Snapshot(frame);

        rig.prompts->saveChoice = project;
        frame.RunCommand(CmdFileSave);
        ASSERT_TRUE(std::filesystem::exists(project)) << rig.host.LastMessage();
        EXPECT_EQ(frame.Caption().toStdString(), "scene.zkv");
        EXPECT_EQ(frame.Project().FilePath(), project);
        // A successful save clears the modified mark.
        EXPECT_FALSE(frame.bModified);
    }

    RealFrame rig;
    CMainFrame& frame = *rig.frame;
    rig.prompts->openChoice = project;
    frame.RunCommand(CmdFileOpen);
    EXPECT_EQ(frame.Caption().toStdString(), "scene.zkv");
    EXPECT_EQ(frame.Project().FilePath(), project);
    EXPECT_EQ(frame.Data().notes, "заметки");
    EXPECT_EQ(frame.Data().iZnak, 3);
    const std::vector<PhotoState> after = Snapshot(frame);
    // The sizes must agree before the loop, which uses one index for both lists; the triangle size
    // is asserted below for the same reason.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].key, before[i].key);
        EXPECT_EQ(after[i].width, before[i].width);
        EXPECT_EQ(after[i].height, before[i].height);
        EXPECT_EQ(after[i].orientNumber, before[i].orientNumber);
        ASSERT_EQ(after[i].triangle.size(), 3u);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(after[i].triangle[k].x, before[i].triangle[k].x, 1e-6);
            EXPECT_NEAR(after[i].triangle[k].y, before[i].triangle[k].y, 1e-6);
        }
    }
}

TEST(FrameProjectCommands, NewEmptiesTheFrameModel) {
    RealFrame rig;
    CMainFrame& frame = *rig.frame;
    Manag& left = *frame.Photos().LeftManag();
    TempFolder dir("frame-new");
    ASSERT_TRUE(SavePicture(GradientBitmap(32, 32), dir / "a.jpg", "JPEG"));
    ASSERT_TRUE(left.picture->LoadPhotoBitmap((dir / "a.jpg").string()));
    // The photograph, station, shown plan and file path are all given values other than those
    // expected after the command, as a fresh frame would otherwise pass the checks.
    PutStation(*rig.frame->PlanDocument().Plan(2), 1, 1);
    rig.Plan().SelectPlan(2);
    frame.bPhotosAfterNew = false;
    rig.prompts->answers = {MsgAnswer::No};
    frame.bModified = true;
    frame.Project().SetFilePath(dir / "x.zkv");
    frame.RunCommand(CmdFileNew);
    EXPECT_FALSE(frame.Project().HasPhotos());
    // The two photograph managers remain, but without pictures, so the count is 2 although
    // HasPhotos() is false.
    EXPECT_EQ(frame.Photos().Count(), 2u);
    EXPECT_TRUE(rig.frame->PlanDocument().Plan(2)->list1.Empty());
    // The view returns from plan 2 to plan 1.
    EXPECT_EQ(rig.Plan().ShownPlanNumber(), 1);
    EXPECT_TRUE(frame.Project().FilePath().empty());
}
