// ManagSeam: a manager as the shapes, nodes and tools reach it, which sit below the managers'
// folder: the manager the frame shows in a view (FrameState::ViewSeam), or the owner of a
// tool. Manag implements it; the frame hands out managers, seen through it with SeamOf.
#pragma once

#include <memory>
#include <vector>

#include "model/frame/ToolCode.h"

class Draw;
class Manag;
class MapNode;
class Shape;
class ShapeList;
class ViewPort;

class ManagSeam {
public:
    // --- What the manager holds. ---
    virtual ShapeList& PointList() = 0;    // list 1: the photograph's objects, or a plan's points
    virtual ShapeList& DrawingList() = 0;  // list 2: the drawing of a plan or fragment
    // Among the photographs with a measuring object; -1 when none.
    virtual int PhotoNumber() const = 0;

    // --- The nodes of a photograph or plan on show. ---
    virtual void ShowNodeDeltas(bool on) = 0;
    // A photograph's node selection at the view's mouse point (Manag::SelectNodeAt).
    virtual void SelectPhotoNodeAt(ViewPort* vp) = 0;
    // Takes the stereo mark paired with `pairList` numbered n (Manag::DeleteMapNode) or the
    // mono mark numbered n (Manag::DeleteMapNodeMono) out; the caller gets it, or null.
    virtual std::unique_ptr<Shape> TakeOutStereoMark(const ShapeList* pairList, int n) = 0;
    virtual std::unique_ptr<Shape> TakeOutMonoMark(int n) = 0;
    // The plan node that stands for a photograph node; null on a manager that is no plan.
    virtual Shape* FindPlanNode(MapNode* node) const = 0;

    // --- What its tools ask of the manager that owns them. ---
    virtual Draw* CurrentTool() const = 0;
    virtual void CancelTool() = 0;
    virtual void StartNewShapeOnPhoto(ToolCode typeCode) = 0;
    virtual void StartNewShape(ToolCode typeCode) = 0;
    virtual void PushUndoSnapshot() = 0;
    virtual void HitTestSelectionMarks(ViewPort* vp) = 0;
    virtual void IdleClick(ViewPort* vp) = 0;
    virtual void ForgetShapes(const std::vector<const Shape*>& gone) = 0;
    virtual void DiscardShape(Shape* s) = 0;

protected:
    ~ManagSeam() = default;
};

// The manager seen through its seam; null for null. Defined beside Manag, which implements it.
ManagSeam* SeamOf(Manag* manag);
