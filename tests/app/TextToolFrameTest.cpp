// The text tool through the real main window: the dialog opens with the command, Cancel
// leaves nothing behind (the panels' text buttons released too), a label's settings alone
// may be changed in its dialog, and a two-line Cyrillic label with a leader on a plan node
// is written, saved, reopened and drawn in the same box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

#include "ProgramRig.h"
#include "TextAnswers.h"
#include "SceneShots.h"
#include "app/frame/CommandTable.h"
#include "app/panels/ButtDlg2.h"
#include "app/panels/PanelButton.h"
#include "app/panels/TogglePanel.h"
#include "app/views/PlanView.h"
#include "common/FakeHost.h"
#include "common/ModalWatch.h"
#include "common/PlanViewPoints.h"
#include "common/TempFolder.h"
#include "drawing/text/MyText.h"
#include "drawing/ui/TextInsDlg.h"
#include "model/manag/ManagPlan.h"
#include "model/nodes/MapNode.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ViewPort.h"
#include "model/tools/create/NewShape.h"
#include "platform/graphics/Graphics.h"

namespace {

void Settle() { ProgramRig::Settle(); }

PlanView& FocusPlan(CMainFrame& frame) {
    PlanView& plan = *frame.Plans();
    frame.SetActiveView(&plan);
    plan.setFocus(Qt::MouseFocusReason);
    Settle();
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(&plan, &in);
    return plan;
}

MyText* OnlyLabel(Manag& plan) {
    MyText* found = nullptr;
    int count = 0;
    for (Shape* s : plan.list2)
        if (auto* t = dynamic_cast<MyText*>(s)) {
            found = t;
            ++count;
        }
    return count == 1 ? found : nullptr;
}

// The label alone, drawn under a fixed view of its own.
QImage Render(MyText& label) {
    QImage image(400, 300, QImage::Format_ARGB32);
    image.fill(Qt::white);
    ViewPort vp;
    vp.CreateMatrix();
    const PointD a(label.anchorPoint.x, label.anchorPoint.y);
    vp.SetMatrix(Matrix(40, 0, 0, 40, 200 - 40 * a.x, 150 + 40 * a.y));
    Graphics g(image);
    label.Draw(&g, &vp);
    return image;
}

// The main keyboard's plus and minus keys (native scan codes of '=' and '-').
void SendKey(QWidget* to, int key, quint32 scan) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, scan, 0, 0);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, scan, 0, 0);
    QApplication::sendEvent(to, &release);
}

// Pixels that are not white.
int Inked(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) ++n;
    return n;
}

// With the move tool, a click on the label opens its dialog, answered OK with `text`: the
// label then follows the cursor until it is placed.
void StartMovingLabel(CMainFrame& frame, PlanView& view, MyText& label, const QString& text) {
    frame.RunCommand(CmdMoveObject);
    ASSERT_EQ(frame.ToolMode, ToolMove);
    auto edit = AnswerText(text, false);
    FocusPlan(frame);  // the dialogs took the focus
    const auto c = label.Corners();
    ClickPlan(view, PointD((c[0].x + c[3].x) / 2, -(c[0].y + c[3].y) / 2));
    ASSERT_TRUE(edit->Fired());
    ASSERT_EQ(MovingText(), &label);
}

}  // namespace

TEST(TextToolInFrame, CancelInTheFirstDialogLeavesNoLabelAndNoTool) {
    TempFolder folder("zkv-text-cancel");
    HomeFolder home(folder.Path());
    ProgramRig rig;
    CMainFrame& frame = *rig.frame;
    FocusPlan(frame);
    auto watch = AnswerText("", false, false);
    frame.RunCommand(CmdText);
    EXPECT_TRUE(watch->Fired());
    EXPECT_EQ(frame.ToolMode, ToolNone);
    ManagPlan* plan = frame.Plans()->ShownPlan();
    EXPECT_EQ(plan->NewShapeTool()->GetShape(), nullptr);
    EXPECT_TRUE(plan->list2.Empty());
}

TEST(TextToolInFrame, ALabelWithALeaderOnANodeComesBackInTheSameBox) {
    SceneFolder setup("zkv-text-e2e");
    auto& [folder, home, scene, host] = setup;
    const std::filesystem::path projectFile = folder / "texts.zkv";
    const QString text = QString::fromUtf8("Тормозной след\nдлина <12 м> & ширина");
    QImage drawn;
    std::array<PointD, 4> box{};
    PointD nodeAt;

    {
        ProgramRig rig;
        CMainFrame& frame = *rig.frame;
        ASSERT_NO_FATAL_FAILURE(LoadScenePhotos(rig, scene, host));
        ASSERT_NO_FATAL_FAILURE(MarkSceneTriangle(rig, scene, host));
        ASSERT_NO_FATAL_FAILURE(MarkSceneNodes(rig, scene, {scene.points.front()}));
        ManagPlan* plan = frame.Plans()->ShownPlan();
        MapNode* node = nullptr;
        for (Shape* s : plan->list1)
            if (auto* n = dynamic_cast<MapNode*>(s); n && n->number == 1) node = n;
        ASSERT_NE(node, nullptr) << Joined(host.Messages());
        nodeAt = node->DrawPoint();

        PlanView& view = FocusPlan(frame);
        auto first = AnswerText(text, true);
        frame.RunCommand(CmdText);
        ASSERT_TRUE(first->Fired());
        ASSERT_EQ(frame.ToolMode, ToolText);
        ClickPlan(view, nodeAt);
        // The second click gives the leader end; the next label's dialog opens at once.
        auto next = AnswerText("", false, false);
        ClickPlan(view, PointD(nodeAt.x + 0.5, nodeAt.y - 0.5));
        EXPECT_TRUE(next->Fired()) << "the next label is asked for at once";
        EXPECT_EQ(frame.ToolMode, ToolNone);

        MyText* label = OnlyLabel(*plan);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->boundNode1, node);
        EXPECT_EQ(label->Text(), text.toStdString());
        EXPECT_TRUE(label->HasLeader());
        box = label->Corners();
        drawn = Render(*label);
        ASSERT_GT(Inked(drawn), 200) << "the text, its frame and the leader are drawn";

        rig.prompts->saveChoice = projectFile;
        frame.RunCommand(CmdFileSaveAs);
        ASSERT_TRUE(std::filesystem::exists(projectFile));
        frame.bModified = false;
    }

    ProgramRig again;
    again.frame->OpenDocumentPath(projectFile);
    Settle();
    MyText* label = OnlyLabel(*again.frame->PlanOf(1));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Text(), text.toStdString());
    ASSERT_NE(label->boundNode1, nullptr) << "the label still follows its node";
    EXPECT_NEAR(label->anchorPoint.x, nodeAt.x, 1e-6);
    EXPECT_NEAR(label->anchorPoint.y, nodeAt.y, 1e-6);
    const auto reopened = label->Corners();
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(reopened[k].x, box[k].x, 1e-6) << k;
        EXPECT_NEAR(reopened[k].y, box[k].y, 1e-6) << k;
    }
    EXPECT_TRUE(Render(*label) == drawn) << "the reopened label draws the same pixels";
}

TEST(TextToolInFrame, PlusAndMinusStepTheLabelBeingWrittenOrMoved) {
    TempFolder folder("zkv-text-keys");
    HomeFolder home(folder.Path());
    ProgramRig rig;
    CMainFrame& frame = *rig.frame;
    PlanView& view = FocusPlan(frame);
    view.Port().SetMatrix(Matrix(40, 0, 0, 40, 100, 300));  // 40 pixels a metre
    frame.Data().textSize = 16;
    auto first = AnswerText("a", false);
    frame.RunCommand(CmdText);
    ASSERT_TRUE(first->Fired());
    ManagPlan* plan = view.ShownPlan();
    auto* writing = dynamic_cast<MyText*>(plan->NewShapeTool()->GetShape());
    ASSERT_NE(writing, nullptr);
    SendKey(&view, Qt::Key_Equal, 21);
    EXPECT_EQ(frame.Data().textSize, 18);
    EXPECT_FLOAT_EQ(writing->Scale(), 18 * 0.0625f);
    auto next = AnswerText("", false, false);
    ClickPlan(view, PointD(1, 1));
    ASSERT_TRUE(next->Fired());
    MyText* label = OnlyLabel(*plan);
    ASSERT_NE(label, nullptr);

    // Moved after an edit, the label steps from the new-text size, which the edit's OK
    // took from the label (18).
    frame.Data().textSize = 10;
    ASSERT_NO_FATAL_FAILURE(StartMovingLabel(frame, view, *label, "b"));
    SendKey(&view, Qt::Key_Minus, 20);
    EXPECT_EQ(frame.Data().textSize, 16);
    EXPECT_FLOAT_EQ(label->Scale(), 1.0f);
    // Esc cancels the edit: the label is as it was, and the keys no longer reach it.
    SendKey(&view, Qt::Key_Escape, 9);
    EXPECT_EQ(MovingText(), nullptr);
    EXPECT_EQ(label->Text(), "a");
    EXPECT_FLOAT_EQ(label->Scale(), 18 * 0.0625f);
}

namespace {

// Two client points of the view far enough apart for the label's box about one to miss
// the other.
std::pair<QPointF, QPointF> TwoPlaces(PlanView& view) {
    return {QPointF(0.25 * view.width(), 0.3 * view.height()), QPointF(0.7 * view.width(), 0.75 * view.height())};
}

}  // namespace

TEST(TextToolInFrame, ANewLabelAndAMovedLabelAreDrawnAtTheCursorBeforeThePlacingClick) {
    TempFolder folder("zkv-text-follows");
    HomeFolder home(folder.Path());
    ProgramRig rig;
    CMainFrame& frame = *rig.frame;
    PlanView& view = FocusPlan(frame);
    view.Port().SetMatrix(Matrix(40, 0, 0, 40, 100, 300));  // 40 pixels a metre
    frame.Data().textSize = 16;
    const auto [here, there] = TwoPlaces(view);
    ASSERT_EQ(InkAbout(view, here) + InkAbout(view, there), 0) << "an empty plan";

    // A new label: after its dialog every move draws it at the cursor.
    auto first = AnswerText(QString::fromUtf8("ЖЖЖ"), false);
    frame.RunCommand(CmdText);
    ASSERT_TRUE(first->Fired());
    ASSERT_EQ(frame.ToolMode, ToolText);
    TakeFocusAway(view);
    for (const auto& [to, away] : {std::pair{here, there}, std::pair{there, here}}) {
        MoveOverPlan(view, to);
        EXPECT_GT(InkAbout(view, to), 100) << "the label is drawn at the cursor";
        EXPECT_EQ(InkAbout(view, away), 0) << "and nowhere else";
    }
    ManagPlan* plan = view.ShownPlan();
    auto next = AnswerText("", false, false);
    ClickClient(view, there);
    ASSERT_TRUE(next->Fired());
    MyText* label = OnlyLabel(*plan);
    ASSERT_NE(label, nullptr);
    const PointD placed = WorldOf(view, there);
    EXPECT_NEAR(label->anchorPoint.x, placed.x, 1e-9);
    EXPECT_NEAR(label->anchorPoint.y, placed.y, 1e-9);
    EXPECT_GT(InkAbout(view, there), 100);

    // The same label moved after an edit: it follows the cursor until the click.
    ASSERT_NO_FATAL_FAILURE(StartMovingLabel(frame, view, *label, QString::fromUtf8("ЖЖЖ")));
    TakeFocusAway(view);
    MoveOverPlan(view, here);
    EXPECT_GT(InkAbout(view, here), 100) << "the moved label is drawn at the cursor";
    EXPECT_EQ(InkAbout(view, there), 0) << "not at its old place";
    ClickClient(view, here);
    EXPECT_EQ(MovingText(), nullptr);
    EXPECT_EQ(label->editState, kEditIdle);
    const PointD moved = WorldOf(view, here);
    EXPECT_NEAR(label->anchorPoint.x, moved.x, 1e-9);
    EXPECT_NEAR(label->anchorPoint.y, moved.y, 1e-9);
    EXPECT_GT(InkAbout(view, here), 100);
    EXPECT_EQ(InkAbout(view, there), 0);
}

// The "Текст" buttons of the fly-out and of the single panel show what the command left:
// a dialog cancelled at once leaves the button released, and its next press asks again.
TEST(TextToolInFrame, ATextButtonStaysReleasedWhenItsDialogIsCancelled) {
    TempFolder folder("zkv-text-button");
    HomeFolder home(folder.Path());
    for (const bool flyOut : {true, false}) {
        SCOPED_TRACE(flyOut ? "fly-out" : "single panel");
        ProgramRig rig;
        CMainFrame& frame = *rig.frame;
        frame.CreateToolPanels();
        Settle();
        TogglePanel* panel = nullptr;
        if (flyOut) {
            auto* palette = qobject_cast<ButtDlg2*>(frame.Panel(PanelId::ButtDlg2));
            ASSERT_NE(palette, nullptr);
            palette->GroupButton(1)->click();
            panel = qobject_cast<TogglePanel*>(frame.Panel(PanelId::ButtDlg3));
        } else {
            panel = qobject_cast<TogglePanel*>(frame.Panel(PanelId::ButtDlg));
        }
        ASSERT_NE(panel, nullptr);
        panel->show();
        Settle();
        const int index = panel->IndexOf(flyOut ? 10298 : 1124);
        ASSERT_GE(index, 0);
        PanelButton& button = *panel->ToggleButton(index);
        // A user's click: its press makes the panel active again after a dialog took that.
        auto press = [&] { ClickClient(button, QRectF(button.rect()).center()); };

        auto cancelled = AnswerText("", false, false);
        press();
        ASSERT_TRUE(cancelled->Fired());
        EXPECT_EQ(frame.ToolMode, ToolNone);
        EXPECT_FALSE(button.Pushed()) << "released after Cancel";
        EXPECT_EQ(panel->Pressed(index), 0);
        if (flyOut) {
            EXPECT_FALSE(panel->isHidden()) << "the fly-out stays";
        }

        // The next press starts the tool again, and the button shows it on.
        auto written = AnswerText("a", false);
        press();
        ASSERT_TRUE(written->Fired()) << "the dialog opens again";
        EXPECT_EQ(frame.ToolMode, ToolText);
        EXPECT_TRUE(button.Pushed());
        EXPECT_EQ(panel->Pressed(index), 1);
        press();
        EXPECT_EQ(frame.ToolMode, ToolNone);
        EXPECT_FALSE(button.Pushed());
    }
}

// Editing a label, a change of its size, colour, anchor or leader alone makes OK
// available, and OK gives the label that change.
TEST(TextToolInFrame, InEditModeAChangeOfASettingAloneEnablesOk) {
    TempFolder folder("zkv-text-edit-ok");
    HomeFolder home(folder.Path());
    const QColor green(0, 128, 0);
    const struct {
        const char* name;
        std::function<void(TextInsDlg&)> change;
        std::function<bool(const MyText&)> changed;
    } cases[] = {
        {"size", [](TextInsDlg& d) { d.sizeList->setCurrentIndex(d.sizeList->findText("24")); },
         [](const MyText& t) { return t.Scale() == 24 * 0.0625f; }},
        {"colour", [&](TextInsDlg& d) { d.OnColorChosen(green); },
         [&](const MyText& t) { return TextColor(t.ColorRef()) == green; }},
        {"anchor", [](TextInsDlg& d) { d.anchorRadios[3]->click(); },
         [](const MyText& t) { return t.AnchorCode() == 4; }},
        {"leader", [](TextInsDlg& d) { d.leaderCheck->click(); }, [](const MyText& t) { return t.HasLeader(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRig rig;
        CMainFrame& frame = *rig.frame;
        PlanView& view = FocusPlan(frame);
        view.Port().SetMatrix(Matrix(40, 0, 0, 40, 100, 300));  // 40 pixels a metre
        frame.Data().textSize = 16;
        frame.Data().textAnchor = 1;
        auto first = AnswerText("a", false);
        frame.RunCommand(CmdText);
        ASSERT_TRUE(first->Fired());
        auto next = AnswerText("", false, false);
        ClickPlan(view, PointD(1, 1));
        ASSERT_TRUE(next->Fired());
        MyText* label = OnlyLabel(*view.ShownPlan());
        ASSERT_NE(label, nullptr);
        ASSERT_FALSE(c.changed(*label));

        frame.RunCommand(CmdMoveObject);
        bool disabledAtOpen = false, enabledByChange = false;
        auto edit = std::make_unique<ModalWatch>([&](QWidget* modal) {
            auto* dlg = qobject_cast<TextInsDlg*>(modal);
            if (!dlg) return;
            disabledAtOpen = !dlg->okButton->isEnabled();
            c.change(*dlg);
            enabledByChange = dlg->okButton->isEnabled();
            if (enabledByChange) dlg->okButton->click();
            else dlg->cancelButton->click();
        });
        FocusPlan(frame);
        const auto corners = label->Corners();
        ClickPlan(view, PointD((corners[0].x + corners[3].x) / 2, -(corners[0].y + corners[3].y) / 2));
        ASSERT_TRUE(edit->Fired());
        EXPECT_TRUE(disabledAtOpen);
        EXPECT_TRUE(enabledByChange);
        EXPECT_EQ(label->Text(), "a");
        EXPECT_TRUE(c.changed(*label));
    }
}
