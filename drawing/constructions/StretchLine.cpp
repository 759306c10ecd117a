/*
 * Stretches the picked line in place while a copy of it keeps the old ends for taking back an
 * undropped stretch.
 */
#include "drawing/constructions/StretchLine.h"

#include "drawing/lines/Sline.h"
#include "geometry/Geometry.h"

StretchLine::StretchLine() = default;
StretchLine::~StretchLine() = default;

void StretchLine::TakeLine(Sline& line, PointD at) {
    picked_ = &line;
    before_ = std::make_unique<Sline>(line);
    picked_->Stretch(at, 0, std::nullopt);
    GoTo(Step::Place);
}

void StretchLine::Drop(PointD cursor, std::optional<PointD> target) {
    picked_->Stretch(cursor, 1, target);
    dropped_ = true;
    UpdateComplete();
}

void StretchLine::UpdateComplete() {
    // Drop sets dropped_ before it calls here; otherwise the stretch just made would be taken back
    // at once.
    if (CurrentStep() == Step::Place && picked_ && before_ && !dropped_) picked_->RestoreEndsFrom(*before_);
    ModifLine::UpdateComplete();
}

void StretchLine::ForgetReferencesTo(const DyingShapes& gone) {
    ModifLine::ForgetReferencesTo(gone);
    if (before_) before_->ForgetReferencesTo(gone);
    if (gone.Has(picked_)) {
        picked_ = nullptr;
        before_.reset();
        dropped_ = false;
        GoTo(Step::Pick);
    }
}
