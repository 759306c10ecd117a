#include "model/tools/create/ConstructionTool.h"

#include "model/shape/Shape.h"

void ConstructionTool::OnMove(ViewPort*) {}
void ConstructionTool::RefreshPreview(ViewPort*) {}
void ConstructionTool::DrawPreview(Graphics*, ViewPort*) {}
void ConstructionTool::OnClick(ViewPort*) {}
bool ConstructionTool::OnPointByCoordinates(PointD) { return false; }
bool ConstructionTool::UndoPoint() { return false; }
bool ConstructionTool::RedoPoint() { return false; }
bool ConstructionTool::KeepsConstruction() const { return false; }
bool ConstructionTool::CountsAsLineTool() const { return false; }

void ShapeOwnConstruction::OnMove(ViewPort* vp) { shape_.OnCreateMove(vp); }
void ShapeOwnConstruction::RefreshPreview(ViewPort* vp) { shape_.RefreshCreatePreview(vp); }
void ShapeOwnConstruction::DrawPreview(Graphics* g, ViewPort* vp) { shape_.DrawCreating(g, vp); }
void ShapeOwnConstruction::OnClick(ViewPort* vp) { shape_.OnCreateClick(vp); }
bool ShapeOwnConstruction::OnPointByCoordinates(PointD p) { return shape_.AddPointByCoordinates(p); }
bool ShapeOwnConstruction::UndoPoint() { return shape_.UndoPoint(); }
bool ShapeOwnConstruction::RedoPoint() { return shape_.RedoPoint(); }
