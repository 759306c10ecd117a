// ConstructionTool: the clicks, moves, typed points and preview of one kind of shape under
// construction, a small state machine whose steps have names. The new-shape tool owns it
// beside the shape it drives, and drops it before the shape.
#pragma once

#include <functional>

#include "geometry/PointD.h"

class Graphics;
class Shape;
class ViewPort;

// What follows once the shape of a construction is complete and kept in the drawing (the
// next shape, or none, is the tool's registration's: ToolRestart).
struct ConstructionEnd {
    bool recomputeOrientation = false;  // the photographs' orientation is worked out again first
    bool undoStep = true;               // the kept shape is an undo step of the drawing
    std::function<void()> afterKept;    // run once the shape is kept (with its undo step)
};

// The base does nothing at every event; each kind's tool answers the events it uses.
class ConstructionTool {
public:
    ConstructionTool() = default;
    virtual ~ConstructionTool() = default;
    ConstructionTool(const ConstructionTool&) = delete;
    ConstructionTool& operator=(const ConstructionTool&) = delete;

    // The cursor moved (the view's mouse point is set): hover picks, a moved end, a
    // read-out are worked out here, so that paint only draws them.
    virtual void OnMove(ViewPort* vp);
    // Works out the snap and pick the preview shows at the view's mouse point and keeps it
    // for the paint, which searches nothing. Called on every input event that may change
    // it: a mouse move, a click, a zoom.
    virtual void RefreshPreview(ViewPort* vp);
    // Draws the preview as the last input event left it.
    virtual void DrawPreview(Graphics* g, ViewPort* vp);
    virtual void OnClick(ViewPort* vp);
    // A point typed in the coordinate fields; true when the tool took it.
    virtual bool OnPointByCoordinates(PointD p);
    // The last point taken back and given again; true when anything changed.
    virtual bool UndoPoint();
    virtual bool RedoPoint();
    // Whether ending the tool now keeps what it built in the drawing (a change that then
    // takes an undo snapshot). The base builds nothing outside its shape.
    virtual bool KeepsConstruction() const;
    // Whether the shape under construction counts as a line tool in the step it stands at
    // (the line in its line sub-mode). The base never does.
    virtual bool CountsAsLineTool() const;
    // What the end of a completed construction does after keeping the shape: by default
    // an undo step.
    virtual ConstructionEnd Ending() const;
};
