/*
 * Holds a private copy of the picked line or curve until it is placed. Taking a copy moves the
 * tool to its placing step, MarkPlaced completes it, and GetResultShapes passes ownership to the
 * caller.
 */
#include "drawing/constructions/ParalLine.h"

#include "drawing/lines/Sline.h"
#include "drawing/lines/Spline.h"

ParalLine::ParalLine() = default;
ParalLine::~ParalLine() = default;

void ParalLine::TakeLineCopy(const Sline& line) {
    lineCopy_ = std::make_unique<Sline>(line);
    lineCopy_->MarkModified();
    lineCopy_->highlighted = false;
    lineCopy_->hover = false;
    // The copy belongs to the plan the tool works on.
    lineCopy_->SetOwner(owner);
    lineCopy_->planFlag = true;
    GoTo(Step::Place);
}

void ParalLine::TakeSplineCopy(const Spline& curve, PointD ref) {
    splineCopy_ = std::make_unique<Spline>(curve);
    splineCopy_->highlighted = false;
    splineCopy_->hover = false;
    splineCopy_->refPoint = ref;
    splineCopy_->SetOwner(owner);
    splineCopy_->planFlag = true;
    GoTo(Step::Place);
}

void ParalLine::MarkPlaced() {
    placed_ = true;
    // Completion is read from placed_, so the flag has to be set first.
    UpdateComplete();
}

std::vector<std::unique_ptr<Shape>> ParalLine::GetResultShapes() {
    std::vector<std::unique_ptr<Shape>> handed;
    // Moving empties the member, so a repeated call cannot hand over the same copy twice.
    if (lineCopy_)
        handed.push_back(std::move(lineCopy_));
    else if (splineCopy_)
        handed.push_back(std::move(splineCopy_));
    return handed;
}
