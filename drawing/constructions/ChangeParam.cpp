/*
 * Holds the shape under the cursor without owning it, and lets go when that shape dies.
 */
#include "drawing/constructions/ChangeParam.h"

ChangeParam::ChangeParam() {
    producesResults = true;
    GoTo(Step::Pick);
}

ChangeParam::~ChangeParam() = default;

void ChangeParam::UpdateComplete() {
    Shape::UpdateComplete();
    // Assigned after the base call, so the step alone decides.
    complete = CurrentStep() == Step::Done;
}

void ChangeParam::ForgetReferencesTo(const DyingShapes& gone) {
    Shape::ForgetReferencesTo(gone);
    if (gone.Has(shapeUnderCursor_)) shapeUnderCursor_ = nullptr;
}

bool HasLineParams(const Shape& s) { return s.IsA(ShapeKinds::Sline) || s.IsA(ShapeKinds::Spline); }
