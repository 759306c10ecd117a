// CMainFrame: the frame state the model reaches (the views' managers, the plans, the photo
// set) and what the photo set asks of the views.
#include <QAbstractButton>

#include "app/frame/MainFrame.h"
#include "app/views/PhotoView.h"
#include "app/views/PlanView.h"
#include "app/views/ShellView.h"
#include "drawing/ui/ParamDlg1.h"
#include "model/manag/ManagPlan.h"
#include "model/nodes/MapNode.h"
#include "photogrammetry/OrientSolver.h"
#include "photogrammetry/ui/DeltaNodesDlg.h"
#include "photogrammetry/ui/NodeInfoDlg.h"

namespace {

ViewKind KindOf(ViewSide side) {
    switch (side) {
        case ViewSide::Left: return ViewKind::Bmp1View;
        case ViewSide::Right: return ViewKind::Bmp2View;
        case ViewSide::Plan: return ViewKind::PlanView;
    }
    return ViewKind::PlanView;
}

constexpr const char* kSightBox = "Показать прицел";

}  // namespace

Manag* CMainFrame::ViewManag(ViewSide view) {
    switch (view) {
        case ViewSide::Left: return photos_.LeftManag();
        case ViewSide::Right: return photos_.RightManag();
        case ViewSide::Plan: return planView_ ? planView_->ShownPlan() : nullptr;
    }
    return nullptr;
}

bool CMainFrame::IsGeneralPlanShown() { return planView_ && planView_->IsGeneralPlanShown(); }

ShapeList* CMainFrame::PlanPointList() { return planView_ ? planView_->GetPointList() : nullptr; }

ShapeList* CMainFrame::PlanDrawingList() { return planView_ ? planView_->GetDrawingList() : nullptr; }

Manag* CMainFrame::PlanOf(int orientNumber) { return plans_.Plan(orientNumber); }

Shape* CMainFrame::FindPlanNode(int orientNumber, const Shape* photoNode) {
    return plans_.FindPlanNode(orientNumber, photoNode);
}

void CMainFrame::UpdateNodeOfPhoto(Manag* m, Shape* mark, Shape* twin, const Point3& p) {
    if (m) plans_.UpdateNodeOfPhoto(*m, dynamic_cast<MapNode*>(mark), dynamic_cast<MapNode*>(twin), p);
}

void CMainFrame::UpdateStationOfPhoto(Manag* m) {
    if (m) plans_.UpdateStationOfPhoto(*m);
}

void CMainFrame::UpdateMonoNodeOfPhoto(Manag* m, Shape* mark, const Point3& p) {
    if (m) plans_.UpdateMonoNodeOfPhoto(*m, dynamic_cast<MapNodeMono*>(mark), p);
}

bool CMainFrame::HasNodeOfPhoto(Manag* m, Shape* mark) {
    return m && plans_.HasNodeOfPhoto(*m, dynamic_cast<MapNode*>(mark));
}

void CMainFrame::AddNodeOfPhoto(Manag* m, int number, int photoA, int photoB, Shape* mark, Shape* twin,
                                const Point3& p) {
    if (m) plans_.AddNodeOfPhoto(*m, number, photoA, photoB, dynamic_cast<MapNode*>(mark), dynamic_cast<MapNode*>(twin), p);
}

void CMainFrame::AddMonoNodeOfPhoto(Manag* m, int photoNumber, Shape* mark, const Point3& p) {
    if (m) plans_.AddMonoNodeOfPhoto(*m, photoNumber, dynamic_cast<MapNodeMono*>(mark), p);
}

PlanPlacement CMainFrame::StereoPlacement() {
    PlanPlacement placement = photos_.Placement(data_.zAngRot);
    placement.xAngRot = data_.xAngRot;
    placement.yAngRot = data_.yAngRot;
    return placement;
}

void CMainFrame::DeletePlanNode(Shape* photoNode) {
    plans_.DeletePlanNode(photoNode);
}

void CMainFrame::DeletePlanNodeMono(Shape* photoNode) {
    plans_.DeletePlanNodeMono(photoNode);
}

int CMainFrame::PhotoNumberOf(const Manag* m) {
    const int n = photos_.PhotoNumberOf(m);
    return n > 0 ? n : -1;
}

Manag* CMainFrame::FindManagByShapeList(const ShapeList* list1) { return photos_.FindManagByShapeList(list1); }

ViewSide CMainFrame::ShowPhotoNumber(int photo) { return photos_.ShowPhotoNumber(photo); }

void CMainFrame::ShowPhotoPair(int photoA, int photoB) { photos_.ShowPhotoPair(photoA, photoB); }

bool CMainFrame::SightChecked() {
    // The sight box of the node dialog that belongs to the current node tool.
    if (ToolMode != ToolStereoNode && ToolMode != ToolMonoNode) return false;
    const QWidget* dialog = ToolDialog(ToolMode == ToolStereoNode ? ToolDlg::MapNodeDlg : ToolDlg::MapNodeMonoDlg);
    if (!dialog) return false;
    for (const QAbstractButton* box : dialog->findChildren<QAbstractButton*>())
        if (box->isCheckable() && box->text() == QString::fromUtf8(kSightBox)) return box->isChecked();
    return false;
}

// --- the parameter change tool's dialogs ---

bool CMainFrame::EditNodeInfo(MapNode& node) { return ::EditNodeInfo(node, this); }

bool CMainFrame::EditShapeParams(Shape& shape) { return ::EditShapeParams(shape, this); }

// --- what the photo set asks of the views ---

void CMainFrame::ShowManag(ViewSide side, Manag* manag) {
    if (side == ViewSide::Plan) return;
    ShellView* view = View(KindOf(side));
    if (!view) return;
    // A photograph a view moves to is shown whole, not at the zoom of the one before.
    view->SetManag(manag);
    view->Fit();
}

void CMainFrame::Activate(ViewSide side) { SetActiveView(View(KindOf(side))); }

void CMainFrame::ShowNodeHeights(ViewSide side, bool on) {
    if (side == ViewSide::Plan) {
        if (planView_) planView_->ShowNodeHeights(on);
        return;
    }
    if (Manag* m = ViewManag(side)) m->SetCoordLabels(on ? 1 : 0);
    if (redrawEnabled) View(KindOf(side))->Redraw();
}

void CMainFrame::EnableStepButtons(bool enabled) { EnableSidePanelButtons(enabled, enabled, enabled, enabled); }

void CMainFrame::PhotoChanged() {
    if (onShownPhotoChanged) onShownPhotoChanged();
}


// --- hold-fit of the photograph views and the node discrepancy dialog ---

bool CMainFrame::PhotoViewsHoldFit() {
    for (ViewKind kind : {ViewKind::Bmp1View, ViewKind::Bmp2View}) {
        const auto* view = dynamic_cast<const PhotoView*>(View(kind));
        if (!view || !view->HoldFit()) return false;
    }
    return true;
}

void CMainFrame::HoldPhotoViewsFit() {
    for (ViewKind kind : {ViewKind::Bmp1View, ViewKind::Bmp2View})
        if (auto* view = dynamic_cast<PhotoView*>(View(kind))) view->SetHoldFit(true);
}

void CMainFrame::OpenDeltaNodesDlgIfNone() {
    // OpenDeltaNodesDlg closes every tool when the dialog exists, so it is asked first.
    if (ToolDialog(ToolDlg::DeltaNodesDlg)) return;
    OpenDeltaNodesDlg();
    // The drag began with a press on a photograph view, which that press made active: the
    // window keeps off the point being dragged.
    auto* dlg = qobject_cast<DeltaNodesDlg*>(ToolDialog(ToolDlg::DeltaNodesDlg));
    auto* view = dynamic_cast<PhotoView*>(activeView_);
    if (!dlg || !view) return;
    const PointD at = view->Port().mouseClient;
    dlg->MoveOffPoint(view->mapToGlobal(QPointF(at.x, at.y)).toPoint());
}

void CMainFrame::RefreshDeltaNodesDlg() { ::RefreshDeltaNodesDlg(*this); }
