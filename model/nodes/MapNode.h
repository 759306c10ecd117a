// MapNode, MapNodeOrient, MapNodeMono: numbered node points on a photograph or a plan
// (marker, label, hit square, moves, labels, XML). Owned by a manager's list (vertices
// by their measuring object).
#pragma once

#include <array>
#include <optional>
#include <string>

#include "geometry/Point3.h"
#include "geometry/PointD.h"
#include "model/shape/ConstructionStep.h"
#include "model/shape/NodePoint.h"
#include "model/shape/Shape.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Pen.h"

class QPointF;
class ShapeList;

// The node colours (ARGB).
inline constexpr unsigned kNodeGreen = 0xFF00FF00u;
inline constexpr unsigned kNodeGreenAlt = 0x9600FF00u;
inline constexpr unsigned kNodeCyan = 0xFF00FFFFu;
inline constexpr unsigned kNodeOrange = 0xFFFFA500u;
inline constexpr unsigned kNodeRed = 0xFFFF0000u;
inline constexpr unsigned kNodeBlack = 0xFF000000u;
inline constexpr unsigned kNodeWhite = 0xFFFFFFFFu;

// Told when a mono mark is dropped where its ray meets no ground.
inline constexpr const char* kMonoOffGroundMessage =
    "Луч этой точки не пересекает плоскость земли. Точка возвращена на прежнее место.";

class MapNode : public Shape, public NodePoint {
public:
    // Construction steps, which the node tool follows: waiting for the click; placed.
    enum class Step : int { Place = 0, Done = 1 };
    Step CurrentStep() const { return StepOf<Step>(*this); }
    void GoTo(Step next) { SetStep(*this, next); }

    // Defaults, complete, layer 5, marker size from the project's nodeSize.
    MapNode();
    MapNode(const std::string& name, const PointD& position);
    // The copy keeps the node's values and pens and the base fields but the owner;
    // orientNumber and the complete flag are those of a new shape.
    MapNode(const MapNode& other);
    // The node's values and pens but origPoint3d, and the base fields but the owner.
    void Assign(const MapNode& other);

    // --- Shape ---
    ShapeKind Kind() const override { return ShapeKinds::MapNode; }
    NodePoint* AsNodePoint() override { return this; }
    Shape* Clone() const override;
    void Draw(Graphics* g, ViewPort* vp) override;
    bool HitTest(Graphics* g, ViewPort* vp) override;
    std::optional<double> NodePickDistance(const ViewPort& vp) const override;
    // The red ring of a hovered node at rest, when nodes are shown.
    void AddSnapMarks(std::vector<SnapMark>& marks) const override;
    void DrawHitMark(Graphics* g, ViewPort* vp) override;
    void OnEditClick(ViewPort* vp) override;
    std::vector<PointD> GetPoints() const override;
    XmlDoc::Position WriteXml(XmlDoc& doc) override;
    void SetPrintColors(bool mono) override;
    void ShowCoordinates(int mode) override;
    void Move(double dx, double dy, double dz) override;
    void Rotate(double angle, double cx, double cy) override;
    // The mark goes with its photograph's picture (SetPosition).
    void FollowPictureTurn(const PictureTurn& turn) override;
    void SetColor(int r_, int g_, int b_) override;

    // --- position ---
    // drawPoint = (x, y), point3d = (x, y, 0).
    void SetPosition(double x, double y);
    // The node tool put the node at `at` (SetPosition); the node is complete.
    void PlaceAt(PointD at);
    // The cross and the green label where the node stands, under the view's transform: what
    // the node tool shows of the node being placed.
    void DrawPlacingMark(Graphics& g, const ViewPort& vp) const;
    // point3d = (x, y, z); drawPoint = (x, y), or (x, z) while the plan shows the side view.
    void SetXYZ(double x, double y, double z);
    // Turns point3d in the (y, z) or (x, z) plane by an angle in radians; a node at
    // the origin, or a turn by 0, leaves it exactly as it is.
    void RotateAboutX(double angle);
    void RotateAboutY(double angle);

    // --- marker and colours ---
    // Sets the plan flag and the plan marker size nodeSizeP.
    void ApplyMarkerSize();
    void CreateHighlightPen();

    // --- numbers and labels ---
    void SetNumberPages(int n, int p1, int p2);
    void SetName(const std::string& name) { label = name; }
    std::string GetLabel() const { return label; }
    std::string GetInfo() const { return str2; }
    void SetInfoText(const std::string& text) { str2 = text; }
    // The description with every CR removed and every LF a space.
    std::string GetInfoSingleLine() const;
    // A plan stereo node stands for two photograph nodes (both source nodes set).
    bool IsPlanStereoNode() const { return boundNode1 && boundNode2; }
    // True when the node is a plan stereo node standing for these two photograph nodes,
    // in either order.
    bool StandsFor(const Shape* a, const Shape* b) const;

    // The hit square without drawing; sets the hover flag.
    bool IsUnderCursor(ViewPort* vp) override;

    // --- NodePoint ---
    int Number() const override { return number; }
    PointD DrawPoint() const override { return drawPoint; }
    std::array<double, 3> Point3d() const override { return {point3d.x, point3d.y, point3d.z}; }
    int Page1() const override { return page1; }
    int Page2() const override { return page2; }
    ShapeList* PairList() const override { return pairList; }
    int PairPhoto() const override { return pairPhoto; }
    int OwnPhoto() const override { return ownPhoto; }
    int PhotoNumber() const override { return -1; }
    double Error() const override { return error; }
    double Base() const override { return base; }
    void SetErrorBase(double e, double b) override {
        error = e;
        base = b;
    }
    DimPoint GetDimPoint() const override;
    void SetNumberInPhoto(int n, ShapeList* pair, int own) override;
    void Renumber(int n) override;
    void SetPhotoNumber(int) override {}
    void ShowDelta(bool on) override;
    void SetMarkerSize(double size) override;

    PointD drawPoint;
    Point3 point3d;
    Point3 origPoint3d;
    double error = -1.0;
    double base = 0.0;
    ShapeList* pairList = nullptr;
    int page1 = -1;
    int page2 = -1;
    int number = -1;
    int pairPhoto = -1;
    int ownPhoto = -1;
    bool bShowDelta = false;
    bool bShowNomer = true;
    bool bShowInfo = false;
    std::string label;
    std::string str2;
    Pen pen{QColor::fromRgba(kNodeGreen), 1.0};
    Pen dragPen{QColor::fromRgba(kNodeGreen), 1.0};
    Pen highlightPen{QColor::fromRgba(kNodeRed), 1.0};
    Brush labelBrush{QColor::fromRgba(kNodeGreen)};
    Brush labelBrushAlt{QColor::fromRgba(kNodeGreenAlt)};
    // Top-left, top-right, bottom-left, bottom-right of the label as last drawn.
    std::array<PointD, 4> labelBox{};
    double markerSize = 1.0;
    double markerHalf = 7.0;

protected:
    // "7 (2)": the photograph label with the pair photograph.
    std::string PhotoLabel() const;
    // "7(1-2)".
    std::string PagesLabel() const;
    // drawPoint and the label box corners with y negated.
    std::vector<PointD> PointAndLabelBox() const;
    // The marker colour of the class's own pens.
    virtual QColor MarkerColor() const { return QColor::fromRgba(kNodeGreen); }
    // Applies the view transform and gives the node's drawing point: device pixels on a
    // photograph (the transform is then reset), world units on a plan.
    QPointF BeginDraw(Graphics& g, const ViewPort& vp) const;
    // Black outline strokes (when `outline`) and the cross in `crossPen`.
    void DrawMarker(Graphics& g, const QPointF& p, const Pen& crossPen, bool outline) const;
    void DrawCross(Graphics& g, const QPointF& p, const Pen& crossPen) const;
    // The label and description at their origins; stores the box.
    void DrawLabel(Graphics& g, const QPointF& p, double emSize, bool bold, const Brush& brush);
    // The hit square, the hover mark and the rubber line; sets the hover flag.
    bool HitSquare(Graphics* g, ViewPort* vp, bool drawMarks);
    // The move by mouse: starts on a hovered idle node, drops at the cursor; true on a drop.
    bool StartOrDrop(ViewPort* vp, bool shown);
    // A mark of another pair than the two shown brings its own pair into view first.
    void BringOwnPairIntoView(ViewPort* vp);
    // A node marked for another pair of photographs than the two shown.
    bool IsStale() const;
    bool IsHighlighted() const;

private:
    void CopyFields(const MapNode& other);
    bool pensMade_ = false;
};

class MapNodeOrient : public MapNode {
public:
    // "A", "B", "C" give the numbers -1, -2, -3; any other name -1.
    MapNodeOrient(const std::string& name, const PointD& position);
    MapNodeOrient(const MapNodeOrient& other) = default;
    ShapeKind Kind() const override { return ShapeKinds::MapNodeOrient; }
    void Draw(Graphics* g, ViewPort* vp) override;
    void OnEditClick(ViewPort* vp) override;
    // A vertex keeps the label it was built with.
    void ShowCoordinates(int) override {}
    void ShowDelta(bool on) override { bShowDelta = on; }
    void Renumber(int n) override { number = n; }
};

class MapNodeMono : public MapNode {
public:
    MapNodeMono();
    MapNodeMono(const MapNodeMono& other);
    ShapeKind Kind() const override { return ShapeKinds::MapNodeMono; }
    Shape* Clone() const override { return new MapNodeMono(*this); }
    void Draw(Graphics* g, ViewPort* vp) override;
    void OnEditClick(ViewPort* vp) override;
    XmlDoc::Position WriteXml(XmlDoc& doc) override;
    void SetPrintColors(bool mono) override;
    void ShowCoordinates(int mode) override;
    void ForgetReferencesTo(const DyingShapes& gone) override;
    int PhotoNumber() const override { return photoNumber; }
    void SetPhotoNumber(int photo) override { photoNumber = photo; }
    DimPoint GetDimPoint() const override;
    void Renumber(int n) override { SetNumber(n); }
    // A mono node has no discrepancy: the flag changes, the label stays.
    void ShowDelta(bool on) override { bShowDelta = on; }

    // Cyan pens of widths 1, 2 (drag), red 3 (highlight), a cyan label brush.
    void CreatePens();
    // "7*".
    void SetNumber(int n);
    // "7(2)".
    void SetNumberAndPage(int n, int photo);

    MapNodeMono* sourceNode = nullptr;
    int photoNumber = -1;

protected:
    QColor MarkerColor() const override { return QColor::fromRgba(kNodeCyan); }
};

// The values of a node element that the photograph reader takes; absent ones stay empty.
struct NodeXmlValues {
    std::optional<double> number, zavodNumber, x, y, bShowNomer, bShowInfo;
    std::optional<std::string> str2;
};
NodeXmlValues ReadNodeXml(const XmlDoc& doc, const XmlDoc::LineRange& object);
// The show flags and the description, each only when it was stored.
void ApplyNodeXmlOptions(const NodeXmlValues& values, MapNode& node);
