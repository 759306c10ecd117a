// Draw, NewShape, EditShape, EditShapePlan, EditVoronka: the interaction tools a view hands
// its paints and clicks to. A manager owns its five tools; each works on one of its lists.
#pragma once

#include <memory>

#include "geometry/PointD.h"

class Graphics;
class Manag;
class Shape;
class ShapeList;
class ViewPort;

// The idle tool: does nothing. Base of the others.
class Draw {
public:
    Draw(Manag& manag, ShapeList* list) : manag_(manag), list_(list) {}
    virtual ~Draw() = default;
    Draw(const Draw&) = delete;
    Draw& operator=(const Draw&) = delete;

    virtual void DrawOverlay(Graphics* g, ViewPort* vp);
    // The cursor moved (the view's mouse point is already set); before the view repaints.
    virtual void OnMouseMove(ViewPort* vp);
    // An input event other than a move (a click, a zoom) may have changed what the
    // preview shows at the cursor: the snap is worked out again for the next paint.
    virtual void RefreshPreview(ViewPort* vp);
    virtual void OnClick(ViewPort* vp);
    virtual bool OnPointByCoordinates(PointD p);
    // True when something was removed; the caller then pushes an undo snapshot.
    virtual bool DeleteSelection();
    virtual void Finish();
    virtual bool UndoPoint();
    virtual bool RedoPoint();
    // Queries about the shape under construction: a line-family shape; a line tool.
    virtual bool IsBaseDrawTool() const;
    virtual bool IsLineTool() const;

    ShapeList* List() const { return list_; }

protected:
    Manag& manag_;
    ShapeList* list_;  // not owned
};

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

// Hover-tests and edits every shape of its list.
class EditShape : public Draw {
public:
    using Draw::Draw;
    void DrawOverlay(Graphics* g, ViewPort* vp) override;
    // The shapes being edited work out their drag previews.
    void OnMouseMove(ViewPort* vp) override;
    void RefreshPreview(ViewPort* vp) override;
    void OnClick(ViewPort* vp) override;
    // Ends every edit and turns the discrepancy labels off on both photo views.
    void Finish() override;
};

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

    EditShapePlan(Manag& manag, ShapeList* list, ShapeList* secondList)
        : EditShape(manag, list), secondList_(secondList) {}

    void DrawOverlay(Graphics* g, ViewPort* vp) override;
    void OnClick(ViewPort* vp) override;
    bool DeleteSelection() override;

    ShapeList* SecondList() const { return secondList_; }

private:
    bool DeleteHoveredPlanNode();
    bool DeleteHoveredInMainList();

    ShapeList* secondList_;  // a plan's point list; null on other managers; not owned
};

// Edits craters only.
class EditVoronka : public EditShape {
public:
    using EditShape::EditShape;
    void DrawOverlay(Graphics* g, ViewPort* vp) override;
    void OnClick(ViewPort* vp) override;
};
