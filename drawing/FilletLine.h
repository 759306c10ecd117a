// FilletLine: the fillet tool of the plan. Two clicks pick two straight lines; a third click
// (the radius following the cursor) or a radius typed in the line-construction window cuts
// both lines back to where a circle of that radius touches them, keeps the parts beyond
// their crossing as lines of their own and joins the touching points with an arc. The tool
// is never stored; it changes the picked lines where they stand and hands over the new
// shapes. Owned by the plan's new-shape tool; the picked lines by the plan.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "drawing/FilletGeometry.h"
#include "drawing/LineToolPanel.h"
#include "drawing/PickedLine.h"
#include "model/shape/ConstructionStep.h"
#include "model/shape/Shape.h"

class Sline;

class FilletLine : public Shape, public TypedRadiusTarget {
public:
    // Construction steps: pick the first line, pick the second line, the radius.
    enum class Step : int { PickFirst = 0, PickSecond = 1, PickRadius = 2 };
    Step CurrentStep() const { return StepOf<Step>(*this); }
    void GoTo(Step next) { SetStep(*this, next); }

    // Registers itself as the fillet tool the typed radius addresses.
    FilletLine();
    FilletLine(const FilletLine&) = delete;
    FilletLine& operator=(const FilletLine&) = delete;
    ~FilletLine() override;

    ShapeKind Kind() const override { return ShapeKind::FilletLine; }
    // The hover search for a line (steps 0 and 1) or the radius through the cursor (step 2).
    void OnCreateMove(ViewPort* vp) override;
    void DrawCreating(Graphics* g, ViewPort* vp) override;
    void OnCreateClick(ViewPort* vp) override;
    // Complete at step 2.
    void UpdateComplete() override;
    std::vector<PointD> GetPoints() const override { return {}; }
    // The pieces beyond the corner and the arc, in the order made; the caller takes them.
    std::vector<std::unique_ptr<Shape>> GetResultShapes() override;
    void ForgetReferencesTo(const DyingShapes& gone) override;

    // The typed radius, already in the frame's fillet setting: a message before both lines
    // are picked, else the fillet.
    void ApplyTypedRadius() override;

    // The larger circle inside the picked angle through the cursor: its radius, and its
    // centre through `centreOut` (left alone outside the angle, where the radius is 0.001).
    double ComputeRadiusFromCursor(double x, double y, PointD* centreOut) const;
    // Cuts the lines and makes the pieces and the arc for the frame's fillet setting; once.
    void ComputeFillet();

    Sline* firstLine = nullptr;   // not owned
    Sline* secondLine = nullptr;  // not owned
    PointD firstFoot;             // the picks projected on their lines
    PointD secondFoot;
    PointD firstTangent;          // where the arc touches the lines
    PointD secondTangent;
    PointD centre;
    PointD sectorPoint;           // a point inside the picked angle
    double radius = 0.0;          // the radius the geometry used
    PointD corner;                // the crossing of the two lines

    // What the preview shows at step 2: the circle through the cursor.
    double PreviewRadius() const { return previewRadius_; }
    PointD PreviewCentre() const { return previewCentre_; }

private:
    void PickFirst(ViewPort* vp);
    void PickSecond(ViewPort* vp);
    void TakeCursorRadius(ViewPort* vp);
    // The straight plain line under the cursor of `vp`, found again at that point.
    std::optional<LinePick> PickAtCursor(ViewPort* vp) const;
    // The fillet for the setting, then complete, and the window's radius controls on.
    void Finish();
    // The end of `line` that stays when it is cut at `tangent`; none leaves the line whole.
    std::optional<int> KeptEnd(const Sline& line, PointD tangent, PointD foot) const;
    // Cuts `line` at `tangent` (or at the corner when the corner is joined without an arc)
    // and appends the part beyond the corner when there is one.
    void CutLine(Sline& line, PointD tangent, PointD foot, bool withArc);
    void AppendArc(const FilletCircle& circle, double r);
    // The line whose colour and pen width the arc takes.
    const Sline& StyleLine() const;

    std::optional<FilletAngle> angle_;
    bool filleted_ = false;
    double previewRadius_ = 0.001;
    PointD previewCentre_;
    std::vector<std::unique_ptr<Shape>> results;  // the new shapes, in the order made
};
