/*
 * Guides the user through setting one stitching line on each of the two shown photographs, then
 * joins their plans. Opening the window starts the line tool where a line is missing and installs
 * a callback that fires when a line is finished. The callback updates the label of the active
 * photograph, ends its line tool and, once both photographs have a line, starts the join. The
 * callback is global and points at this window, so it has to be removed before the window goes
 * away.
 */
#include "photogrammetry/ui/MultiSetDlg.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/frame/FrameState.h"
#include "model/frame/ToolFrame.h"
#include "model/manag/Manag.h"
#include "model/manag/ManagList.h"
#include "photogrammetry/OrientLine.h"
#include "photogrammetry/PlanJoining.h"
#include "platform/host/HostServices.h"

MultiSetDlg::MultiSetDlg(QWidget* frame) : ToolWindow(frame, QStringLiteral("Сходственные точки для м.о.")) {
    leftText = new QLabel(this);
    rightText = new QLabel(this);
    okButton = new QPushButton(QStringLiteral("OK"), this);
    // OK only hid the window in the old dialog, leaving the tool open; it ends the tool.
    connect(okButton, &QPushButton::clicked, this, &MultiSetDlg::CloseToolWindow);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(leftText);
    layout->addWidget(rightText);
    layout->addWidget(okButton, 0, Qt::AlignHCenter);
    move(100, 360);
    // Installed before Init, which may start the line tool, so no finished line can come before
    // the handler is in place.
    SetOrientLineDoneHandler([this](OrientLine& line) { OnLineSet(line); });
    Init();
}

// Repeats the removal done in CloseTool, for a window destroyed without it; the lambda holds a
// bare this that would otherwise dangle.
MultiSetDlg::~MultiSetDlg() { SetOrientLineDoneHandler({}); }

void MultiSetDlg::Init() {
    if (ToolFrame* frame = MainToolFrame()) frame->EnableSidePanelButtons(false, false, false, false);
    ShowLineStatus();
}

// The sides are handled independently: with a line on the left only, the tool starts on the right
// only, and the labels read set and missing. A side without a photograph counts as having no line.
void MultiSetDlg::ShowLineStatus() {
    FrameState& state = Frame();
    ToolFrame* frame = MainToolFrame();
    Manag* left = state.ViewManag(ViewSide::Left);
    Manag* right = state.ViewManag(ViewSide::Right);
    const bool leftSet = left && left->FindOrientLine();
    const bool rightSet = right && right->FindOrientLine();
    if (!leftSet && frame) frame->StartOrientLineToolOnLeft();
    if (!rightSet && frame) frame->StartOrientLineToolOnRight();
    leftText->setText(QString::fromUtf8(leftSet ? kLineSet : kLineMissing));
    rightText->setText(QString::fromUtf8(rightSet ? kLineSet : kLineMissing));
}

// The line argument is not used: the side comes from the active view, and a finish reported with
// no active view or with the plan active is ignored.
void MultiSetDlg::OnLineSet(OrientLine&) {
    FrameState& state = Frame();
    // The frame's own active view: set by the press on a view, not moved by this window.
    const std::optional<ViewSide> active = state.ActiveView();
    if (!active || *active == ViewSide::Plan) return;
    Manag* photo = state.ViewManag(*active);
    if (!photo) return;
    photo->creating = false;
    photo->CancelTool();  // the line tool hands the finished line to list 1
    (*active == ViewSide::Left ? leftText : rightText)
        ->setText(QString::fromUtf8(*active == ViewSide::Left ? kLine1Set : kLine2Set));
    // Looked up after CancelTool, since the new line is handed over there. The order in which the
    // sides are set does not matter, and a line finished later while both photographs have one
    // runs the join again.
    Manag* left = state.ViewManag(ViewSide::Left);
    Manag* right = state.ViewManag(ViewSide::Right);
    if (left && right && left->FindOrientLine() && right->FindOrientLine()) JoinPlans();
}

void MultiSetDlg::JoinPlans() {
    FrameState& state = Frame();
    ManagList* photos = state.PhotoSet();
    Manag* left = state.ViewManag(ViewSide::Left);
    Manag* right = state.ViewManag(ViewSide::Right);
    // The leading :: below selects the free function; the plain name would find this method, which
    // takes no arguments. Only a missing node is reported, any other result passes silently.
    if (!photos || !left || !right) return;
    if (::JoinPlans(*photos, *left, *right) == JoinResult::MissingNode)
        Host().MessageBox(kNoPlanNodes, "ZKV", MsgButtons::Ok);
}

void MultiSetDlg::CloseTool() {
    SetOrientLineDoneHandler({});
    // Without a photo set there are no buttons to update from, and this step is skipped.
    if (ManagList* photos = Frame().PhotoSet()) photos->UpdatePhotoNavButtons();
}

void RegisterMultiSetDlg(ToolFrame& frame) {
    frame.RegisterToolDialog(ToolDlg::MultiSetDlg, {[](QWidget* parent) { return new MultiSetDlg(parent); },
                                                    [](QWidget& dialog) {
                                                        if (auto* dlg = qobject_cast<MultiSetDlg*>(&dialog))
                                                            dlg->CloseTool();
                                                    }});
}
