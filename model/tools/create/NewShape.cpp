#include "model/tools/create/NewShape.h"

#include <utility>

#include "model/manag/Manag.h"
#include "model/shape/Shape.h"
#include "model/shape/ShapeList.h"

NewShape::~NewShape() = default;

void NewShape::SetShape(std::unique_ptr<Shape> shape) {
    if (shape_) manag_.ForgetShapes({shape_.get()});
    shape_ = std::move(shape);
}

void NewShape::DrawOverlay(Graphics* g, ViewPort* vp) { shape_->DrawCreating(g, vp); }
void NewShape::OnMouseMove(ViewPort* vp) {
    if (!shape_) return;
    shape_->OnCreateMove(vp);
    shape_->RefreshCreatePreview(vp);
}
void NewShape::RefreshPreview(ViewPort* vp) {
    if (shape_) shape_->RefreshCreatePreview(vp);
}
void NewShape::OnClick(ViewPort* vp) { shape_->OnCreateClick(vp); }
bool NewShape::OnPointByCoordinates(PointD p) { return shape_->AddPointByCoordinates(p); }
bool NewShape::UndoPoint() { return shape_->UndoPoint(); }
bool NewShape::RedoPoint() { return shape_->RedoPoint(); }

void NewShape::Finish() {
    if (!shape_) return;
    shape_->UpdateComplete();
    if (shape_->IsComplete() && !shape_->producesResults) {
        // The owner set when the shape was started stays: a plan shape stored in list 2
        // keeps the point list as its owner, which is where its snapping searches.
        list_->PushBack(std::move(shape_));
        return;
    }
    if (shape_->IsComplete()) {
        for (auto& result : shape_->GetResultShapes()) list_->PushBack(std::move(result));
    }
    manag_.ForgetShapes({shape_.get()});
    shape_.reset();
}

bool NewShape::IsBaseDrawTool() const { return shape_ && shape_->IsA(ShapeKind::BaseDraw); }

bool NewShape::IsLineTool() const {
    if (!shape_) return false;
    constexpr int kLineSubMode = 3;
    if (shape_->IsA(ShapeKind::Sline)) return shape_->step == kLineSubMode;
    return shape_->IsA(ShapeKind::DimAngle) || shape_->IsA(ShapeKind::ModifLine) ||
           shape_->IsA(ShapeKind::ChangeParam);
}
