// Draw: the idle tool a view hands its paints and clicks to while no other tool works, and
// the base of the other tools. A manager owns its tools; each works on one of its lists.
#pragma once

#include <QRectF>
#include <vector>

#include "geometry/PointD.h"

class Graphics;
class ManagSeam;
class ShapeList;
class ViewPort;

// What the last input a tool heard (a move, a refresh of its preview) changed on the view:
// the whole view, or boxes in device pixels (none when nothing changed).
struct RepaintArea {
    bool whole = true;
    std::vector<QRectF> boxes;
};

// The idle tool: hit-tests the nodes for their selection marks while no tool is chosen.
// Base of the others.
class Draw {
public:
    Draw(ManagSeam& manag, ShapeList* list) : manag_(manag), list_(list) {}
    virtual ~Draw() = default;
    Draw(const Draw&) = delete;
    Draw& operator=(const Draw&) = delete;

    // Draws what the tool shows under the shapes; it tests nothing (the hit tests and
    // snaps are made on input and kept).
    virtual void DrawOverlay(Graphics* g, ViewPort* vp);
    // The cursor moved (the view's mouse point is already set); before the view repaints.
    virtual void OnMouseMove(ViewPort* vp);
    // An input event other than a move (a click, a zoom) may have changed what the
    // preview shows at the cursor: the snap is worked out again for the next paint.
    virtual void RefreshPreview(ViewPort* vp);
    // What the last OnMouseMove or RefreshPreview changed on the view. A tool that cannot
    // tell answers the whole view.
    virtual RepaintArea LastChange() const { return {}; }
    // A click at the view's mouse point. The idle tool hands it to its manager
    // (Manag::IdleClick).
    virtual void OnClick(ViewPort* vp);
    virtual bool OnPointByCoordinates(PointD p);
    // True when something was removed; the caller then pushes an undo snapshot.
    virtual bool DeleteSelection();
    virtual void Finish();
    // The tool is given up (Escape, another tool, a save, a close): it ends through its
    // manager's CancelTool, which lowers the marks it raised; what it keeps of its work takes
    // an undo step.
    virtual void GiveUp();
    virtual bool UndoPoint();
    virtual bool RedoPoint();
    // Queries about the shape under construction: a line-family shape; a line tool.
    virtual bool IsBaseDrawTool() const;
    virtual bool IsLineTool() const;

    ShapeList* List() const { return list_; }

protected:
    ManagSeam& manag_;  // the manager that owns the tool
    ShapeList* list_;  // not owned
};
