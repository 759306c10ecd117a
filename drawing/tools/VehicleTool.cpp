#include "drawing/tools/VehicleTool.h"

#include "model/shape/ViewPort.h"
#include "model/tools/create/ConstructionToolTable.h"

namespace {

// One placing per choice in the dialog: nothing follows the kept shape but its undo step.
const ConstructionToolRegistration kVehicleTool{ShapeKinds::CarFrag, ConstructionToolOf<VehicleTool, CarFrag>(),
                                                ToolRestart::None};

}  // namespace

VehicleTool::VehicleTool(CarFrag& car) : car_(car) {
    const std::size_t held = car_.points.size();
    car_.GoTo(held == 0 ? Step::Anchor : held == 1 ? Step::Direction : Step::Done);
}

void VehicleTool::RefreshPreview(ViewPort* vp) {
    car_.previewMarks.clear();
    if (car_.loaded && vp) car_.PreviewSnapToNode(vp, false);
}

void VehicleTool::DrawPreview(Graphics* g, ViewPort* vp) {
    if (!car_.loaded) return;
    const PointD m = vp->mouseWorld;
    // Drawn where the click would lay it; the vehicle itself changes only on the clicks.
    CarFrag ghost(car_);
    PointD s{0.0, 0.0}, d{0.0, 0.0};
    if (car_.CurrentStep() == Step::Anchor)
        ghost.ComputeBaseLine(m, {m.x + 10.0, m.y}, s, d);
    else
        ghost.ComputeBaseLine({car_.points[0].x, car_.points[0].y}, m, s, d);
    ghost.LayPieces(s, d);
    ghost.DrawPieces(g, vp);
    DrawSnapMarks(g, vp, car_.previewMarks);
}

void VehicleTool::OnClick(ViewPort* vp) {
    if (!vp) return;
    const DimPoint p = car_.ClickPoint(vp);
    switch (car_.CurrentStep()) {
        case Step::Anchor:
            car_.TakePoint(p);
            car_.GoTo(Step::Direction);
            return;
        case Step::Direction:
            // A second point on the first gives no direction: the click is not taken.
            if (p.x == car_.points[0].x && p.y == car_.points[0].y) return;
            car_.TakePoint(p);
            car_.GoTo(Step::Done);
            car_.Place();
            return;
        case Step::Done: return;
    }
}
