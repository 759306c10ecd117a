#include "model/tools/Draw.h"

void Draw::DrawOverlay(Graphics*, ViewPort*) {}
void Draw::OnMouseMove(ViewPort*) {}
void Draw::RefreshPreview(ViewPort*) {}
void Draw::OnClick(ViewPort*) {}
bool Draw::OnPointByCoordinates(PointD) { return false; }
bool Draw::DeleteSelection() { return false; }
void Draw::Finish() {}
bool Draw::UndoPoint() { return false; }
bool Draw::RedoPoint() { return false; }
bool Draw::IsBaseDrawTool() const { return false; }
bool Draw::IsLineTool() const { return false; }
