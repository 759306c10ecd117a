/*
 * Neutral answers to each event and query, which let a plain ConstructionTool serve a shape kind
 * that has no tool of its own.
 */
#include "model/tools/create/ConstructionTool.h"

void ConstructionTool::OnMove(ViewPort*) {}
void ConstructionTool::RefreshPreview(ViewPort*) {}
void ConstructionTool::DrawPreview(Graphics*, ViewPort*) {}
void ConstructionTool::OnClick(ViewPort*) {}
bool ConstructionTool::OnPointByCoordinates(PointD) { return false; }
bool ConstructionTool::UndoPoint() { return false; }
bool ConstructionTool::RedoPoint() { return false; }
bool ConstructionTool::KeepsConstruction() const { return false; }
bool ConstructionTool::CountsAsLineTool() const { return false; }
// Empty braces take the member defaults: an undo step, no orientation recompute, no follow-up
// call.
ConstructionEnd ConstructionTool::Ending() const { return {}; }
