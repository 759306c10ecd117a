// Sline: the straight line of the plan between two points, each of which may follow a node,
// optionally a strip of a given width; also the geometry the line construction tools apply
// to copies of it. Owned by a plan's drawing list (or by the tool that builds it).
#pragma once

#include <QTransform>
#include <array>
#include <memory>
#include <optional>
#include <utility>

#include "geometry/Point3.h"
#include "geometry/PointD.h"
#include "model/nodes/MapNode.h"
#include "model/shape/ConstructionStep.h"
#include "model/shape/Shape.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Pen.h"

// Drawing layer of every plan line.
inline constexpr int kLineLayer = 50;
// Strip width of a plain line.
inline constexpr double kPlainLine = -1.0;

// The strip outline of the segment p, q for a strip width w (see Sline::ComputeStripCorners).
std::array<PointD, 4> StripCorners(PointD p, PointD q, double w);

class Sline : public Shape {
public:
    // Construction modes, which the line tool reads: the ends are being placed; the
    // sub-mode in which the line under construction counts as a line tool. The ends
    // placed so far are its points.
    enum class Step : int { PlaceEnds = 0, LineToolSubMode = 3 };
    Step CurrentStep() const { return StepOf<Step>(*this); }
    void GoTo(Step next) { SetStep(*this, next); }

    // Settings of a new line: plain or strip (bLine1Pic, lineStripWidth), the line colour,
    // lineWidth, the frame's line style; layer 50.
    Sline();
    // Copies everything drawn and the bound nodes; no edit backup, no end markers (the copy
    // makes its own when asked).
    Sline(const Sline& other);
    Sline& operator=(const Sline&) = delete;
    ~Sline() override;

    ShapeKind Kind() const override { return ShapeKinds::Sline; }
    void Draw(Graphics* g, ViewPort* vp) override;
    bool HitTest(Graphics* g, ViewPort* vp) override;
    // While an end is dragged: where the drop would put it.
    void RefreshEditPreview(ViewPort* vp) override;
    void OnEditClick(ViewPort* vp) override;
    void UpdateComplete() override;
    void CancelEdit() override;
    // The four strip corners for a strip, else the two ends.
    std::vector<PointD> GetPoints() const override;
    // Null position for a line without two points.
    XmlDoc::Position WriteXml(XmlDoc& doc) override;
    void Rotate(double angle, double cx, double cy) override;
    void Move(double dx, double dy, double dz) override;
    Shape* Clone() const override { return new Sline(*this); }
    void SetColor(int r_, int g_, int b_) override;

    Shape* EndNode(int which) override;
    double StripWidth() const override { return wdt; }
    Shape* HitTestHighlight(Graphics* g, ViewPort* vp) override;
    Shape* GetIfHighlighted() override { return highlighted ? this : nullptr; }
    void ApplyLineWidthSetting() override;
    // The ends' box, reached by half the pen width or an end marker's half size.
    std::optional<PickExtent> PickExtentOf() const override;
    unsigned HoverLook() const override { return (hover ? 1u : 0u) | (highlighted ? 2u : 0u); }
    void ClearMarks() override {
        hover = false;
        highlighted = false;
    }
    // A plain line at rest: its ends' box grown by the highlight's width, as Draw culls it.
    std::optional<QRectF> InkBounds(const ViewPort& vp) const override;
    double LineWidth() const override { return penWidth; }
    int LineDashType() const override { return dashType; }
    void SetLineWidth(double w) override;
    void SetLineDashType(int t) override { dashType = t; }
    void UpdateFromNodes() override;
    // The drag backup lets go of the node as well.
    void ForgetReferencesTo(const DyingShapes& gone) override;
    // The ties of the edit backup move as well, so that a cancelled edit keeps them.
    void RetieNode(const Shape* from, Shape* to) override;
    void ForEachStoredPoint(const std::function<void(DimPoint&)>& visit) override;

    // --- ends and strip ---
    void SetStripWidth(double w);
    // The two ends as given (points and redo list replaced), corners and markers recomputed.
    void SetEnds(const DimPoint& first, const DimPoint& second);
    void ComputeStripCorners(PointD p, PointD q);
    const std::array<PointD, 4>& Corners() const { return corners; }
    // End 0 or 1 of a line with two points.
    PointD End(int which) const { return PointD(points[which].x, points[which].y); }
    // The ends for the DXF: a bound end gives its node's 3-D point, a free end (x, y, 0).
    std::pair<Point3, Point3> GetEnds3D() const;
    // The export takes the line from its 3-D ends; a two-point line also bounds the drawing.
    void AddToDxf(DxfDrawing& dxf) const override;

    // --- placing the ends (the line tool) ---
    // The end a click at the cursor of `vp` places: a node's point and the node, a line
    // end's point or the cursor's, free.
    struct EndPick {
        DimPoint point;
        Shape* node = nullptr;
    };
    EndPick PickEnd(ViewPort* vp);
    // Whether `p`, following `node` when given, falls on the first end's place or node: a
    // second end there makes a line that cannot be seen, hovered or deleted.
    bool OnFirstEnd(const DimPoint& p, const Shape* node) const;
    // Appends the next end, following `node` (null for a free end); the redo list empties,
    // the complete flag, corners and markers follow.
    void AddEnd(const DimPoint& p, Shape* node);
    // The plain or strip choice of the settings, taken as the first end is placed.
    void TakeStripWidthSetting();
    // The last end taken back and given again; true when anything changed.
    bool UndoEnd() { return UndoLastPoint(); }
    bool RedoEnd() { return RedoLastPoint(); }
    // The segment from the first end to `to` in the line's pen.
    void DrawFromFirstEnd(Graphics* g, ViewPort* vp, PointD to) const;

    // --- predicates (compared after rounding to 6 decimals) ---
    bool IsVertical() const;
    bool IsHorizontal() const;
    // Slope and intercept of the line; meaningless for a vertical line.
    void GetSlopeIntercept(double& k, double& bOut) const;

    // --- constructions on copies (the line construction tools) ---
    // Markers and corners from the ends, node numbers cleared.
    void SyncEnds();
    // The line stops following nodes: bModify, no bound nodes, no node numbers.
    void MarkModified();
    void OffsetParallel(double d);
    void MoveParallelThrough(PointD t);
    void SlideAlong(PointD t);
    void TurnPerpendicular(std::optional<PointD> t);
    // Step 0 is the pick at `click`, step 1 the drop (at t when given, else the click).
    void Stretch(PointD click, int stepNumber, std::optional<PointD> t);
    // Moves the nearer end of a picked line as a drop at the cursor would.
    void StretchPreview(PointD cursor);
    // The ends, their ties and bModify as `before` (a copy of this line) has them; the
    // markers and corners follow.
    void RestoreEndsFrom(const Sline& before);
    // The parallel through the cursor cut by the perpendiculars through the ends, and the
    // signed distance the construction dialog shows.
    struct ParallelPreview {
        PointD from, to;
        double distance = 0.0;
    };
    ParallelPreview ParallelThrough(PointD cursor) const;
    void DrawParallelPreview(Graphics* g, ViewPort* vp) const;
    void DrawSlidePreview(Graphics* g, ViewPort* vp) const;

    // --- values ---
    bool bModify = false;
    bool highlighted = false;
    double wdt = kPlainLine;
    double penWidth = 0.02;
    int dashType = 0;
    bool firstEndDragged = true;

protected:
    // The shared constructor of the hidden line: pen width and layer given.
    Sline(double width, int layer_);
    Pen LinePen(bool patternAboveFive) const;
    // The red hover and pick highlight, drawn under the line and showing on both sides.
    Pen HighlightPen(const ViewPort& vp) const;
    double DrawMargin(const QTransform& view) const;
    void DrawSegment(Graphics* g, ViewPort* vp, PointD a, PointD b, const Pen& pen) const;
    void RecomputeFromEnds();
    bool HasSegment() const;

private:
    // The snap at the cursor of `vp`: a node, a line end or nothing.
    struct Snap {
        DimPoint point;
        Shape* node = nullptr;
        bool onLineEnd = false;
        bool found = false;
    };
    Snap SnapAt(ViewPort* vp);
    DimPoint PointOf(const Snap& snap, PointD cursor) const;
    // An end drag does not drop the moving end (0 or 1) at `p` on the other end's place or
    // onto the node the other end follows.
    bool DropRefused(int moving, const Snap& snap, const DimPoint& p) const;
    // Edit state 1: where the drop at the cursor would put the moving end, and the mark of
    // its snap target; nothing is marked where the drop would be refused.
    void RefreshDragPreview(ViewPort* vp);
    // Edit state 1: the segment from the fixed end to that place, with the snap target
    // marked as the creation preview marks it.
    void DrawDragPreview(Graphics* g, ViewPort* vp);
    Shape*& Bound(int which) { return which == 0 ? boundNode1 : boundNode2; }
    // The node records of the two ends, which snapping tests as line ends: made when first
    // asked for, at the marker size the line took when it was made, and kept on the ends
    // from then on. Most lines of a large plan are never near a snap and keep none.
    struct EndMarkers {
        MapNode first, second;
    };
    EndMarkers& Markers();
    void PlaceMarkers();
    // The end of a stretch pick that moves, as the pick recorded it.
    void MoveNearerEnd(PointD target, double k, double bIntercept);

    std::array<PointD, 4> corners{};
    Brush brush;
    std::unique_ptr<Sline> editBackup;
    std::unique_ptr<EndMarkers> markers_;
    // The snapped place of the dragged end, kept by the last input event; none while the
    // end follows the cursor.
    std::optional<PointD> dragSnapTo_;
    // The plan's marker size when the line was made (0 for a line off the plan, whose ends
    // are no snap targets).
    double markerSize_ = 0.0;
    // Stretch pick: which end is nearer (0 first, 1 second), the line's slope, intercept
    // and exact axis tests.
    int stretchEnd = 0;
    double stretchK = 0.0, stretchB = 0.0;
    bool stretchVertical = false, stretchHorizontal = false;
};
