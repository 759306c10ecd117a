// NewShape: the tool that builds one shape under construction from the view's input, through
// the construction tool of the shape's kind. The manager owns it; it owns the shape until
// Finish keeps it in the list or deletes it, and the construction tool as long as the shape.
#pragma once

#include <memory>

#include "model/frame/ToolCode.h"
#include "model/tools/Draw.h"

class ConstructionTool;
class Shape;

// Feeds the input to one shape under construction and keeps or drops it at the end.
class NewShape : public Draw {
public:
    NewShape(ManagSeam& manag, ShapeList* list);
    ~NewShape() override;

    // Takes the shape to build (owned until Finish keeps or deletes it) and makes the
    // construction tool of its kind; `restart` is the tool code whose shape follows a
    // completed one when the kind's tool restarts (none: the construction is made once).
    void SetShape(std::unique_ptr<Shape> shape, ToolCode restart = ToolNone);
    Shape* GetShape() const { return shape_.get(); }
    // The construction tool driving the shape; null without a shape.
    ConstructionTool* Construction() const { return construction_.get(); }
    // Whether finishing now keeps what the construction built outside its shape (a placed
    // line copy, a stretched line): such an end takes an undo snapshot.
    bool KeepsConstruction() const;

    void DrawOverlay(Graphics* g, ViewPort* vp) override;
    void OnMouseMove(ViewPort* vp) override;
    void RefreshPreview(ViewPort* vp) override;
    void OnClick(ViewPort* vp) override;
    bool OnPointByCoordinates(PointD p) override;
    // A complete shape (or the shapes a construction tool produced) goes to the end of the
    // list with its owner unchanged; an incomplete one is deleted.
    void Finish() override;
    // The end of a construction whose shape is complete, the one every route takes (a
    // completing click, a typed value, a curve finished): the manager's tool ends keeping the
    // shape, then the construction's Ending follows (the undo step), then the next shape when
    // the kind's tool is registered to restart (RestartOf). False, and nothing changes, while
    // the shape is incomplete or there is none.
    bool EndIfComplete();
    // Given up, the construction keeps only what it built outside its shape, with an undo step.
    void GiveUp() override;
    bool UndoPoint() override;
    bool RedoPoint() override;
    bool IsBaseDrawTool() const override;
    bool IsLineTool() const override;

private:
    std::unique_ptr<Shape> shape_;
    std::unique_ptr<ConstructionTool> construction_;  // drives shape_; dropped before it
    ToolCode restart_ = ToolNone;
};
