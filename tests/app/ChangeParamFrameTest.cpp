// The parameter change mode through the real main window: a click on a photograph's node
// opens the node's description dialog, a click on a plan shape the parameter dialog; what
// they change lands in the shape, the tool stays and the plan takes one undo snapshot.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>

#include "ProgramRig.h"
#include "ShellFakes.h"
#include "app/frame/CommandTable.h"
#include "app/frame/MainFrame.h"
#include "app/views/PhotoView.h"
#include "app/views/PlanView.h"
#include "common/FakeHost.h"
#include "common/ModalWatch.h"
#include "common/TempHome.h"
#include "drawing/constructions/ChangeParam.h"
#include "drawing/ui/ParamDlg1.h"
#include "model/manag/Manag.h"
#include "model/manag/ManagList.h"
#include "model/manag/ManagPlan.h"
#include "model/nodes/MapNode.h"
#include "model/nodes/Orientir.h"
#include "model/shape/ShapeFactory.h"
#include "model/tools/create/NewShape.h"
#include "photogrammetry/ui/NodeInfoDlg.h"
#include "platform/graphics/Graphics.h"

namespace {

void Settle() { ProgramRig::Settle(); }

// The program's frame with its real views, shown; any view can be given the focus.
struct FrameRigReal : ProgramRig {
    // Gives the view the focus; its activating click is taken as made.
    void Focus(ShellView* view) {
        frame->SetActiveView(view);
        view->setFocus(Qt::MouseFocusReason);
        Settle();
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(view, &in);
        // A photograph view's next click acts; the plan keeps the focus flag a click gives.
        if (view->Kind() != ViewKind::PlanView) view->ClearActivationFlag();
    }
};

// The cursor goes to `at`, the view paints (the tool's preview finds the shape under the
// cursor) and the left button is pressed and released there.
void PaintAndClick(QWidget* view, QPointF at, const std::function<void(Graphics&)>& paint) {
    QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QImage image(view->size(), QImage::Format_RGB32);
    Graphics g(image);
    paint(g);
    QMouseEvent press(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, view->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(view, &release);
    Settle();
}

// A plan drawing shape that is always under the cursor.
class HitShape : public Shape {
public:
    ShapeKind Kind() const override { return ShapeKinds::RectShape; }
    bool HitTest(Graphics*, ViewPort*) override { return hover = true; }
};

}  // namespace

TEST(ChangeParamInFrame, ClickOnAPhotographNodeOpensItsDescriptionDialog) {
    TempHome home;
    FakeHost host;
    FrameRigReal rig;
    CMainFrame& frame = *rig.frame;
    auto* view = dynamic_cast<PhotoView*>(frame.View(ViewKind::Bmp1View));
    ASSERT_NE(view, nullptr);
    Manag* photo = view->ShownManag();
    ASSERT_NE(photo, nullptr);
    // The tool starts on the photographs that have a measuring object.
    photo->list1.Append(new Orientir);
    auto* node = new MapNode("7", PointD(120, 90));
    photo->list1.Append(node);

    frame.RunCommand(CmdChangeParams);
    ASSERT_EQ(frame.ToolMode, ToolChangeParam);
    ASSERT_NE(dynamic_cast<ChangeParam*>(photo->NewShapeTool()->GetShape()), nullptr);
    const std::size_t snapshots = photo->SnapshotCount();

    rig.Focus(view);
    QString title;
    ModalWatch watch([&title](QWidget* modal) {
        auto* dlg = qobject_cast<MapNodeInfoDlg*>(modal);
        if (!dlg) {
            ADD_FAILURE() << "not the node dialog";
            modal->close();
            return;
        }
        title = dlg->Title();
        dlg->descriptionEdit->setPlainText(QStringLiteral("у столба"));
        dlg->okButton->click();
    });
    const QPointF at = view->Port().GetMatrix().Map(QPointF(120, -90));
    PaintAndClick(view, at, [view](Graphics& g) { view->DrawContent(g); });

    ASSERT_TRUE(watch.Fired());
    EXPECT_EQ(title.toStdString(), "Узел 7");
    EXPECT_EQ(node->GetInfo(), "у столба");
    EXPECT_TRUE(host.Messages().empty());
    // The tool waits for the next click; nothing was stored or snapshotted.
    EXPECT_EQ(frame.ToolMode, ToolChangeParam);
    EXPECT_NE(dynamic_cast<ChangeParam*>(photo->NewShapeTool()->GetShape()), nullptr);
    EXPECT_EQ(photo->list1.Size(), 2u);
    EXPECT_EQ(photo->SnapshotCount(), snapshots);
}

TEST(ChangeParamInFrame, ClickOnAPlanShapeOpensTheParameterDialogAndClickOnNothingTellsSo) {
    TempHome home;
    FakeHost host;
    FrameRigReal rig;
    CMainFrame& frame = *rig.frame;
    PlanView* planView = frame.Plans();
    ASSERT_NE(planView, nullptr);
    ManagPlan* plan = planView->ShownPlan();
    frame.RunCommand(CmdChangeParams);
    ASSERT_NE(dynamic_cast<ChangeParam*>(plan->NewShapeTool()->GetShape()), nullptr);
    rig.Focus(planView);
    const QPointF at(300, 150);
    auto paint = [planView](Graphics& g) { planView->DrawContent(g); };

    // Nothing on the plan yet.
    PaintAndClick(planView, at, paint);
    EXPECT_EQ(host.LastMessage(), kPickObjectToEdit);

    auto* rect = new HitShape;
    rect->layer = 50;
    plan->list2.PushBack(rect);
    const std::size_t snapshots = plan->SnapshotCount();
    ModalWatch watch([](QWidget* modal) {
        auto* dlg = qobject_cast<ParamDlg1*>(modal);
        if (!dlg) {
            ADD_FAILURE() << "not the parameter dialog";
            modal->close();
            return;
        }
        EXPECT_FALSE(dlg->thicknessEdit->isEnabled());
        dlg->layerEdit->setText("95");
        dlg->okButton->click();
    });
    host.Clear();
    PaintAndClick(planView, at, paint);
    ASSERT_TRUE(watch.Fired());
    EXPECT_EQ(rect->layer, 95);
    EXPECT_TRUE(host.Messages().empty());
    EXPECT_EQ(plan->SnapshotCount(), snapshots + 1) << "the change is one undo step";
    EXPECT_NE(dynamic_cast<ChangeParam*>(plan->NewShapeTool()->GetShape()), nullptr);
    EXPECT_EQ(plan->list2.Size(), 1u);
}
