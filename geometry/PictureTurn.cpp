#include "geometry/PictureTurn.h"

#include "platform/graphics/LargeBitmap.h"

namespace {

bool Across(int quarterTurns) { return QuarterTurnsClockwise(quarterTurns) % 2 == 1; }

}  // namespace

double PictureTurn::TurnedWidth() const { return Across(quarterTurns) ? height : width; }

double PictureTurn::TurnedHeight() const { return Across(quarterTurns) ? width : height; }

PointD PictureTurn::Apply(PointD p) const {
    // Each count written out, so that a turn and its way back give the point exactly.
    switch (QuarterTurnsClockwise(quarterTurns)) {
        case 1: return {p.y - 1.0, width - p.x};
        case 2: return {width - 1.0 - p.x, height + 1.0 - p.y};
        case 3: return {height - p.y, p.x + 1.0};
        default: return p;
    }
}

PictureTurn PictureTurn::Back() const { return {TurnedWidth(), TurnedHeight(), -quarterTurns}; }
