/*
 * Forwards view input to the construction tool of the shape being built and settles what becomes
 * of the shape. SetShape starts a construction, the input handlers pass events on while one
 * exists, and EndIfComplete or GiveUp ends it. Finish does the actual keeping or deleting, and
 * drops the construction tool before the shape it refers to.
 */
#include "model/tools/create/NewShape.h"

#include <utility>

#include "model/frame/ManagSeam.h"
#include "model/frame/OrientRecompute.h"
#include "model/shape/Shape.h"
#include "model/shape/ShapeList.h"
#include "model/tools/create/ConstructionTool.h"
#include "model/tools/create/ConstructionToolTable.h"

NewShape::NewShape(ManagSeam& manag, ShapeList* list) : Draw(manag, list) {}
NewShape::~NewShape() = default;

void NewShape::SetShape(std::unique_ptr<Shape> shape, ToolCode restart) {
    construction_.reset();  // it drives the shape it was made for
    // The manager must forget the old shape while its pointer is still valid; the assignment below
    // deletes it.
    if (shape_) manag_.ForgetShapes({shape_.get()});
    shape_ = std::move(shape);
    restart_ = restart;
    if (shape_) construction_ = MakeConstructionTool(*shape_);
}

void NewShape::DrawOverlay(Graphics* g, ViewPort* vp) {
    if (construction_) construction_->DrawPreview(g, vp);
}
void NewShape::OnMouseMove(ViewPort* vp) {
    if (!construction_) return;
    // The move is handled first, so the preview is worked out from the state it leaves.
    construction_->OnMove(vp);
    construction_->RefreshPreview(vp);
}
void NewShape::RefreshPreview(ViewPort* vp) {
    if (construction_) construction_->RefreshPreview(vp);
}
void NewShape::OnClick(ViewPort* vp) {
    if (construction_) construction_->OnClick(vp);
}
bool NewShape::OnPointByCoordinates(PointD p) { return construction_ && construction_->OnPointByCoordinates(p); }
bool NewShape::UndoPoint() { return construction_ && construction_->UndoPoint(); }
bool NewShape::RedoPoint() { return construction_ && construction_->RedoPoint(); }
bool NewShape::KeepsConstruction() const { return construction_ && construction_->KeepsConstruction(); }

void NewShape::Finish() {
    if (!shape_) return;
    // Completeness is brought up to date before it decides between keeping and deleting.
    shape_->UpdateComplete();
    construction_.reset();
    if (shape_->IsComplete() && !shape_->producesResults) {
        // The owner set when the shape was started stays: a plan shape stored in list 2
        // keeps the point list as its owner, which is where its snapping searches.
        list_->PushBack(std::move(shape_));
        return;
    }
    if (shape_->IsComplete()) {
        // A shape that produces results is never listed itself: its results are, and it is then
        // deleted like an incomplete one.
        for (auto& result : shape_->GetResultShapes()) list_->PushBack(std::move(result));
    }
    manag_.ForgetShapes({shape_.get()});
    shape_.reset();
}

bool NewShape::EndIfComplete() {
    if (!shape_ || !shape_->IsComplete()) return false;
    // Ending, next tool and plan flag are read before the tool ends, because Finish drops the
    // construction and gives up the shape they come from.
    const ConstructionEnd ending = construction_ ? construction_->Ending() : ConstructionEnd{};
    // A kind registered with None gives ToolNone here even when a restart code was set, so no
    // further shape starts.
    const ToolCode next = RestartOf(shape_->Kind()) == ToolRestart::SameTool ? restart_ : ToolNone;
    const bool onPlan = shape_->planFlag;
    // The manager's current tool has to end through the manager; otherwise Finish is enough.
    if (manag_.CurrentTool() == this) {
        manag_.CancelTool();
    } else {
        Finish();
    }
    // The orientation is recomputed before the snapshot, so the undo step includes its outcome.
    if (ending.recomputeOrientation) RecomputeOrientation(false);
    if (ending.undoStep) manag_.PushUndoSnapshot();
    if (ending.afterKept) ending.afterKept();
    if (next == ToolNone) return true;
    if (onPlan) {
        manag_.StartNewShape(next);
    } else {
        manag_.StartNewShapeOnPhoto(next);
    }
    return true;
}

void NewShape::GiveUp() {
    // Asked before CancelTool, since the answer turns false once the construction is gone.
    const bool keeps = manag_.CurrentTool() == this && KeepsConstruction();
    manag_.CancelTool();
    if (keeps) manag_.PushUndoSnapshot();
}

bool NewShape::IsBaseDrawTool() const { return shape_ && shape_->IsA(ShapeKinds::BaseDraw); }

bool NewShape::IsLineTool() const {
    if (!shape_) return false;
    // A line only in its line sub-mode, which its tool knows.
    if (shape_->IsA(ShapeKinds::Sline)) return construction_ && construction_->CountsAsLineTool();
    return shape_->IsA(ShapeKinds::DimAngle) || shape_->IsA(ShapeKinds::ModifLine) ||
           shape_->IsA(ShapeKinds::ChangeParam);
}
