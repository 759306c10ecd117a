// Dimension: the base of the dimensions kept on a photograph or a plan whose label an edit
// moves (DimLine, DimPlan, DimSpline): their hit priority and layer, and the backup of an
// edit that a cancel takes the points back from.
// StraightDimension: what the two straight dimensions (DimLine, DimPlan) share besides:
// the value and its text, the pens and the text brush, the text's hover box and the leader.
#pragma once

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "drawing/dimensions/DimLeader.h"
#include "geometry/PointD.h"
#include "model/shape/Shape.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Pen.h"

class Font;
class Matrix;

class Dimension : public Shape {
public:
    ~Dimension() override;
    Dimension& operator=(const Dimension&) = delete;

    // An edit under way ends: the points, redo points and fixed count are taken back from
    // the backup. Nothing happens without one.
    void CancelEdit() override;
    // The points of the edit backup too.
    void ForEachStoredPoint(const std::function<void(DimPoint&)>& visit) override;
    // The edit backup forgets them too.
    void ForgetReferencesTo(const DyingShapes& gone) override;

protected:
    // Hit priority 100, layer 90.
    Dimension();
    // A copy has no edit backup.
    Dimension(const Dimension& other);

    bool HasEditBackup() const { return editBackup_ != nullptr; }
    // The start of a label edit: the state, a backup of the shape as it stands then, and
    // no other shape's drag while it lasts.
    void BeginEdit(EditState state);
    // The label was put down: the backup goes, the shape is at rest, the plan holding it
    // takes an undo step and other drags are free again.
    void EndEdit();

private:
    std::unique_ptr<Shape> editBackup_;
};

class StraightDimension : public Dimension {
public:
    ~StraightDimension() override;

    // Three points: the two ends and the leader or label point.
    bool IsComplete() const override { return points.size() > 2; }
    void UpdateComplete() override;
    std::vector<PointD> GetPoints() const override { return {leader.end1, leader.end2}; }
    // The colour, and the pens and brush in it at the dimension's pen width.
    void SetColor(int r_, int g_, int b_) override;

    double Value() const { return value; }
    const std::string& Text() const { return text; }
    const Pen& DimensionPen() const { return dimPen; }
    // Corners B1..B4 of the value text as it was last placed.
    const std::array<PointD, 4>& TextBox() const { return textBox; }

    DimLeader leader;

protected:
    StraightDimension();
    StraightDimension(const StraightDimension& other);

    // The width the pens are made in.
    virtual double DimensionPenWidth() const = 0;
    QColor OwnColor() const;
    // Pens and brush in the shape's colour at `width`.
    void MakePens(double width);
    // Pens and brush in colour c, their widths kept.
    void ApplyPenColor(const QColor& c);
    // The dimension pen with arrow heads `cap` at both ends.
    Pen CappedPen(const CustomLineCap& cap) const;
    // The string s in the text brush at `place`, turned by its angle (after `view`, when
    // given).
    void DrawValueText(Graphics& g, const QString& s, const Font& font, const DimTextPlace& place,
                       const Matrix* view) const;
    // The outline of a hovered text box in the extension pen.
    void DrawTextOutline(Graphics& g, const std::array<PointD, 4>& box) const;
    bool TextBoxHolds(PointD p) const;

    Pen dimPen;
    Pen extPen;
    Brush textBrush;
    double value = 0.0;
    std::string text;
    std::array<PointD, 4> textBox{};
};
