// DimLine: the dimension line between two node points, showing their 3-D distance, on a
// photograph (drawn in device pixels) or on a plan (world units). Owned by a manager's list
// (or by the new-shape tool while its tool builds it).
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "drawing/dimensions/Dimension.h"
#include "geometry/Point3.h"
#include "model/manag/DimensionEnd.h"
#include "model/nodes/MapNode.h"
#include "model/shape/ConstructionStep.h"

// Pen width of a photograph line in device pixels, from its first click and after loading.
inline constexpr float kPhotoDimPenWidth = 0.05f;

class DimLine : public StraightDimension {
public:
    // Construction steps, which its tool follows, one point each: the first end, the
    // second end, the leader point, done.
    enum class Step : int { First = 0, Second = 1, Leader = 2, Done = 3 };
    Step CurrentStep() const { return StepOf<Step>(*this); }
    void GoTo(Step next) { SetStep(*this, next); }

    DimLine();
    DimLine(const DimLine& other);
    ~DimLine() override;

    ShapeKind Kind() const override { return ShapeKinds::DimLine; }
    void Draw(Graphics* g, ViewPort* vp) override;
    bool HitTest(Graphics* g, ViewPort* vp) override;
    // The outline of a hovered label.
    void DrawHitMark(Graphics* g, ViewPort* vp) override;
    void OnEditClick(ViewPort* vp) override;
    // Skips (null position) a line that lost an end: it cannot be found again on reading.
    XmlDoc::Position WriteXml(XmlDoc& doc) override;
    void SetPrintColors(bool printing) override;
    Shape* Clone() const override { return new DimLine(*this); }
    // The ends and the leader go with the photograph's picture; the leader keeps its side.
    void FollowPictureTurn(const PictureTurn& turn) override;

    void SetValue(double v) override;
    void ComputeLeader() override;
    // The value, the 3-D distance of the ends as they stand now, and the leader on them.
    void UpdateFromNodes() override;
    void PlaceLeader(ViewPort* vp);
    // Binds a calibration line to two nodes, drawn without leader.
    void SetNodes(Shape* a, Shape* b) override;
    // A plan dimension whose node goes keeps that end where the node stood, untied, with
    // its 3-D point; the value then counts from there.
    void ForgetReferencesTo(const DyingShapes& gone) override;
    // End k (0, 1) of a plan dimension untied from its node.
    bool EndUntied(std::size_t k) const;
    void RebuildPens() override;
    void RebuildPensWidth(float width);

    // The picks of the tool: the first end on `node` (a photograph line takes its thin
    // pen), the second (the value follows), the leader point `at` (world).
    void TakeFirstEnd(const DimPoint& p, Shape* node);
    void TakeSecondEnd(const DimPoint& p, Shape* node);
    void TakeLeaderPoint(PointD at);
    // The previews: from the first end to the cursor; the whole line with its leader
    // through `worldLeaderPoint`.
    void DrawToCursor(Graphics* g, ViewPort* vp);
    void DrawWithLeaderAt(Graphics* g, ViewPort* vp, PointD worldLeaderPoint);

    float PenWidth() const { return penWidth; }

    MapNode endRecord1;  // kept and copied; numbered -1000
    MapNode endRecord2;
    PointD textOrigin;
    // The "iLine" value of the dimension's element: read and written back as the file
    // has it, used for nothing else.
    int iLine = -1;

private:
    // The line keeps its own width: a photograph line's arrow heads are sized by it.
    double DimensionPenWidth() const override { return penWidth; }
    void SetText();
    // Where end k stands now: on its node, or where it was untied.
    std::optional<EndPlace> End(std::size_t k) const;
    // The stored form of a plan dimension with an end untied.
    XmlDoc::Position WriteUntiedXml(XmlDoc& doc);
    void WriteLeaderAndColor(XmlDoc& doc, XmlDoc::Position end) const;
    // Frame of the line: drawing coordinates of the view (plan) or device pixels (photograph).
    PointD ToFrame(ViewPort* vp, PointD world) const;
    void StrokeDimension(Graphics* g, ViewPort* vp, PointD q1, PointD q2, bool withExtensions);
    void DrawText(Graphics* g, ViewPort* vp, PointD e1, PointD e2);
    void OutlineBox(Graphics* g, ViewPort* vp);

    float penWidth;
};
