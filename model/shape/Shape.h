// Shape: the common base of everything drawn on a photograph or a plan, with its points,
// hover and snap state and the virtual operations every shape class answers. A shape is
// owned by whoever holds it (a manager's list, a snapshot, a tool), never by its owner list.
#pragma once

#include <QRectF>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "geometry/PointD.h"
#include "model/shape/DimPoint.h"
#include "model/shape/DyingShapes.h"
#include "model/shape/EditState.h"
#include "model/shape/PickIndex.h"
#include "model/shape/ShapeKind.h"
#include "model/shape/SnapMark.h"
#include "model/xml/XmlDoc.h"

class Graphics;
class ManagPlan;
class NodePoint;
class NodeRenumbering;
class PhotoRenumbering;
struct DxfDrawing;
class ShapeList;
class ViewPort;
struct PictureTurn;

class Shape {
public:
    Shape() = default;
    virtual ~Shape();

    // --- The operations every shape class may answer, with the base behaviour. ---
    virtual void Draw(Graphics* g, ViewPort* vp);
    // Is the view's mouse point on the shape; overrides set the hover flag to the answer.
    virtual bool HitTest(Graphics* g, ViewPort* vp);
    // The pick test of node markers in screen pixels, which the hover, the clicks and the
    // snapping searches share: the cursor's distance from the node's point in device pixels
    // when it lies within the node's pick square (the marker's, at least the pick band each
    // way); nothing on a miss, for a shape that is no node, or while nodes are hidden.
    virtual std::optional<double> NodePickDistance(const ViewPort& /*vp*/) const { return std::nullopt; }
    // Appends the rings the hit test draws as the hover flags stand (a hovered node its
    // ring), so that a snap found on input can be drawn by the next paint. The base has none.
    virtual void AddSnapMarks(std::vector<SnapMark>& /*marks*/) const {}
    // Draws what the hit test draws on a graphics, as the hover flag stands (a node's ring,
    // a red outline), so that a pick made on input is shown by the next paint. The base
    // draws nothing.
    virtual void DrawHitMark(Graphics* /*g*/, ViewPort* /*vp*/) {}
    // The flags a hover test may change that alter how the shape is drawn, packed: two
    // equal answers draw alike. The base has its hover flag only.
    virtual unsigned HoverLook() const { return hover ? 1u : 0u; }
    // Lowers every hover and pick mark the shape keeps, its parts' too. A mark belongs to
    // the tool that raised it: a tool's end and an undo snapshot leave none.
    virtual void ClearMarks() { hover = false; }
    // The box in device pixels of the view that holds everything the shape draws there,
    // hovered or not; none when the class cannot tell, and then a change of its look
    // repaints the whole view.
    virtual std::optional<QRectF> InkBounds(const ViewPort& /*vp*/) const { return std::nullopt; }
    // Works out what the drag preview of a shape being edited (its edit state not idle)
    // shows at the view's mouse point, so that paint only draws it. (A shape under
    // construction is driven by its kind's construction tool.)
    virtual void RefreshEditPreview(ViewPort* vp);
    virtual void OnEditClick(ViewPort* vp);
    // End of construction: ends the edit state and recomputes the complete flag.
    virtual void UpdateComplete();
    virtual void CancelEdit();
    virtual bool IsComplete() const;
    // Key points for bounds and fitting.
    virtual std::vector<PointD> GetPoints() const;
    void SetOwner(ShapeList* list) { owner = list; }
    // Appends the shape as an "Object" element under the document root; returns the
    // position of its closing line, or a null position when the class stores nothing.
    virtual XmlDoc::Position WriteXml(XmlDoc& doc);
    virtual void SetPrintColors(bool mono);
    virtual void ShowCoordinates(int mode);
    virtual void Rotate(double angle, double cx, double cy);
    virtual void Move(double dx, double dy, double dz);
    // The photograph the shape lies on was turned: each of its pixel points goes where the
    // same picture pixel now lies. The base turns `points` and `redoPoints`.
    virtual void FollowPictureTurn(const PictureTurn& turn);
    // The shapes a construction tool produced, handed to the caller.
    virtual std::vector<std::unique_ptr<Shape>> GetResultShapes();
    // A new copy of the same class, or null when the class cannot be copied.
    virtual Shape* Clone() const;
    virtual void SetColor(int r_, int g_, int b_);
    // A drawing shape of a plan adds its entities to the plan's DXF export; the base adds
    // nothing (nodes and the measuring triangle are written by the export itself).
    virtual void AddToDxf(DxfDrawing& dxf) const;

    // --- Class identity. ---
    virtual ShapeKind Kind() const { return ShapeKinds::Shape; }
    // The kind test: true for the kind itself and for every kind below it in the kind tree
    // (ParentKind), which is not the class hierarchy (a SlineHide is not a Sline).
    bool IsA(ShapeKind k) const { return KindIsA(Kind(), k); }

    // --- Operations of particular families, called by the managers, tools and searches.
    //     The base answers "not that kind of shape". ---
    // Node points (MapNode and its kinds).
    virtual NodePoint* AsNodePoint() { return nullptr; }
    const NodePoint* AsNodePoint() const { return const_cast<Shape*>(this)->AsNodePoint(); }
    // Measuring object: the vertex numbered -1, -2, -3; the hovered vertex's drawn point and
    // number; the marker size of its vertices.
    virtual Shape* GetVertexByNumber(int number);
    virtual bool FindVertexUnderCursor(PointD& point, int& number);
    virtual void SetVertexMarkerSize(double size);
    // Lines and plan dimensions: the node records kept for the two ends (which = 0, 1).
    virtual Shape* EndNode(int which);
    // Lines: strip width, -1 for a plain line.
    virtual double StripWidth() const { return -1.0; }
    // Pictures and the shapes made of them: true when a picture they show was read only
    // partly (its data damaged or cut short).
    virtual bool HasPartlyReadPicture() const { return false; }
    // Lines and curves: hit test that draws the highlight and keeps a highlight flag.
    virtual Shape* HitTestHighlight(Graphics* g, ViewPort* vp);
    virtual Shape* GetIfHighlighted();
    // Where every hit test of the shape (HitTest, HitTestHighlight and those of its end
    // records) can find it, for the pick index; none when the class cannot tell, and then
    // every search tests the shape. A shape that answers tells the index of every change
    // of it (PickIndex::NoteMoved).
    virtual std::optional<PickExtent> PickExtentOf() const { return std::nullopt; }
    virtual void ApplyLineWidthSetting();
    // Lines and curves: the pen width and dash type the parameter dialog edits. The base
    // has neither: it answers 0 and ignores the setters.
    virtual double LineWidth() const { return 0.0; }
    virtual int LineDashType() const { return 0; }
    virtual void SetLineWidth(double) {}
    virtual void SetLineDashType(int) {}
    // Guide lines: a line from a to b in the photograph's pixel frame.
    virtual void ConstructTwoPoints(PointD a, PointD b);
    // Shapes bound to nodes re-read where those nodes stand and take their values from
    // there (placing, a node moved, a refit, a turn, undo and redo, opening); every route
    // asks every shape, and a shape that follows no node does nothing.
    virtual void UpdateFromNodes();
    // Dimension lines: binds the line to two nodes, drawn without leader (the calibration
    // target); other shapes ignore it.
    virtual void SetNodes(Shape* a, Shape* b);
    virtual void ComputeLeader();
    virtual void SetValue(double value);
    // Dimensions: new pens and brush in the shape's colour at the current dimension pen
    // width of the settings; other shapes ignore it.
    virtual void RebuildPens() {}
    // Drops every pointer this shape keeps to the shapes of `gone`, which are about to be
    // deleted (a single shape converts to the set). Overrides ask `gone.Has(pointer)`.
    virtual void ForgetReferencesTo(const DyingShapes& gone);
    // Shapes tied to nodes: true when `node` is one of the nodes the shape follows; the
    // plan removes such shapes with the node. The base looks at the two bound nodes.
    virtual bool DependsOnNode(const Shape* node) const;
    // Moves every tie to node `from` over to node `to` (a plan copied with its nodes).
    virtual void RetieNode(const Shape* from, Shape* to);
    // Every stored point that may name a node by number: the points and the redo points,
    // and whatever a kind keeps beside them (corners, a label's anchor, an edit backup).
    // Kinds that keep points elsewhere visit those too.
    virtual void ForEachStoredPoint(const std::function<void(DimPoint&)>& visit);
    // A node was deleted and the later nodes of its series renumbered: every stored point
    // that names a node by number follows (the deleted node's own points are untied where
    // they stand).
    virtual void RenumberNodes(const NodeRenumbering& renumbering);
    // The photographs were numbered anew: every stored point's photograph numbers follow.
    void RenumberPhotos(const PhotoRenumbering& renumbering);
    // The point with the ids of the node it follows, as the node is numbered now (its
    // position stays); unchanged without a node. Writers store bound points so.
    static DimPoint WithNodeIds(const DimPoint& p, const Shape* node);
    // Point k (0 or 1, following boundNode1 or boundNode2) as it is to be stored.
    DimPoint StoredEnd(std::size_t k) const;
    // Craters: find their nodes again by number in `plan`; others do nothing.
    virtual void RelinkNodes(ManagPlan& /*plan*/) {}

    // --- Snapping and picking, as seen from this shape. ---
    bool SnapToNode(Graphics* g, ViewPort* vp, bool enabled, bool usePlanList);
    bool SnapToLineEnd(Graphics* g, ViewPort* vp);
    bool SnapToDimEnd(Graphics* g, ViewPort* vp);
    Shape* FindShapeAt(Graphics* g, ViewPort* vp);
    // The snap of a preview, searched on input: SnapToNode without drawing, its rings kept
    // as the preview's.
    bool PreviewSnapToNode(ViewPort* vp, bool usePlanList);

    // --- Base fields. ---
    int hitPriority = 0;            // plan picking tries higher first
    bool hover = false;             // the cursor is on the shape
    bool snapped = false;           // the cursor is snapped to a node or an end point
    DimPoint snapPoint{0.0, 0.0, 0.0, -1, -1, -1, -1};
    Shape* nodeUnderCursor = nullptr;  // found by the last successful snap; not owned
    std::vector<SnapMark> snapMarks;   // the rings of what the last snap search took
    // The rings the preview draws, kept by the last input event from its snap; paint
    // reads them and searches nothing.
    std::vector<SnapMark> previewMarks;
    Shape* boundNode1 = nullptr;       // nodes the first and second point follow; not owned
    Shape* boundNode2 = nullptr;
    bool producesResults = false;   // a construction tool whose completion yields other shapes
    int r = 0, g = 0, b = 0;
    std::vector<DimPoint> points;
    std::vector<DimPoint> redoPoints;  // taken back by UndoPoint, last taken back last
    unsigned fixedCount = 0;        // leading points UndoPoint may not take back
    ShapeList* owner = nullptr;     // not owned
    EditStateField editState = kEditIdle;
    bool planFlag = false;          // created on a plan
    bool complete = false;
    int layer = 0;                  // drawing order on the plan, lowest first
    int step = 0;                   // construction step of shapes built in several clicks
    int orientNumber = 1;           // measuring object 1..6 whose frame the shape uses

    // The shared point undo and redo of the line, dimension and measuring-object classes
    // (and of the construction tools that drive them).
    bool UndoLastPoint();
    bool RedoLastPoint();

protected:
    // The copy of a shape takes every base field but the owner: a copy belongs to the list
    // that takes it (none at first), and an assigned shape stays in its own. The classes'
    // copies build on these, so no class copies base fields of its own.
    Shape(const Shape& other);
    Shape& operator=(const Shape& other);
};

// Hit-priority order of the plan's shape picking: a sorts before b.
bool CompareHitPriority(const Shape* a, const Shape* b);
