/*
 * Takes a dimension line's two ends and its leader point, moving the step from First through
 * Second and Leader to Done. A click runs its own snap search, which leaves its result in the
 * DimLine as snapPoint and nodeUnderCursor, and TakeEnd reads both from there. A refused click
 * leaves the step as it was, so the same end is asked for again.
 */
#include "drawing/tools/DimLineTool.h"

#include "drawing/shared/PointRules.h"
#include "model/frame/FrameState.h"
#include "model/shape/ViewPort.h"
#include "model/tools/create/ConstructionToolTable.h"
#include "platform/graphics/Graphics.h"
#include "platform/host/HostServices.h"

namespace {

constexpr const char* kPickPoint = "Укажите точку";

const ConstructionToolRegistration kDimLineTool{ShapeKinds::DimLine, ConstructionToolOf<DimLineTool, DimLine>()};

}  // namespace

void DimLineTool::OnClick(ViewPort* vp) {
    if (!DimensionsShown()) return;
    const CommonData& data = Frame().Data();
    // The plan colour is read from the settings at each click, so a colour changed between two
    // clicks holds from the next one on.
    if (line_.planFlag) line_.SetColor(data.rDimLineP, data.gDimLineP, data.bDimLineP);
    switch (CurrentStep()) {
        case Step::First:
        case Step::Second: TakeEnd(vp); return;
        case Step::Leader:
            line_.TakeLeaderPoint(vp->mouseWorld);
            GoTo(Step::Done);
            return;
        case Step::Done: return;
    }
}

void DimLineTool::TakeEnd(ViewPort* vp) {
    Graphics probe;
    // On a plan the ends are plan nodes: a camera station is stored without photographs
    // and could not be found again when the project is opened.
    const bool onNode = line_.SnapToNode(&probe, vp, true, line_.planFlag) && line_.nodeUnderCursor &&
                        !(line_.planFlag && line_.nodeUnderCursor->IsA(ShapeKinds::TsNode));
    if (!onNode) {
        Host().MessageBox(kPickPoint);
        return;
    }
    // Both ends on one node measure nothing: the second must be another node.
    if (CurrentStep() == Step::Second && line_.nodeUnderCursor == line_.boundNode1) {
        Host().MessageBox(kOtherCoordinateMessage);
        return;
    }
    // A copy is taken so that clearing page3 leaves the snapPoint of the DimLine as the search set
    // it.
    DimPoint p = line_.snapPoint;
    p.page3 = kNotSet;
    if (CurrentStep() == Step::First) {
        line_.TakeFirstEnd(p, line_.nodeUnderCursor);
        GoTo(Step::Second);
    } else {
        line_.TakeSecondEnd(p, line_.nodeUnderCursor);
        GoTo(Step::Leader);
    }
}

void DimLineTool::DrawPreview(Graphics* g, ViewPort* vp) {
    if (!DimensionsShown()) return;
    g->SetTransform(vp->GetMatrix());
    switch (CurrentStep()) {
        case Step::First: DrawDimensionSnap(g, vp, line_); return;
        case Step::Second:
            line_.DrawToCursor(g, vp);
            DrawDimensionSnap(g, vp, line_);
            return;
        case Step::Leader:
        case Step::Done: line_.DrawWithLeaderAt(g, vp, vp->mouseWorld); return;
    }
}

void DimLineTool::RefreshPreview(ViewPort* vp) {
    // Clearing comes before the tests: with dimensions hidden, or both ends placed, no ring of an
    // earlier move may stay behind. The comparison with Leader relies on First and Second standing
    // before it in Step.
    line_.previewMarks.clear();
    if (vp && DimensionsShown() && CurrentStep() < Step::Leader) line_.PreviewSnapToNode(vp, line_.planFlag);
}

ConstructionEnd DimLineTool::Ending() const {
    ConstructionEnd ending;
    ending.recomputeOrientation = true;
    return ending;
}
