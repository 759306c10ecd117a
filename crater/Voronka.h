// Voronka: the crater of an explosion as a shape of a plan: a closed rim curve through
// four rim nodes with a line from each down to the bottom node, and what the crater
// wizard computed for it. Lives in a plan manager's drawing list; its nodes are not owned.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "crater/CraterLayer.h"
#include "geometry/Point3.h"
#include "model/shape/ConstructionStep.h"
#include "model/shape/Shape.h"
#include "platform/graphics/Pen.h"

class GraphicsPath;
class ManagPlan;

inline constexpr int kCraterNodeCount = 5;
// The crater's colour (ARGB).
inline constexpr unsigned kCraterColor = 0xFFFC3CD9u;

class Voronka : public Shape {
public:
    // Construction steps, which the crater tool follows: the four rim nodes in order, the
    // bottom node, complete. The step is the number of nodes taken.
    enum class Step : int { Rim1 = 0, Rim2 = 1, Rim3 = 2, Rim4 = 3, Bottom = 4, Done = 5 };
    Step CurrentStep() const { return StepOf<Step>(*this); }
    void GoTo(Step next) { SetStep(*this, next); }

    Voronka();
    Voronka(const Voronka& other);
    ~Voronka() override;
    Voronka& operator=(const Voronka&) = delete;

    ShapeKind Kind() const override { return ShapeKinds::Voronka; }
    void Draw(Graphics* g, ViewPort* vp) override;
    bool HitTest(Graphics* g, ViewPort* vp) override;
    // The thick outline of a hovered crater.
    void DrawHitMark(Graphics* g, ViewPort* vp) override;
    void OnEditClick(ViewPort* vp) override;
    // Bounds of the rim curve (y up): (minX,minY), (maxX,minY), (maxX,maxY), (minX,maxY).
    std::vector<PointD> GetPoints() const override;
    // Skips (null position) a crater still being placed.
    XmlDoc::Position WriteXml(XmlDoc& doc) override;
    void SetPrintColors(bool black) override;
    Shape* Clone() const override { return new Voronka(*this); }
    void ForgetReferencesTo(const DyingShapes& gone) override;
    bool DependsOnNode(const Shape* node) const override;
    void RetieNode(const Shape* from, Shape* to) override;
    // The numbers kept for re-linking are those of the nodes the crater stands on now.
    void RenumberNodes(const NodeRenumbering& renumbering) override;
    // Refills the point list from the nodes numbered as its own in `plan`; unless all five
    // are found nothing changes. The node pointers stay.
    void RelinkNodes(ManagPlan& plan) override;

    // Node i (0..4: rim 1..4, bottom) in picking order; null until picked.
    Shape* Node(int i) const;
    // Sets node i and records its number.
    void SetNode(int i, Shape* node);
    // The crater tool took `node` as node i at `at` (its plan point and height).
    void TakeNode(int i, Shape* node, const DimPoint& at);
    // Snaps to a node of the plan the crater may stand on: a plan node or a vertex, not a
    // camera station (a station is stored without photographs and could not be found
    // again when the project is opened).
    bool SnapToCraterNode(Graphics* g, ViewPort* vp);
    // The rim through drawn points (y negated) with the thin pen: an open curve as the
    // preview bends it, or the closed rim as the crater is drawn.
    void DrawRimCurve(Graphics* g, const std::vector<QPointF>& through, bool closed) const;
    // Every corner stands somewhere: on its node, or untied where its deleted node stood.
    bool HasAllNodes() const;
    // Corner i as stored: its node's ids and place, or its own untied place; none while
    // it is not picked.
    std::optional<DimPoint> Corner(int i) const;
    // The 3-D points of the five nodes in picking order (zeros for a missing node).
    std::array<Point3, kCraterNodeCount> GetNodePoints() const;
    // Loads the crater into the open wizard with its number on the plan on show.
    void OnComplete();

    const Pen& ThinPen() const { return thinPen; }
    const Pen& ThickPen() const { return thickPen; }

    bool bSetParam = false;  // calculated: the wizard stored its values
    double R = 0.0;          // accepted radius, m
    double H = 0.0;          // accepted depth, m
    std::vector<CraterLayer> layers;  // top layer first
    double h = 0.0;          // depth of the charge, m
    int number = 0;          // ordinal among the craters of its plan, set when loaded into the wizard
    // Which crater this is: the copies undo keeps share it, so the wizard finds the crater
    // again after undo or redo has replaced it by a copy. Not stored.
    long long identity = 0;
    std::array<int, kCraterNodeCount> nodeNumbers{kNotSet, kNotSet, kNotSet, kNotSet, kNotSet};

private:
    // The drawn plan positions of the four rim nodes, with y negated for drawing.
    std::vector<QPointF> RimForDrawing() const;
    PointD CornerDrawPoint(int i) const;
    // What is drawn and hit-tested (drawing coordinates): the closed rim through the four
    // rim corners and a line from each to the bottom.
    GraphicsPath OutlinePath() const;
    void DrawOutline(Graphics* g, const Pen& pen) const;
    bool OnOutline(Graphics* g, ViewPort* vp) const;

    std::array<Shape*, 3> moreNodes_{};  // rim 3, rim 4, bottom; not owned
    Pen thinPen;
    Pen thickPen;
};

// Translates a stored photograph number into the photographs' current numbering.
using PhotoNumberMap = std::function<int(int)>;

// A crater from one stored "Object" element, its nodes found in `plan`, the plan being
// read; null unless all five nodes are found and every stored soil index is in the table.
std::unique_ptr<Voronka> ReadVoronka(const XmlDoc& doc, const XmlDoc::LineRange& object, ManagPlan& plan,
                                     const PhotoNumberMap& photoNumber = {});
