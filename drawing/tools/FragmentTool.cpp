#include "drawing/tools/FragmentTool.h"

#include "model/frame/FrameState.h"
#include "model/shape/ViewPort.h"
#include "model/tools/create/ConstructionToolTable.h"

namespace {

// One placing per choice in the dialog: nothing follows the kept shape but its undo step.
const ConstructionToolRegistration kFragmentTool{ShapeKinds::BmpRectFrag, ConstructionToolOf<FragmentTool, BmpRectFrag>(),
                                                 ToolRestart::None};

}  // namespace

FragmentTool::FragmentTool(BmpRectFrag& frag) : frag_(frag) {
    const std::size_t held = frag_.points.size();
    frag_.GoTo(held == 0 ? Step::Anchor : held == 1 ? Step::Direction : Step::Done);
}

void FragmentTool::RefreshPreview(ViewPort* vp) {
    frag_.previewMarks.clear();
    if (frag_.IsLoaded() && vp) frag_.PreviewSnapToNode(vp, false);
}

void FragmentTool::DrawPreview(Graphics* g, ViewPort* vp) {
    if (!frag_.IsLoaded()) return;
    const PointD m = vp->mouseWorld;
    PointD s{0.0, 0.0}, d{0.0, 0.0};
    if (frag_.CurrentStep() == Step::Anchor) {
        s = {m.x - frag_.anchor.drawPoint.x * frag_.fsc, m.y - frag_.anchor.drawPoint.y * frag_.fsc};
        d = {s.x + 100.0, s.y};
    } else {
        frag_.ComputeBaseLine({frag_.points[0].x, frag_.points[0].y}, m, s, d);
    }
    // Drawn where the click would lay it; the fragment itself changes only on the clicks.
    frag_.DrawOn(g, vp, frag_.CornersOn(s, d));
    DrawSnapMarks(g, vp, frag_.previewMarks);
}

void FragmentTool::OnClick(ViewPort* vp) {
    if (!vp) return;
    Shape* bound = nullptr;
    switch (frag_.CurrentStep()) {
        case Step::Anchor: {
            const DimPoint p = frag_.ClickPoint(vp, bound);
            frag_.TakeFirstPoint(p, bound);
            if (!Frame().Data().bFragNoRotate) {
                frag_.GoTo(Step::Direction);
                return;
            }
            // An unturned fragment runs along x from its one point, bound to the same node.
            DimPoint second = p;
            second.x += 1.0;
            frag_.TakeSecondPoint(second, bound);
            Place();
            return;
        }
        case Step::Direction: {
            const DimPoint p = frag_.ClickPoint(vp, bound);
            // A second point on the first gives no direction: the click is not taken.
            if (p.x == frag_.points[0].x && p.y == frag_.points[0].y) return;
            frag_.TakeSecondPoint(p, bound);
            Place();
            return;
        }
        case Step::Done: return;
    }
}

void FragmentTool::Place() {
    frag_.GoTo(Step::Done);
    frag_.Place();
}

void FragmentTool::Scale(bool up) {
    if (up)
        frag_.ScaleUp();
    else
        frag_.ScaleDown();
}
