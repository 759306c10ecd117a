// The line-construction window offscreen: the kind checked and the controls enabled at
// opening and on each radio click, the thickness arrows and their floor, the line type on
// a line or a rectangle under construction, typed distances (slide mode, '.' or ',',
// chaining, refusal of a text that is not a number), the typed radius, colours and help.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <optional>
#include <string>

#include "common/FakeHost.h"
#include "common/LocaleGuard.h"
#include "common/PlanScene.h"
#include "drawing/constructions/ParalLine.h"
#include "drawing/lines/RectShape.h"
#include "drawing/lines/Sline.h"
#include "drawing/ui/ParallDlg.h"
#include "model/frame/ToolFrame.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ViewPort.h"
#include "model/tools/create/NewShape.h"
#include "model/tools/edit/EditShapePlan.h"

namespace {

// Indexed by the kind of the radio button, 1 to 6; entry 0 only fills the place. Kinds 7 and 8
// have no entry, since they edit existing shapes and start no new one.
constexpr ToolCode kCodeOfKind[] = {ToolNone, ToolParallel, ToolPerpendicular, ToolStretch, ToolLine, ToolFillet, ToolRect};

// The frame as the window reaches it: the line kinds start their plan tools.
class LineFrame : public ToolFrame {
public:
    // The frame announces itself as the main frame for as long as it lives and withdraws in the
    // destructor, so no pointer to it remains after a test. A window has to be opened and used
    // within that time.
    explicit LineFrame(PlanSceneViews& views) : views_(views) { SetMainToolFrame(this); }
    ~LineFrame() override { SetMainToolFrame(nullptr); }

    FrameState& State() override { return views_; }
    void RegisterToolDialog(ToolDlg, ToolDialogKind) override {}
    QWidget* ToolDialog(ToolDlg) const override { return nullptr; }
    void EnableSidePanelButtons(bool, bool, bool, bool) override {}
    void UpdatePhotoNavButtons() override {}
    void StartOrientirToolOnLeft() override {}
    void StartOrientirToolOnRight() override {}
    void StartOrientLineToolOnLeft() override {}
    void StartOrientLineToolOnRight() override {}
    void OnViewAll() override {}
    void FocusForFragment(std::unique_ptr<Shape>) override {}

    void SwitchLineTool(int kind) override {
        ManagPlan& plan = Plan();
        // The running tool is cancelled before the mode changes, and the mode passes through
        // ToolNone, so each switch starts afresh even when the kind stays the same.
        plan.CancelTool();
        views_.SwitchToolMode(ToolNone);
        if (kind >= 1 && kind <= 6) {
            views_.SwitchToolMode(kCodeOfKind[kind]);
            plan.StartNewShape(kCodeOfKind[kind]);
        } else if (kind == 7 || kind == 8) {
            // Deleting and moving share one edit tool, so the mode is what tells them apart and
            // must be set as well.
            views_.SwitchToolMode(kind == 7 ? ToolDelete : ToolMove);
            plan.SetCurrentTool(plan.EditShapePlanTool());
        }
        // Counted for every call, whatever the kind, so a test can see that a click reached the
        // frame even if the mode did not change.
        ++switches;
    }
    void AddTypedLinePoint(PointD p) override { typedPoints.push_back(p); }
    void SetNewShapeColor(int r, int g, int b) override {
        // With no shape under construction the colour is dropped here.
        if (Shape* s = Plan().NewShapeTool()->GetShape()) s->SetColor(r, g, b);
    }

    ManagPlan& Plan() { return *views_.ownPlans[1]; }

    int switches = 0;
    std::vector<PointD> typedPoints;

private:
    PlanSceneViews& views_;
};

// A fillet tool stand-in that completes when the radius is typed.
class FilletStandIn : public TypedRadiusTarget {
public:
    // Registered for the lifetime of the object only, so the window reaches this target in the one
    // test that creates it and not in those after it.
    explicit FilletStandIn(Shape& tool) : tool_(tool) { RegisterFilletTool(this); }
    ~FilletStandIn() override { UnregisterFilletTool(this); }
    void ApplyTypedRadius() override {
        ++calls;
        // It only marks the shape as complete. Keeping it in the list, taking the undo snapshot
        // and starting the next tool are left to the caller, which is what the test checks.
        tool_.complete = true;
    }
    int calls = 0;

private:
    Shape& tool_;
};

// The order of the members matters: frame holds a reference to views and plan one into frame, so
// views is built first and destroyed last.
struct LineWindow : ::testing::Test {
    PlanSceneViews views;
    FakeHost host;
    LineFrame frame{views};
    ManagPlan& plan = frame.Plan();

    void SetUp() override {
        // The tools have to exist before Open can start a shape or Building can ask for one.
        // Finished shapes are looked for in list2 by the tests.
        plan.MakeTools(&plan.list2, &plan.list1);
        views.active = ViewSide::Plan;
    }

    // The window opened as the frame's line command opens it: the tool of the stored kind.
    std::unique_ptr<ParallDlg> Open(int kind) {
        // The kind is stored before the window is built, because the window checks the radio
        // button of the stored kind. Kinds 7 and 8 open with no tool running. The tool is started
        // directly and not through SwitchLineTool, so frame.switches is still 0 afterwards.
        views.Data().lineToolKind = kind;
        views.SwitchToolMode(ToolNone);
        if (kind >= 1 && kind <= 6) {
            views.SwitchToolMode(kCodeOfKind[kind]);
            plan.StartNewShape(kCodeOfKind[kind]);
        }
        return std::make_unique<ParallDlg>(nullptr);
    }
    Shape* Building() { return plan.NewShapeTool()->GetShape(); }
    Sline* AddLine(PointD a, PointD b) {
        auto* line = new Sline();
        line->planFlag = true;
        line->SetEnds(DimPoint::DimPointXY(a.x, a.y), DimPoint::DimPointXY(b.x, b.y));
        // The list takes the raw pointer and the test does not delete it; the returned pointer is
        // for looking only.
        plan.list2.PushBack(line);
        return line;
    }
    static void TypeDistance(ParallDlg& dlg, const char* text) {
        dlg.distanceEdit->setEnabled(true);
        dlg.distanceEdit->setText(QString::fromUtf8(text));
        // Qt ignores click() on a disabled button, and the window keeps this one off until a line
        // is picked. Enabling it by hand lets a test type a distance without a pick first.
        dlg.distanceOk->setEnabled(true);
        dlg.distanceOk->click();
    }
    static void ExpectEnds(const Shape* s, PointD a, PointD b) {
        const auto* line = dynamic_cast<const Sline*>(s);
        // An assertion in a helper ends only the helper: the test goes on, but the points of a
        // missing line are not read. The ends are compared in order, so a line running the other
        // way fails.
        ASSERT_TRUE(line);
        EXPECT_NEAR(line->points[0].x, a.x, 1e-9);
        EXPECT_NEAR(line->points[0].y, a.y, 1e-9);
        EXPECT_NEAR(line->points[1].x, b.x, 1e-9);
        EXPECT_NEAR(line->points[1].y, b.y, 1e-9);
    }
};

struct Enabled {
    bool point, lineColor, radius;
};

// The three flags cover six controls: the point flag stands for both coordinates and their button,
// the radius flag for the field and its button. The rectangle colour is expected to be on for each
// kind.
void ExpectEnabled(const ParallDlg& dlg, Enabled want) {
    EXPECT_EQ(dlg.pointOk->isEnabled(), want.point);
    EXPECT_EQ(dlg.xEdit->isEnabled(), want.point);
    EXPECT_EQ(dlg.yEdit->isEnabled(), want.point);
    EXPECT_EQ(dlg.lineColorButton->isEnabled(), want.lineColor);
    EXPECT_EQ(dlg.radiusEdit->isEnabled(), want.radius);
    EXPECT_EQ(dlg.radiusOk->isEnabled(), want.radius);
    EXPECT_TRUE(dlg.rectColorButton->isEnabled());
}

}  // namespace

TEST_F(LineWindow, OpeningChecksTheStoredKindAndEnablesItsControls) {
    // Indexed by kind, so the empty first entry is only a filler. Kind 6 opens with the radius
    // off, whereas a click on 6 in the next test turns it on: opening and clicking do not set the
    // same controls.
    const Enabled want[] = {
        {}, {false, false, false}, {false, true, false}, {false, true, false}, {true, true, false},
        {false, false, true}, {false, false, false}, {false, false, false}, {false, false, false},
    };
    for (int kind = 1; kind <= 8; ++kind) {
        SCOPED_TRACE(kind);
        auto dlg = Open(kind);
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Построение линий"));
        for (int k = 1; k <= 8; ++k) {
            EXPECT_EQ(dlg->kindButtons[k]->isChecked(), k == kind) << k;
            // The values in radio run opposite to the buttons: 0 marks the checked kind and 1 the
            // others.
            EXPECT_EQ(dlg->radio[k], k == kind ? 0 : 1) << k;
        }
        ExpectEnabled(*dlg, want[kind]);
        EXPECT_FALSE(dlg->distanceEdit->isEnabled()) << "until the parallel tool picks a line";
        EXPECT_FALSE(dlg->distanceOk->isEnabled());
        plan.CancelTool();
    }
    EXPECT_EQ(Open(4)->kindButtons[ParallDlg::kNewLine]->text(), QStringLiteral("Новая линия"));
    EXPECT_EQ(Open(1)->kindButtons[ParallDlg::kParallel]->text(), QStringLiteral("Параллельная линия или кривая"));
    plan.CancelTool();
}

TEST_F(LineWindow, ARadioClickSetsItsControlsAndSwitchesTheTool) {
    struct Case {
        int opened, clicked;
        Enabled want;
        ToolCode mode;
    };
    // Each case opens on a kind different from the one clicked, so a control that is on afterwards
    // may be left from the opening. Opened on 5 and clicked to 3, the line colour is off but the
    // radius stays on.
    const Case cases[] = {
        {4, 1, {false, true, false}, ToolParallel},
        {4, 2, {false, true, false}, ToolPerpendicular},
        {4, 3, {false, false, false}, ToolStretch},
        {1, 4, {true, true, false}, ToolLine},
        {1, 5, {false, false, true}, ToolFillet},
        {1, 6, {false, false, true}, ToolRect},
        {4, 7, {false, false, false}, ToolDelete},
        {4, 8, {false, false, false}, ToolMove},
        // The radius is left as it is by the other kinds.
        {5, 1, {false, true, true}, ToolParallel},
        {5, 3, {false, false, true}, ToolStretch},
        {5, 7, {false, false, true}, ToolDelete},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.opened) + " then " + std::to_string(c.clicked));
        auto dlg = Open(c.opened);
        dlg->kindButtons[c.clicked]->click();
        ExpectEnabled(*dlg, c.want);
        for (int k = 1; k <= 8; ++k) EXPECT_EQ(dlg->kindButtons[k]->isChecked(), k == c.clicked) << k;
        // The click has to reach two places: the stored kind, which decides what the next opening
        // checks, and the mode, which here is set by LineFrame.
        EXPECT_EQ(views.Data().lineToolKind, c.clicked);
        EXPECT_EQ(views.ToolMode, c.mode);
        plan.CancelTool();
    }
}

TEST_F(LineWindow, ClickingTheCheckedKindAgainRestartsItsTool) {
    AddLine({0, 0}, {4, 0});
    auto dlg = Open(1);
    ViewPort vp;
    vp.CreateMatrix();
    // 40 pixels a metre with the origin at (400, 400), so the world point (2, 0) is pixel (480,
    // 400). The three mouse positions have to describe the same spot; with y = 0 world and draw
    // coordinates are equal.
    vp.SetMatrix(Matrix(40, 0, 0, 40, 400, 400));
    vp.mouseWorld = PointD(2, 0);
    vp.mouseDraw = PointD(2, 0);
    vp.mouseClient = PointD(480, 400);
    // The click picks the line and moves the tool on from Pick to Place. Without that step a
    // restart would look the same as no restart.
    plan.CurrentTool()->OnClick(&vp);
    ASSERT_EQ(StepOf<ModifLine::Step>(*Building()), ModifLine::Step::Place);
    EXPECT_TRUE(dlg->distanceOk->isEnabled()) << "the pick offers the typed distance";
    // A radio button that is already checked does not change state, so Qt sends clicked but not
    // toggled. The restart therefore has to hang on the click.
    dlg->kindButtons[ParallDlg::kParallel]->click();
    EXPECT_EQ(frame.switches, 1);
    ASSERT_TRUE(dynamic_cast<ParalLine*>(Building()));
    EXPECT_EQ(StepOf<ModifLine::Step>(*Building()), ModifLine::Step::Pick) << "a fresh tool";
    EXPECT_EQ(plan.list2.Size(), 1u) << "the unplaced copy of the first pick is dropped";
    plan.CancelTool();
}

TEST_F(LineWindow, TheThicknessArrowsStopAtOneHundredth) {
    auto dlg = Open(4);
    EXPECT_DOUBLE_EQ(dlg->thickness, 0.02);
    EXPECT_EQ(dlg->thicknessEdit->text(), QStringLiteral("0.02"));
    EXPECT_TRUE(dlg->thicknessEdit->isReadOnly());
    // The first click goes from 0.02 to 0.01, the second finds the floor and changes nothing. The
    // click upwards after the loop gives 0.02 at once, so no lower value was counted behind the
    // floor.
    for (double want : {0.01, 0.01}) {
        dlg->thicknessDown->click();
        EXPECT_DOUBLE_EQ(dlg->thickness, want);
        EXPECT_DOUBLE_EQ(views.Data().lineWidth, want);
    }
    EXPECT_DOUBLE_EQ(dynamic_cast<Sline*>(Building())->penWidth, 0.01) << "the line under construction takes it";
    dlg->thicknessUp->click();
    EXPECT_DOUBLE_EQ(dlg->thickness, 0.02);
    dlg->thicknessUp->click();
    EXPECT_DOUBLE_EQ(dlg->thickness, 0.03);
    EXPECT_EQ(dlg->thicknessEdit->text(), QStringLiteral("0.03"));
    plan.CancelTool();
}

TEST_F(LineWindow, TheLineTypeDashesALineUnderConstructionAtOnce) {
    auto dlg = Open(4);
    auto* line = dynamic_cast<Sline*>(Building());
    ASSERT_TRUE(line);
    // The place in the list is not the style code: entry 1 gives style 3 and entry 2 gives style
    // 1.
    dlg->lineTypeList->setCurrentIndex(1);
    EXPECT_EQ(views.lineDashStyle, 3);
    EXPECT_EQ(line->dashType, 3) << "осевая is dash-dot";
    dlg->lineTypeList->setCurrentIndex(2);
    EXPECT_EQ(line->dashType, 1);
    plan.CancelTool();

    auto rect = Open(6);
    ASSERT_TRUE(dynamic_cast<RectShape*>(Building()));
    // The style left by the line above was 1, and the new window turns it back into entry 2, the
    // reverse of the mapping used when choosing.
    EXPECT_EQ(rect->lineTypeList->currentIndex(), 2) << "the window shows the stored line type";
    rect->lineTypeList->setCurrentIndex(1);
    EXPECT_EQ(views.lineDashStyle, 3) << "only the setting changes";
    ASSERT_TRUE(dynamic_cast<RectShape*>(Building()));
    plan.CancelTool();
}

TEST_F(LineWindow, TypedZeroSwitchesTheParallelToSlideMode) {
    auto dlg = Open(1);
    auto* tool = dynamic_cast<ParalLine*>(Building());
    ASSERT_TRUE(tool);
    // Zero is a command here and not a distance: it sets the slide flag, makes no line and keeps
    // the same tool running.
    TypeDistance(*dlg, "0");
    EXPECT_TRUE(tool->slide);
    EXPECT_EQ(Building(), tool) << "nothing else happens";
    EXPECT_EQ(plan.list2.Size(), 0u);
    plan.CancelTool();
}

TEST_F(LineWindow, TypedDistancesWithPointOrCommaChainFromTheLastLine) {
    // Under this locale the decimal sign is a comma. Both spellings are typed, so reading by the
    // locale alone would fail one of them.
    LocaleGuard comma("ru_RU.UTF-8");
    AddLine({0, 0}, {4, 0});
    auto dlg = Open(1);
    // Counted after opening, so only the snapshots taken for the typed distance make the
    // difference.
    const std::size_t snapshots = plan.SnapshotCount();
    TypeDistance(*dlg, "1,5");
    ASSERT_EQ(plan.list2.Size(), 2u);
    // No line was picked, so the distance is measured from the last one in the list. The line runs
    // along +x and the positive distance puts the new one on its left, at y = 1.5.
    ExpectEnds(plan.LastShape(), {0, 1.5}, {4, 1.5});
    EXPECT_DOUBLE_EQ(dlg->distance, 1.5);
    EXPECT_EQ(plan.SnapshotCount(), snapshots + 1) << "the typed parallel is undoable";
    ASSERT_TRUE(dynamic_cast<ParalLine*>(Building())) << "the next tool runs";
    EXPECT_TRUE(dlg->distanceOk->isEnabled()) << "distances chain";
    TypeDistance(*dlg, "1.5");
    ASSERT_EQ(plan.list2.Size(), 3u);
    // The second distance starts from the line just made and not from the first: 1.5 + 1.5 = 3.
    // Measured from the first line it would fall on the one already there.
    ExpectEnds(plan.LastShape(), {0, 3}, {4, 3});
    plan.CancelTool();
}

TEST_F(LineWindow, ATextThatIsNoNumberChangesNothing) {
    AddLine({0, 0}, {4, 0});
    auto dlg = Open(1);
    Shape* tool = Building();
    // Each text catches another loose reading: letters, nothing or a lone minus could pass for 0
    // and switch on slide mode, and "1,5,5" could be cut to 1.5 and make a line.
    for (const char* bad : {"abc", "", "1,5,5", "-"}) {
        SCOPED_TRACE(bad);
        // The messages are cleared in each round, so the one found below belongs to this text and
        // not to the round before.
        host.Clear();
        TypeDistance(*dlg, bad);
        EXPECT_EQ(host.LastMessage(), "Введите число.");
        EXPECT_EQ(plan.list2.Size(), 1u);
        EXPECT_EQ(Building(), tool);
        EXPECT_FALSE(dynamic_cast<ParalLine*>(tool)->slide) << "not read as 0";
        EXPECT_DOUBLE_EQ(dlg->distance, 0.0);
    }
    host.Clear();
    dlg->radiusEdit->setText(QStringLiteral("x"));
    // The parallel kind leaves the radius button off, and a click on it would be ignored, so it is
    // enabled by hand to reach the check of the number.
    dlg->radiusOk->setEnabled(true);
    dlg->radiusOk->click();
    EXPECT_EQ(host.LastMessage(), "Введите число.");
    EXPECT_DOUBLE_EQ(views.Data().filletValue, 1.0);
    plan.CancelTool();
}

TEST_F(LineWindow, TheTypedRadiusReachesTheFilletAndFinishesIt) {
    auto dlg = Open(5);
    EXPECT_EQ(dlg->radiusEdit->text(), QStringLiteral("1"));
    dlg->radiusEdit->setText(QStringLiteral("2,5"));
    dlg->radiusOk->click();
    EXPECT_DOUBLE_EQ(views.Data().filletValue, 2.5) << "no fillet tool: the setting only";

    // A tool under construction that the fillet's typed radius completes.
    views.SwitchToolMode(ToolLine);
    plan.StartNewShape(ToolLine);
    Shape* tool = Building();
    // The shape is given two points, since it goes into the list as a finished line once the
    // radius completes it.
    tool->points = {DimPoint::DimPointXY(0, 0), DimPoint::DimPointXY(1, 0)};
    // Created only now, so the first radius in this test met no registered target and changed the
    // setting alone. It is declared after the window and therefore withdrawn before the window
    // closes.
    FilletStandIn fillet(*tool);
    const std::size_t snapshots = plan.SnapshotCount();
    dlg->radiusEdit->setText(QStringLiteral("0.75"));
    dlg->radiusOk->click();
    EXPECT_EQ(fillet.calls, 1);
    EXPECT_DOUBLE_EQ(views.Data().filletValue, 0.75);
    EXPECT_EQ(plan.list2.Size(), 1u) << "kept as the click handler keeps it";
    EXPECT_EQ(plan.SnapshotCount(), snapshots + 1) << "with its undo snapshot";
    // The completed shape has moved to the list, so Building is asked again: what it returns now
    // is the shape of a new tool.
    EXPECT_NE(Building(), nullptr) << "the next tool of the mode runs";
    plan.CancelTool();
}

TEST_F(LineWindow, LeavingTheRadiusFieldStoresANumberOnly) {
    auto dlg = Open(5);
    dlg->radiusEdit->setText(QStringLiteral("3,25"));
    QFocusEvent out(QEvent::FocusOut);
    // The event is sent straight to the field, so the handler runs before the next line and does
    // not depend on the offscreen window having the focus.
    QApplication::sendEvent(dlg->radiusEdit, &out);
    EXPECT_DOUBLE_EQ(views.Data().filletValue, 3.25);
    dlg->radiusEdit->setText(QStringLiteral("abc"));
    QApplication::sendEvent(dlg->radiusEdit, &out);
    EXPECT_DOUBLE_EQ(views.Data().filletValue, 3.25);
    // The refused text is replaced by the stored number, written with a point although it was
    // typed with a comma.
    EXPECT_EQ(dlg->radiusEdit->text(), QStringLiteral("3.25")) << "the kept radius is shown again";
}

TEST_F(LineWindow, TheLiveDistanceIsKeptToThreeDecimals) {
    auto dlg = Open(1);
    OpenLineToolPanel()->ShowDistance(-1.23456);
    // The value is rounded, not cut: -1.23456 is -1234.56 thousandths, which goes to -1235. Number
    // and text both hold the rounded value.
    EXPECT_DOUBLE_EQ(dlg->distance, -1.235);
    EXPECT_EQ(dlg->distanceEdit->text(), QStringLiteral("-1.235"));
    EXPECT_EQ(OpenLineToolPanel(), dlg.get());
    plan.CancelTool();
    // Closing the window has to clear the pointer that the panel lookup returns, or a tool showing
    // its distance later would write to a destroyed window.
    dlg.reset();
    EXPECT_EQ(OpenLineToolPanel(), nullptr) << "a closed window is no panel";
}

TEST_F(LineWindow, ColoursGoToTheShapeUnderConstructionAndTheSettings) {
    auto dlg = Open(4);
    dlg->SetLineColor(QColor(10, 20, 30));
    EXPECT_EQ(Building()->r, 10);
    EXPECT_EQ(views.Data().lineR, 10);
    EXPECT_EQ(views.Data().lineB, 30);
    // A line is under construction, so only the setting is checked for the rectangle colour; the
    // line colour before it reaches the shape as well as the settings.
    dlg->SetRectColor(QColor(40, 50, 60));
    EXPECT_EQ(views.Data().rectG, 50);
    plan.CancelTool();
}

TEST_F(LineWindow, TheTypedPointGoesToTheFrame) {
    auto dlg = Open(4);
    // One coordinate is typed with a comma and one with a point, so each field has to accept
    // either sign by itself.
    dlg->xEdit->setText(QStringLiteral("1,25"));
    dlg->yEdit->setText(QStringLiteral("-2.5"));
    dlg->pointOk->click();
    ASSERT_EQ(frame.typedPoints.size(), 1u);
    EXPECT_DOUBLE_EQ(frame.typedPoints[0].x, 1.25);
    EXPECT_DOUBLE_EQ(frame.typedPoints[0].y, -2.5);
    // The x field still holds a good number. The point is sent only if both can be read, so the
    // count stays at one.
    dlg->yEdit->setText(QStringLiteral("y"));
    host.Clear();
    dlg->pointOk->click();
    EXPECT_EQ(frame.typedPoints.size(), 1u) << "a bad coordinate sends nothing";
    EXPECT_EQ(host.LastMessage(), "Введите число.");
    plan.CancelTool();
}

TEST_F(LineWindow, F1OpensTheLineHelp) {
    auto dlg = Open(4);
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // The key goes to the window itself and not to a field, and exactly one help call is expected
    // for it.
    QApplication::sendEvent(dlg.get(), &f1);
    const auto help = host.CallsOf(FakeHost::CallKind::ShowHelp);
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(help[0].text, "::/LineCreate.htm");
    plan.CancelTool();
}

TEST_F(LineWindow, EveryNumberFieldTakesLettersAsTyped) {
    // The fields refuse no keystroke: what does not make a number is told at "OK", never
    // dropped silently over the number the field held.
    auto dlg = Open(4);
    for (QLineEdit* field : {dlg->xEdit, dlg->yEdit, dlg->distanceEdit, dlg->radiusEdit}) {
        // Some of these fields are off for kind 4 and would not take keys, so each is enabled
        // first. The selected 0 is replaced by the first letter: "0" left over would mean that the
        // keys were refused, "0abc" that the selection was lost.
        field->setEnabled(true);
        field->setText(QStringLiteral("0"));
        field->setFocus();
        field->selectAll();
        for (const char c : std::string("abc")) {
            // The key code is 0 and the letter travels only as the text of the event, which is
            // what QLineEdit inserts. A validator for numbers would stop it at this point.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(c)));
            QApplication::sendEvent(field, &press);
        }
        EXPECT_EQ(field->text(), QStringLiteral("abc"));
    }
    plan.CancelTool();
}
