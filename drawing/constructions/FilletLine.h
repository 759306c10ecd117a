// FilletLine: what the fillet tool of the plan builds from two picked straight lines and a
// radius (from a third click or typed in the line-construction window): both lines cut
// back to where a circle of that radius touches them, the parts beyond their crossing kept
// as lines of their own and the touching points joined with an arc. It is never stored; it
// changes the picked lines where they stand and hands over the new shapes. Owned by the
// plan's new-shape tool; the picked lines by the plan.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "drawing/constructions/FilletGeometry.h"
#include "drawing/tools/PickedLine.h"
#include "model/shape/ConstructionStep.h"
#include "model/shape/Shape.h"

class Sline;

class FilletLine : public Shape {
public:
    // Construction steps, which its tool follows: pick the first line, pick the second
    // line, the radius.
    enum class Step : int { PickFirst = 0, PickSecond = 1, PickRadius = 2 };
    Step CurrentStep() const { return StepOf<Step>(*this); }
    void GoTo(Step next) { SetStep(*this, next); }

    FilletLine();
    FilletLine(const FilletLine&) = delete;
    FilletLine& operator=(const FilletLine&) = delete;
    ~FilletLine() override;

    ShapeKind Kind() const override { return ShapeKinds::FilletLine; }
    // Complete at step 2.
    void UpdateComplete() override;
    std::vector<PointD> GetPoints() const override { return {}; }
    // The pieces beyond the corner and the arc, in the order made; the caller takes them.
    std::vector<std::unique_ptr<Shape>> GetResultShapes() override;
    void ForgetReferencesTo(const DyingShapes& gone) override;

    // The larger circle inside the picked angle through the cursor: its radius, and its
    // centre through `centreOut` (left alone outside the angle, where the radius is 0.001).
    double ComputeRadiusFromCursor(double x, double y, PointD* centreOut) const;
    // Cuts the lines and makes the pieces and the arc for the frame's fillet setting; once.
    void ComputeFillet();
    bool Filleted() const { return filleted_; }

    // The picks of the tool (of plain lines): the first line with the click `at` projected
    // on it; the second, which sets the corner, the feet and the angle, false (nothing
    // kept) when the two give no angle to fillet.
    void TakeFirstLine(const LinePick& pick, PointD at);
    bool TakeSecondLine(const LinePick& pick, PointD at);
    // The first line as a pick, for the second pick's checks; none before it.
    std::optional<LinePick> FirstPick() const;
    // The preview circle follows the cursor `at`: the radius it shows, from the picked angle.
    double FollowCursor(PointD at);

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
