// ManagPlanSum: the general plan (plan 0), which shows deep copies of the plans of several
// measuring objects, each moved and turned into place by two clicks. ProjectPlans owns it.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "geometry/PointD.h"
#include "model/manag/ManagPlan.h"
#include "model/settings/CommonData.h"
#include "model/shape/DrawOrder.h"
#include "model/shape/PhotoRenumbering.h"
#include "model/shape/ShapeList.h"

// One plan placed on the general plan: the plan it was taken from and its own copy.
struct SubPlan {
    ManagPlan* source = nullptr;         // a plan of the plan view; not owned
    std::unique_ptr<ManagPlan> copy;     // what the general plan shows, moves and turns
    std::vector<NodeCopy> nodes;         // the copy's nodes and vertices with the source's

    // The copy's clone of the source node `node`; null when the copy holds none.
    Shape* CopyOf(const Shape* node) const;
};

class ManagPlanSum : public ManagPlan {
public:
    // Placement steps of the newest copy (1, 2) and of the selected copy (3, 4).
    enum State : int { Idle = 0, Following = 1, Turning = 2, FollowingSelected = 3, TurningSelected = 4 };

    ManagPlanSum();
    ~ManagPlanSum() override;

    // The copies' drawings by layer, the own drawing by layer, then the copies' nodes and
    // triangles; a copy being placed is drawn over them. Moves nothing.
    void PaintPlan(Graphics* g, ViewPort* vp, PaintGate* gate = nullptr) override;

    // A copy of `source`, picked at `point`, starts to follow the cursor. A plan placed
    // already gets the message "элемент есть" and nothing changes.
    void AddSubPlan(ManagPlan& source, PointD point) override;
    // The copy's reference point goes to the pivot, and the copy starts to turn about it.
    void BeginRotate(PointD point) override;
    // The copy's direction is fixed towards `point`; the placement is complete.
    void EndRotate(PointD point) override;
    // The same two steps for the selected copy; without one no copy changes.
    void BeginRotateSelected(PointD point);
    void EndRotateSelected(PointD point);

    // The cursor moved to `world` (y up) on the general plan: the copy being placed
    // follows it (steps 1, 3) or turns towards it (steps 2, 4).
    void OnMouseMove(PointD world);
    // A click of the placement modes at `world`: fixes the pivot (ToolPlacePivot,
    // ToolPlaceSelectedPivot; the mode goes on to the turn that follows each) or the
    // direction (ToolPlaceTurn, ToolPlaceSelectedTurn). False for the other modes.
    bool OnPlacementClick(PointD world);
    // Replays a stored placement: the three points of the record, as the two clicks made them.
    void ReplayPlacement(ManagPlan& source, const MultiObjectRecord& record);

    void ClearSubPlans();
    // Takes the copy of `source` off the general plan. Its nodes go for good: the general
    // plan's shapes tied to them go as shapes tied to a deleted node do.
    void RemoveSubPlan(const ManagPlan* source);
    // Replaces the placed copy of `source` by a fresh copy placed where the old one stood
    // (a node was added to or taken from the plan). The general plan's shapes tied to the
    // old copy's nodes, in the drawing, in the undo snapshots and under construction, are
    // tied to the fresh copies of the same nodes; those tied to a copy without a successor
    // stay where they stand, untied from it, and no pointer to it is left behind. The tool
    // mode stays. Nothing happens for a plan without a placed copy.
    void RebuildSubPlan(ManagPlan& source);
    // Every placed copy whose plan gained or lost a node since it was made is made again
    // (RebuildSubPlan).
    void FollowSources();
    // Shapes of `source` are about to be deleted: the copies' entries let go of those that
    // are their sources (a node, or the measuring object holding a vertex). Takes no memory.
    void SourceShapesGone(const ManagPlan& source, const DyingShapes& dying) noexcept;
    // Node `node` of `source` is about to be deleted: the general plan's shapes tied to
    // its copy go with it, as the source plan's own do.
    void SourceNodeGone(const ManagPlan& source, const Shape* node);
    // The photographs were renumbered, each measuring object's as `byPlan` says: a stored
    // point of the general plan's drawing, its snapshots and the shape under construction
    // that names a copy's node takes the new numbers of that copy's measuring object, and
    // the copies' nodes take their sources' new numbers.
    void RenumberCopiesPhotoTies(const std::map<int, PhotoRenumbering>& byPlan);
    // Every copy's point list, in placement order (the plan view's point list).
    ShapeList& GatherPointLists();
    // Every copy's drawing, then the general plan's own (the plan view's drawing list).
    ShapeList& GatherPlanLists();
    // The copies' shapes too: the plan view's tools search them on the general plan.
    void ClearToolMarks() override;
    // The copies, whose placement fields the settings stream stores.
    std::vector<const Manag*> PlacedCopies() const;
    const SubPlan* FindSubPlan(const ManagPlan* source) const;
    std::size_t SubPlanCount() const { return subPlans.size(); }

    std::vector<std::unique_ptr<SubPlan>> subPlans;
    int state = Idle;
    PointD pivot;
    double lastAngle = 0.0;
    ShapeList pointList;
    ShapeList planList;
    SubPlan* selected = nullptr;  // the copy ToolPlaceSelectedPivot and -Turn act on

protected:
    // The general plan's own point list, then every copy's.
    std::vector<const ShapeList*> NodeSearchLists() const override;

private:
    // The copies' drawings together and the own drawing, in drawing order between paints.
    DrawOrder copiesOrder_;
    DrawOrder ownOrder_;

    ManagPlan* NewestCopy() const;
    // Takes the copy of `source` out of the list (the gathered lists and the selection let
    // go of it); null when there is none. `newest` tells whether it was the last placed.
    std::unique_ptr<SubPlan> TakeSubPlan(const ManagPlan* source, bool& newest);
    // Moves every tie to `from` over to `to`: the drawing, the snapshots, the shape
    // under construction.
    void RetieEverywhere(const Shape* from, Shape* to);
    // Drops every pointer the general plan, its snapshots and the frame keep to the
    // nodes and shapes of `sub`'s copy, which is about to be deleted.
    void ForgetCopyNodes(const SubPlan& sub);
    // True when the nodes of the copy are no longer those of its plan: an entry lost its
    // source, or the plan holds a node or vertex the copy has none of.
    static bool OutOfDate(const SubPlan& sub);
    // Turns `copy` about the pivot towards `point` by what it lacks since the last step.
    void TurnTowards(ManagPlan& copy, PointD point);
    void FinishTurn(ManagPlan& copy, PointD point);
};

// The general plan in use, or null while there is none.
ManagPlanSum* GeneralPlan();
