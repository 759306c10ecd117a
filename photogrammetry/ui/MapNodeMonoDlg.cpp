/*
 * Runs a small tool window that deletes the last mono node of a photograph and switches the aiming
 * circle. The constructor publishes the window through a file-level pointer, builds its two
 * controls and then puts the frame into the mono-node mode. The click handlers keep no node data
 * of their own: they take the active view, its photograph and the aim switch from the shared
 * FrameState. The frame creates and closes the window through the pair of functions registered at
 * the end.
 */
#include "photogrammetry/ui/MapNodeMonoDlg.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/frame/FrameState.h"
#include "model/frame/ToolFrame.h"
#include "model/manag/Manag.h"
#include "model/manag/ManagPlan.h"
#include "model/nodes/MapNode.h"
#include "platform/host/HostServices.h"

namespace {

MapNodeMonoDlg* instance = nullptr;

}  // namespace

MapNodeMonoDlg* MapNodeMonoDlgInstance() { return instance; }

MapNodeMonoDlg::MapNodeMonoDlg(QWidget* frame) : ToolWindow(frame, QStringLiteral("Установка моно СТ")) {
    instance = this;
    // A push button does not wrap its caption.
    deleteButton = new QPushButton(QStringLiteral("Удалить последнюю\nситуац.точку"), this);
    aimCheck = new QCheckBox(QStringLiteral("Показать прицел"), this);
    connect(deleteButton, &QPushButton::clicked, this, &MapNodeMonoDlg::OnDeleteLastMono);
    connect(aimCheck, &QCheckBox::clicked, this, &MapNodeMonoDlg::OnShowAim);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(deleteButton);
    layout->addWidget(aimCheck);
    move(45, 360);
    // Comes after the controls are made, because Init writes the remembered switch into aimCheck.
    Init();
}

MapNodeMonoDlg::~MapNodeMonoDlg() {
    // The comparison matters when a newer window has already taken the pointer: destroying the
    // older one must not clear it.
    if (instance == this) instance = nullptr;
}

void MapNodeMonoDlg::Init() {
    closed = false;
    FrameState& frame = Frame();
    frame.SwitchToolMode(ToolMonoNode);
    aimCheck->setChecked(frame.Data().nodeDlgCheck);
}

void MapNodeMonoDlg::OnShowAim() {
    FrameState& frame = Frame();
    frame.Data().nodeDlgCheck = aimCheck->isChecked();
    frame.RedrawView(ViewSide::Left);
    frame.RedrawView(ViewSide::Right);
}

// Without an active view it returns silently, while the plan view or a photograph with no mono
// nodes gets a message.
void MapNodeMonoDlg::OnDeleteLastMono() {
    FrameState& frame = Frame();
    const std::optional<ViewSide> active = frame.ActiveView();
    if (!active) return;
    if (*active == ViewSide::Plan) {
        Host().MessageBox(kChoosePhoto, "ZKV", MsgButtons::Ok);
        return;
    }
    Manag* photo = frame.ViewManag(*active);
    if (!photo) return;
    const int count = photo->CountMapNodeMonos();
    if (count == 0) {
        Host().MessageBox(kNoMonoNodes, "ZKV", MsgButtons::Ok);
        return;
    }
    // The number passed is the count itself, so with three nodes the call gets 3, not 2. The
    // returned pointer keeps the removed shape alive while the plan uses it to find the
    // counterpart; the shape dies when this method returns.
    std::unique_ptr<Shape> gone = photo->DeleteMapNodeMono(count);
    // The counterpart lives on the plan of the photograph's own measuring object, whichever
    // plan is on show.
    if (auto* mono = dynamic_cast<MapNodeMono*>(gone.get()))
        if (auto* plan = dynamic_cast<ManagPlan*>(frame.PlanOf(photo->orientNumber))) plan->DeleteMapNodeMono(mono);
    frame.RedrawView(*active);
    frame.RedrawView(ViewSide::Plan);
}

void MapNodeMonoDlg::CloseTool() {
    // A second call does nothing, so it cannot overwrite the remembered switch or clear a
    // selection made since the first.
    if (closed) return;
    closed = true;
    if (instance == this) instance = nullptr;
    FrameState& frame = Frame();
    frame.Data().nodeDlgCheck = aimCheck->isChecked();
    frame.selectedNode = {-2, -2, -2, -2};
}

void RegisterMapNodeMonoDlg(ToolFrame& frame) {
    frame.RegisterToolDialog(ToolDlg::MapNodeMonoDlg,
                             {[](QWidget* parent) { return new MapNodeMonoDlg(parent); },
                              [](QWidget& dialog) {
                                  if (auto* dlg = qobject_cast<MapNodeMonoDlg*>(&dialog)) dlg->CloseTool();
                              }});
}
