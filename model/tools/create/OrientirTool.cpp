/*
 * Builds a measuring triangle from three clicks. The number of vertices held determines the step,
 * so undo, redo and a construction resumed from existing vertices all find their place through
 * FollowVertices. The third click tests the orientation, and either starts over or completes the
 * triangle and announces it.
 */
#include "model/tools/create/OrientirTool.h"

#include <QPointF>

#include "model/frame/MeasuringObjectSet.h"
#include "model/shape/MarkerEllipse.h"
#include "model/shape/ViewPort.h"
#include "model/tools/create/ConstructionToolTable.h"
#include "platform/graphics/Graphics.h"
#include "platform/host/HostServices.h"

namespace {

const ConstructionToolRegistration kOrientirTool{ShapeKinds::Orientir, ConstructionToolOf<OrientirTool, Orientir>()};

constexpr const char* kVertexNames[3] = {"A", "B", "C"};

}  // namespace

OrientirTool::OrientirTool(Orientir& orientir) : orientir_(orientir) { FollowVertices(); }

void OrientirTool::FollowVertices() {
    const std::size_t held = orientir_.vertices.size();
    // Relies on the steps A, B and C having the values 0, 1 and 2: with two vertices held, the
    // next click gives C.
    orientir_.GoTo(held >= 3 ? Step::Done : static_cast<Step>(held));
}

void OrientirTool::OnClick(ViewPort* vp) {
    const Step step = orientir_.CurrentStep();
    if (!vp || step == Step::Done) return;
    orientir_.AddVertex(std::make_unique<MapNodeOrient>(kVertexNames[static_cast<int>(step)], vp->mouseWorld));
    if (step != Step::C) {
        orientir_.GoTo(static_cast<Step>(static_cast<int>(step) + 1));
        return;
    }
    // Orientation can be tested only with three vertices; a refusal empties the list, so the step
    // must return to A with it.
    if (!Orientir::CheckCounterClockwise(orientir_.vertices)) {
        Host().MessageBox(kClockwiseMessage);
        orientir_.vertices.clear();
        orientir_.GoTo(Step::A);
        return;
    }
    orientir_.GoTo(Step::Done);
    // Last: the handler may end the tool, and this tool with it.
    NotifyMeasuringObjectSet();
}

bool OrientirTool::UndoPoint() {
    if (!orientir_.TakeBackVertex()) return false;
    // Taking a vertex back from a finished triangle leaves two, which reopens step C.
    FollowVertices();
    return true;
}

bool OrientirTool::RedoPoint() {
    if (!orientir_.GiveBackVertex()) return false;
    FollowVertices();
    return true;
}

void OrientirTool::DrawPreview(Graphics* g, ViewPort* vp) {
    if (!g || !vp || orientir_.vertices.empty()) return;
    g->SetTransform(vp->GetMatrix());
    // World y points up and drawing y down, hence the negation here and in the lambda below.
    const QPointF k(vp->mouseWorld.x, -vp->mouseWorld.y);
    const std::vector<PointD> p = orientir_.DrawnPoints();
    auto at = [&](size_t i) { return QPointF(p[i].x, -p[i].y); };
    if (p.size() >= 2) g->DrawLine(orientir_.sidePen, at(0), at(1));
    // One vertex gives a single line to the cursor; two give a closed triangle with the cursor as
    // its third corner.
    for (size_t i = 0; i < p.size() && i < 2; ++i) g->DrawLine(orientir_.sidePen, at(i), k);
    for (size_t i = 0; i < orientir_.vertices.size() && i < 2; ++i) {
        // Set again for each vertex, so that none depends on the transform the previous Draw left
        // behind.
        g->SetTransform(vp->GetMatrix());
        orientir_.vertices[i]->Draw(g, vp);
    }
    g->ResetTransform();
    DrawMarkerEllipse(*g, orientir_.cursorPen, vp->mouseClient);
}
