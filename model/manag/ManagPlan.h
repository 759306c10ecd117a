// ManagPlan: the manager of one plan (1..6 per measuring object): list 1 holds the
// triangle, camera stations and plan nodes rebuilt from the photographs, list 2 the drawing
// with its undo history. The plan document (ProjectPlans) owns the plans.
#pragma once

#include <functional>
#include <vector>

#include "geometry/MeasuringSides.h"
#include "geometry/PlanJoin.h"
#include "geometry/Point3.h"
#include "geometry/PointD.h"
#include "geometry/StereoMono.h"
#include "model/manag/Manag.h"
#include "model/shape/DrawOrder.h"

class CommonData;
struct DimPoint;
class ManagList;
class MapNode;
class MapNodeMono;
class NodeRenumbering;
class PhotoRenumbering;
class Orientir;
class TsNode;

// A node or vertex of a plan copy with the node of the plan it was copied from.
struct NodeCopy {
    const Shape* source = nullptr;  // a node of the source plan; not owned
    Shape* copy = nullptr;          // its clone in the copy; not owned
    const Shape* holder = nullptr;  // the measuring object holding a source vertex; not owned
};

class ManagPlan;

// The plan the plan view shows, or null while there is none.
ManagPlan* ShownPlan();

class ManagPlan : public Manag {
public:
    explicit ManagPlan(int planNumber);
    ~ManagPlan() override;

    // Builds this plan as a deep copy of `source` (the general plan's copy of a plan):
    // drawing and point list cloned, the drawing's ties moved onto the cloned nodes and
    // vertices, then moved so that the insertion point lands on the origin. Answers each
    // cloned node and vertex with the node it copies.
    std::vector<NodeCopy> CopyFrom(const ManagPlan& source);

    // --- drawing ---
    // The tool overlay, then the drawing, then the point list over it, each in layer order
    // (shapes of one layer in list order); with a gate, each shape is drawn through it.
    virtual void PaintPlan(Graphics* g, ViewPort* vp, PaintGate* gate = nullptr);
    // Plan dimension colour of the settings on every DimLine and DimPlan of the drawing.
    void RecolorDims();
    // New pens at the settings' dimension pen width on every DimLine and DimPlan of the
    // drawing (after that width changed); no value is computed.
    void RecomputeDims();
    void SetMarkerSize(float size) override;
    void RefreshNodes();
    // The shown point list: the general plan's gathered one when it is shown.
    ShapeList& SelectionMarkList() override;

    // --- the measuring object on the plan ---
    // Moves the vertices of the plan's first Orientir onto the triangle of the sides,
    // turned by zAngRot (degrees), then by the axis turns xAngRot and yAngRot (radians), as
    // every computed point of the plan is. The vertex objects stay, so shapes bound to them do.
    void ComputeTriangle(const MeasuringSides& sides, double zAngRotDegrees, double xAngRot = 0.0,
                         double yAngRot = 0.0);
    // Makes the plan's Orientir when the set has a measuring object and the plan none,
    // turned as ComputeTriangle turns it.
    void EnsureOrientir(const ManagList& photos, const MeasuringSides& sides, double zAngRotDegrees,
                        double xAngRot = 0.0, double yAngRot = 0.0);
    void RemoveSecondOrientir();
    Orientir* FirstOrientir() const;

    // --- camera stations ---
    // Places or moves the station of the photograph at `camera`, with the join of the
    // photograph's measuring object and then the plan turn, as its nodes get them.
    // A new station is labelled `photoNumberOf` and stays unnumbered.
    void UpdateCameraPoints(Manag& photo, const Point3& camera, int photoNumberOf, const PlanPlacement& placement);
    // The same with the plan turn (degrees) only.
    void UpdateCameraPoints(Manag& photo, const Point3& camera, int photoNumberOf, double zAngRotDegrees);
    void NumberCameraPoint(const Manag& photo);
    // Removes the station; every drawing shape tied to it stays where it stands, untied
    // from it (by pointer and by its stored numbers), with its other ties.
    void RemoveCameraPoint(const ShapeList* photoList);
    void HighlightCameraPoints(int a, int b);
    TsNode* FindCameraPoint(const ShapeList* photoList) const;

    // --- plan nodes ---
    // The pages are stored smaller first; the pair is the same either way round.
    MapNode* AddMapNode(int number, int page1, int page2, MapNode* node1, MapNode* node2, const Point3& p);
    // Updates the counterpart of this photograph node when there is one, else adds it.
    MapNodeMono* AddMapNodeMono(int photoNumber, MapNodeMono* node, const Point3& p);
    void UpdateMapNode(const MapNode* node1, const MapNode* node2, const Point3& p);
    void UpdateMapNodeMono(const MapNodeMono* node, const Point3& p);
    Shape* FindPlanNode(MapNode* node) const override;
    bool HasNodeOf(const MapNode* node) const;
    // A stereo node by number and photograph pair, a mono node by number and photograph,
    // searched in the point lists of NodeSearchLists.
    MapNode* FindMapNodeByNumber(int number, int page1, int page2) const;
    MapNodeMono* FindMapNodeMonoByNumber(int number, int page3) const;
    // The camera station of photograph `number` (on the general plan, a copy's), searched
    // in the same lists.
    MapNode* FindStationByNumber(int number) const;
    // A measuring-object vertex by its (negative) number, searched in the same lists. The
    // general plan holds one measuring object per placed copy, all numbered alike: of the
    // vertices with that number the one drawn nearest to `at`, the position stored with it.
    Shape* FindVertexByNumber(int number, PointD at) const;
    // Remove a photograph node's plan counterpart; the shapes tied to it stay, untied
    // from it, and the remaining nodes of the same pair (or, for mono nodes, the same photograph)
    // close the gap in the numbering.
    void DeleteMapNode(const MapNode* node);
    void DeleteMapNodeMono(const MapNodeMono* node);
    // Every drawing shape tied to the node lets go of it and stays where it stands, in
    // list 2, in every undo snapshot and under construction; its other ties stay.
    void PurgeNodeRefs(const Shape* node);
    // A measuring-object vertex or a general plan's copy that goes: every drawing shape
    // tied to it goes too, from list 2 and every undo snapshot; labels stay where they are
    // and only drop the tie.
    void DropShapesTiedTo(const Shape* node);
    // Every stored point that names the camera station of photograph `number` (in this
    // plan's drawing, its snapshots and the shape under construction, and in the general
    // plan's, which names the station's copy alike) is untied where it stands.
    void UntieStationTies(int number);
    // After opening: every stored point of the drawing (its snapshots and the shape under
    // construction too) that names a node the plan does not hold is untied where it
    // stands. Answers how many objects of the drawing lost a tie so.
    std::size_t UntieMissingNodes();
    // Every shape that names nodes by number follows a deletion's renumbering: the
    // drawing, every undo snapshot and the shape under construction.
    void RenumberNodeTies(const NodeRenumbering& renumbering);
    void RelabelNodes(const ManagList& photos);
    // Every shape that names photographs by number follows their new numbering: the
    // drawing, every undo snapshot and the shape under construction.
    void RenumberPhotoTies(const PhotoRenumbering& renumbering);
    // Every drawing shape tied to the node follows it (Shape::UpdateFromNodes).
    void UpdateLinkedDimensions(const Shape* node);
    // Every drawing shape follows its nodes as they stand now; the craters are re-linked.
    void Recompute();
    // Selecting on the plan: shows the node's photographs and selects it.
    void SelectNodeAt(ViewPort* vp);
    // With no tool chosen a click selects the node under it; the node tools of the
    // photographs refuse a click on the plan.
    void IdleClick(ViewPort* vp) override;

    // --- moving the plan ---
    void MoveBy(double dx, double dy, double dz, bool redraw);
    void MoveTo(double x, double y);
    // Turns the nodes, the triangles and the drawing about `centre` (radians), and every
    // undo snapshot of the drawing with them.
    void RotateAboutZ(double angle, const PointD& centre, bool redraw);
    // Turn the plan about its x or y axis (radians); the nodes keep their unturned
    // points, which ResetAxesRotation brings back, setting the three axis angles to 0.
    void RotateAboutX(double angle);
    void RotateAboutY(double angle);
    void ResetAxesRotation(CommonData& settings);
    // Lays the plan of join.orient2 onto this plan; a joined triangle made before is
    // replaced, not doubled.
    void ApplyJoin(const PlanJoin& join, const ManagList& photos);

    // Undo and redo of the drawing: true when no tool had to be closed first.
    bool UndoCommand();
    bool RedoCommand();

    // The last shape of list 2; null when the drawing is empty.
    Shape* LastShape() const;
    // The first DimLine of the drawing whose bound nodes carry the numbers a and b, in
    // either order; null when none.
    Shape* FindDimLineByEnds(int a, int b) const;
    // 1-based position among the craters of the drawing; 0 when absent.
    int VoronkaIndex(const Shape* v) const;
    // Every crater of the drawing finds its nodes again in this plan.
    void RelinkVoronkas();

    // --- placing plans on the general plan; a plain plan places nothing ---
    // Takes a copy of `source` picked at `point`.
    virtual void AddSubPlan(ManagPlan& /*source*/, PointD /*point*/) {}
    // Fixes the newest copy's pivot, then its direction.
    virtual void BeginRotate(PointD /*point*/) {}
    virtual void EndRotate(PointD /*point*/) {}

    PointD refPoint;
    PointD lastMovePoint;
    bool moved = false;

protected:
    int NumberWhenCleared() const override { return planNumber_; }
    // Restored dimensions take the pen width of the settings, which may have changed
    // since their snapshot was taken.
    void AfterSnapshotRestored() override { RecomputeDims(); }
    // Nodes of this plan that go are let go of by the general plan's copy of it.
    void ShapesGoing(const DyingShapes& dying) noexcept override;
    // The point lists whose nodes the finders by number search: list 1 of a plan.
    virtual std::vector<const ShapeList*> NodeSearchLists() const { return {&list1}; }

private:
    const int planNumber_;  // the measuring object (0 the general plan) this plan stands for

    void DeleteFromPointList(Shape* node);
    // True when the point lists hold the node `p` names (a vertex, a station, a mono or a
    // stereo node); always for a point that names none.
    bool HoldsNodeOf(const DimPoint& p) const;
    // Every shape of the drawing, of every undo snapshot, and the shape under construction.
    void ForEachDrawingShape(const std::function<void(Shape*)>& visit);
    void RefreshAllLinkedDimensions();
    // Closes an open tool (through the frame) before undo or redo; true when none was open.
    bool CloseToolsFirst();

    // The drawing and the point list in drawing order, kept between paints.
    DrawOrder drawingOrder_;
    DrawOrder pointOrder_;
};
