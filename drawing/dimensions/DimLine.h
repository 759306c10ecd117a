// DimLine: the dimension line between two node points, showing their 3-D distance, on a
// photograph (drawn in device pixels) or on a plan (world units). Owned by a manager's list
// (or by the new-shape tool while its tool builds it).
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "drawing/dimensions/DimLeader.h"
#include "geometry/Point3.h"
#include "model/manag/DimensionEnd.h"
#include "model/nodes/MapNode.h"
#include "model/shape/ConstructionStep.h"
#include "model/shape/Shape.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Pen.h"

// Pen width of a photograph line in device pixels, from its first click and after loading.
inline constexpr float kPhotoDimPenWidth = 0.05f;

class DimLine : public Shape {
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
    void UpdateComplete() override;
    void CancelEdit() override;
    bool IsComplete() const override { return points.size() > 2; }
    std::vector<PointD> GetPoints() const override { return {leader.end1, leader.end2}; }
    // Skips (null position) a line that lost an end: it cannot be found again on reading.
    XmlDoc::Position WriteXml(XmlDoc& doc) override;
    void SetPrintColors(bool printing) override;
    Shape* Clone() const override { return new DimLine(*this); }
    void ForEachStoredPoint(const std::function<void(DimPoint&)>& visit) override;
    void SetColor(int r_, int g_, int b_) override;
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

    double Value() const { return value; }
    const std::string& Text() const { return text; }
    float PenWidth() const { return penWidth; }
    const Pen& DimensionPen() const { return dimPen; }
    const std::array<PointD, 4>& TextBox() const { return textBox; }

    MapNode endRecord1;  // kept and copied; numbered -1000
    MapNode endRecord2;
    DimLeader leader;
    PointD textOrigin;
    // The "iLine" value of the dimension's element: read and written back as the file
    // has it, used for nothing else.
    int iLine = -1;

private:
    void SetText();
    void ApplyPenColor(const QColor& c);
    QColor OwnColor() const;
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

    Pen dimPen;
    Pen extPen;
    Brush textBrush;
    float penWidth;
    double value = 0.0;
    std::string text;
    std::array<PointD, 4> textBox{};
    std::unique_ptr<DimLine> editBackup;
};
