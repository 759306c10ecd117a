// NewShape: the tool that builds one shape under construction from the view's input. The
// manager owns it; it owns the shape until Finish keeps it in the list or deletes it.
#pragma once

#include <memory>

#include "model/tools/Draw.h"

class Shape;

// Feeds the input to one shape under construction and keeps or drops it at the end.
class NewShape : public Draw {
public:
    enum class State { Idle, Building };

    using Draw::Draw;
    ~NewShape() override;

    // Takes the shape to build (owned until Finish keeps or deletes it).
    void SetShape(std::unique_ptr<Shape> shape);
    Shape* GetShape() const { return shape_.get(); }
    State GetState() const { return shape_ ? State::Building : State::Idle; }

    void DrawOverlay(Graphics* g, ViewPort* vp) override;
    void OnMouseMove(ViewPort* vp) override;
    void RefreshPreview(ViewPort* vp) override;
    void OnClick(ViewPort* vp) override;
    bool OnPointByCoordinates(PointD p) override;
    // A complete shape (or the shapes a construction tool produced) goes to the end of the
    // list with its owner unchanged; an incomplete one is deleted.
    void Finish() override;
    bool UndoPoint() override;
    bool RedoPoint() override;
    bool IsBaseDrawTool() const override;
    bool IsLineTool() const override;

private:
    std::unique_ptr<Shape> shape_;
};
