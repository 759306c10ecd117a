/*
 * Idle behaviour of a tool: moves hit-test the selection marks, clicks and giving up go to the
 * manager, and the other handlers do nothing or answer false.
 */
#include "model/tools/Draw.h"

#include "model/frame/FrameState.h"
#include "model/frame/ManagSeam.h"

void Draw::DrawOverlay(Graphics*, ViewPort*) {}
// RefreshPreview is virtual, so a tool that overrides just that one gets it on moves too.
void Draw::OnMouseMove(ViewPort* vp) { RefreshPreview(vp); }

void Draw::RefreshPreview(ViewPort* vp) {
    // With no tool chosen the node under the cursor shows its selection mark.
    if (Frame().ToolMode == ToolNone) manag_.HitTestSelectionMarks(vp);
}
void Draw::OnClick(ViewPort* vp) { manag_.IdleClick(vp); }
bool Draw::OnPointByCoordinates(PointD) { return false; }
bool Draw::DeleteSelection() { return false; }
void Draw::Finish() {}
void Draw::GiveUp() { manag_.CancelTool(); }
bool Draw::UndoPoint() { return false; }
bool Draw::RedoPoint() { return false; }
bool Draw::IsBaseDrawTool() const { return false; }
bool Draw::IsLineTool() const { return false; }
