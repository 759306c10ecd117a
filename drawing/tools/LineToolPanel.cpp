/*
 * Keeps two unowned pointers, the open window and the current fillet tool. Registering replaces
 * the previous one; clearing takes effect only for the object still registered, so its successor
 * stays.
 */
#include "drawing/tools/LineToolPanel.h"

namespace {
LineToolPanel* gPanel = nullptr;
TypedRadiusTarget* gFillet = nullptr;
}  // namespace

LineToolPanel* OpenLineToolPanel() { return gPanel; }
void SetOpenLineToolPanel(LineToolPanel* panel) { gPanel = panel; }
void ClearOpenLineToolPanel(const LineToolPanel* panel) {
    if (gPanel == panel) gPanel = nullptr;
}

TypedRadiusTarget* RegisteredFilletTool() { return gFillet; }
void RegisterFilletTool(TypedRadiusTarget* tool) { gFillet = tool; }
void UnregisterFilletTool(const TypedRadiusTarget* tool) {
    if (gFillet == tool) gFillet = nullptr;
}
