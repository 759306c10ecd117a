// EditShapePlan: the plan's editing tool, which hovers one shape at a time and deletes the
// hovered one. The plan manager owns it; it reads the plan's point list, which it does not own.
#pragma once

#include "model/tools/edit/EditShape.h"

// The plan's editing tool: one hovered shape at a time, found in an order of preference by
// class and tool mode, and deletion of the hovered shape.
class EditShapePlan : public EditShape {
public:
    // The steps of the hover search, in order.
    enum class HoverStep {
        PointListInDeleteMode,  // nodes of the point list (delete mode only)
        OrdinaryShapes,         // everything but measuring object, stations, craters, pictures, arcs
        CratersAndArcs,         // delete mode
        ArcsInMoveMode,         // move mode
        Pictures,               // move and delete modes
    };

    EditShapePlan(ManagSeam& manag, ShapeList* list, ShapeList* secondList)
        : EditShape(manag, list), secondList_(secondList) {}

    // Draws the marks of the hovered shapes, the point list's nodes too in delete mode.
    void DrawOverlay(Graphics* g, ViewPort* vp) override;
    void OnClick(ViewPort* vp) override;
    bool DeleteSelection() override;

protected:
    RepaintArea UpdateHover(ViewPort* vp) override;

private:
    bool DeleteHoveredPlanNode();
    bool DeleteHoveredInMainList();

    ShapeList* secondList_;  // a plan's point list; null on other managers; not owned
};
