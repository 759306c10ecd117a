// OrientirTool: the measuring-object tool of a photograph, three clicks for the vertices A,
// B, C counter-clockwise, a vertex taken back and given again on request. The new-shape
// tool owns it beside the Orientir it builds.
#pragma once

#include "model/nodes/Orientir.h"
#include "model/tools/create/ConstructionTool.h"

class OrientirTool : public ConstructionTool {
public:
    using Step = Orientir::Step;

    // The construction goes on from the vertices the measuring object holds.
    explicit OrientirTool(Orientir& orientir);

    // The sides taken and those to the cursor, the first two vertices and the aiming ring.
    void DrawPreview(Graphics* g, ViewPort* vp) override;
    // A, B, then C with the counter-clockwise test; a clockwise triangle is refused with a
    // message and every vertex removed. A completed one is told to the measuring-object
    // handler.
    void OnClick(ViewPort* vp) override;
    bool UndoPoint() override;
    bool RedoPoint() override;

private:
    // The step of the vertices held.
    void FollowVertices();

    Orientir& orientir_;
};
