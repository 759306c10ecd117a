#include "drawing/tools/ChangeParamTool.h"

#include "model/frame/FrameState.h"
#include "model/manag/DrawingHolder.h"
#include "model/manag/Manag.h"
#include "model/nodes/MapNode.h"
#include "model/tools/create/ConstructionToolTable.h"
#include "platform/host/HostServices.h"

namespace {

const ConstructionToolRegistration kChangeParamTool{ShapeKinds::ChangeParam,
                                                    ConstructionToolOf<ChangeParamTool, ChangeParam>()};

}  // namespace

void ChangeParamTool::DrawPreview(Graphics* g, ViewPort* vp) {
    if (!Picking()) return;
    if (Shape* target = change_.ShapeUnderCursor()) target->DrawHitMark(g, vp);
}

void ChangeParamTool::RefreshPreview(ViewPort* vp) {
    if (!Picking()) return;
    // The shared search passes measuring objects and camera stations over.
    change_.SetShapeUnderCursor(change_.FindShapeAt(nullptr, vp));
}

void ChangeParamTool::OnClick(ViewPort*) {
    if (!Picking()) return;
    Shape* target = change_.ShapeUnderCursor();
    if (!target) {
        Host().MessageBox(kPickObjectToEdit, "ZKV", MsgButtons::Ok);
        return;
    }
    // A node has its description edited, never its colour.
    if (target->IsA(ShapeKinds::MapNode)) {
        if (auto* node = dynamic_cast<MapNode*>(target)) Frame().EditNodeInfo(*node);
        return;
    }
    // One undo step per confirmed change: otherwise an undo followed by a redo would
    // bring back the drawing without it.
    if (!Frame().EditShapeParams(*target)) return;
    if (Manag* holder = DrawingHolderOf(target)) holder->PushUndoSnapshot();
}
