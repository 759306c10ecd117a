/*
 * Gives the line tools their shared finish: completion follows the derived tool's
 * KeepsConstruction, hover marks are cleared and the window's choices are switched back on. Window
 * calls do nothing while no line window is open.
 */
#include "drawing/constructions/ModifLine.h"

#include "drawing/lines/Sline.h"
#include "drawing/lines/Spline.h"
#include "model/frame/FrameState.h"
#include "model/shape/ShapeList.h"

void ClearLineHighlights(const Shape* keep) {
    ShapeList* list = Frame().PlanDrawingList();
    if (!list) return;
    for (Shape* s : *list) {
        if (s == keep) continue;
        if (auto* line = dynamic_cast<Sline*>(s)) line->highlighted = false;
        if (auto* curve = dynamic_cast<Spline*>(s)) curve->highlighted = false;
    }
}

ModifLine::ModifLine() {
    producesResults = true;
    GoTo(Step::Pick);
}

void ModifLine::UpdateComplete() {
    Shape::UpdateComplete();
    complete = KeepsConstruction();
    ClearLineHighlights();
    // A pick may have disabled some of these choices, as the stretch tool does, so they are
    // enabled even when the construction is given up.
    if (CurrentStep() == Step::Place) {
        Enable(LinePanelControl::ParallelRadio, true);
        Enable(LinePanelControl::PerpendicularRadio, true);
        Enable(LinePanelControl::StretchRadio, true);
    }
}

void ModifLine::Enable(LinePanelControl control, bool on) {
    if (LineToolPanel* panel = OpenLineToolPanel()) panel->EnableControl(control, on);
}

void ModifLine::ShowDistance(double v) {
    if (LineToolPanel* panel = OpenLineToolPanel()) panel->ShowDistance(v);
}
