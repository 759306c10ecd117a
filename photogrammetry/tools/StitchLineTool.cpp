/*
 * Draws an OrientLine with two clicks, each of which must land on a stereo mark. The ends and the
 * step live in the line, not in the tool: OnClick moves the step forward, while UndoPoint and
 * RedoPoint change the ends and have FollowEnds work the step out again.
 */
#include "photogrammetry/tools/StitchLineTool.h"

#include <QPointF>

#include "model/shape/ViewPort.h"
#include "model/tools/create/ConstructionToolTable.h"
#include "platform/graphics/Graphics.h"
#include "platform/host/HostServices.h"

namespace {

const ConstructionToolRegistration kStitchLineTool{ShapeKinds::OrientLine,
                                                   ConstructionToolOf<StitchLineTool, OrientLine>()};

}  // namespace

StitchLineTool::StitchLineTool(OrientLine& line) : line_(line) { FollowEnds(); }

// No ends give First, one gives Second, two or more give Done, so a line that already holds one
// end goes on with its second click.
void StitchLineTool::FollowEnds() {
    const std::size_t held = line_.points.size();
    line_.GoTo(held == 0 ? Step::First : held == 1 ? Step::Second : Step::Done);
}

void StitchLineTool::OnClick(ViewPort* vp) {
    if (!vp) return;
    MapNode* node = line_.StereoMarkAtCursor(vp);
    if (!node) {
        Host().MessageBox(OrientLine::PromptFor(line_.points.size()), "ZKV", MsgButtons::Ok);
        return;
    }
    switch (line_.CurrentStep()) {
        case Step::First:
            line_.TakeEnd(*node);
            line_.GoTo(Step::Second);
            return;
        case Step::Second:
            line_.TakeEnd(*node);
            line_.GoTo(Step::Done);
            line_.TellDone();
            return;
        case Step::Done: return;
    }
}

bool StitchLineTool::UndoPoint() {
    if (!line_.TakeBackEnd()) return false;
    FollowEnds();
    return true;
}

bool StitchLineTool::RedoPoint() {
    if (!line_.GiveBackEnd()) return false;
    FollowEnds();
    return true;
}

void StitchLineTool::DrawPreview(Graphics* g, ViewPort* vp) {
    if (!g || !vp) return;
    vp->ApplyTransform(*g);
    if (line_.CurrentStep() == Step::Second) {
        const DimPoint& first = line_.points[0];
        // The stored end is mapped to client pixels, with y negated. The mouse is already in
        // client pixels, so the line is drawn without the transform, which is then restored for
        // the snap marks.
        const QPointF a = vp->GetMatrix().Map(QPointF(first.x, -first.y));
        g->ResetTransform();
        g->DrawLine(line_.arrowPen, a, QPointF(vp->mouseClient.x, vp->mouseClient.y));
        vp->ApplyTransform(*g);
    }
    DrawSnapMarks(g, vp, line_.previewMarks);
}

void StitchLineTool::RefreshPreview(ViewPort* vp) {
    if (vp) line_.PreviewSnapToNode(vp, false);
}
