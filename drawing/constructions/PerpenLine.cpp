/*
 * Copies a picked line, turns the copy and holds it until the result is taken, which moves it out
 * and leaves nothing behind.
 */
#include "drawing/constructions/PerpenLine.h"

#include "drawing/lines/Sline.h"

PerpenLine::PerpenLine() = default;
PerpenLine::~PerpenLine() = default;

void PerpenLine::TakeTurnedCopy(const Sline& line, std::optional<PointD> end) {
    lineCopy_ = std::make_unique<Sline>(line);
    lineCopy_->MarkModified();
    lineCopy_->highlighted = false;
    lineCopy_->hover = false;
    lineCopy_->SetOwner(owner);
    lineCopy_->planFlag = true;
    lineCopy_->TurnPerpendicular(end);
    GoTo(Step::Place);
}

void PerpenLine::MarkPlaced() {
    // Set first, so that KeepsConstruction already answers true during the update.
    placed_ = true;
    UpdateComplete();
}

std::vector<std::unique_ptr<Shape>> PerpenLine::GetResultShapes() {
    std::vector<std::unique_ptr<Shape>> handed;
    if (lineCopy_) handed.push_back(std::move(lineCopy_));
    return handed;
}
