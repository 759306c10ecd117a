/*
 * Runs the label edit shared by the dimensions and the pens and text drawing shared by the
 * straight ones. BeginEdit keeps a clone of the shape and blocks other drags; EndEdit drops the
 * clone and takes an undo step, while CancelEdit copies the points back from it.
 */
#include "drawing/dimensions/Dimension.h"

#include "geometry/Geometry.h"
#include "model/frame/FrameState.h"
#include "model/manag/DrawingHolder.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Graphics.h"

namespace {

QPointF Q(PointD p) { return QPointF(p.x, p.y); }

}  // namespace

// --- Dimension ---

Dimension::Dimension() {
    hitPriority = 100;
    layer = 90;
}

// The backup is deliberately not copied: BeginEdit clones through here, so a backup never holds
// another one.
Dimension::Dimension(const Dimension& other) : Shape(other) {}

Dimension::~Dimension() = default;

void Dimension::BeginEdit(EditState state) {
    editState = state;
    editBackup_.reset(Clone());
    Frame().bDragFree = false;
}

void Dimension::EndEdit() {
    editBackup_.reset();
    editState = kEditIdle;
    TakeDragUndoStep(*this);
    Frame().bDragFree = true;
}

void Dimension::CancelEdit() {
    // Only point data returns. Anything derived from it, and bDragFree, is left to the derived
    // class, as DimSpline::CancelEdit shows.
    if (!editBackup_) return;
    points = editBackup_->points;
    redoPoints = editBackup_->redoPoints;
    fixedCount = editBackup_->fixedCount;
    editBackup_.reset();
    editState = kEditIdle;
}

void Dimension::ForEachStoredPoint(const std::function<void(DimPoint&)>& visit) {
    Shape::ForEachStoredPoint(visit);
    // A change made to stored points during an edit must reach the backup too, or a cancel would
    // bring the old values back.
    if (editBackup_) editBackup_->ForEachStoredPoint(visit);
}

void Dimension::ForgetReferencesTo(const DyingShapes& gone) {
    Shape::ForgetReferencesTo(gone);
    if (editBackup_) editBackup_->ForgetReferencesTo(gone);
}

// --- StraightDimension ---

StraightDimension::StraightDimension() : dimPen(QColor(Qt::black)), extPen(QColor(Qt::black)) {}

StraightDimension::StraightDimension(const StraightDimension& other)
    : Dimension(other),
      leader(other.leader),
      dimPen(other.dimPen),
      extPen(other.extPen),
      textBrush(other.textBrush),
      value(other.value),
      text(other.text),
      textBox(other.textBox) {}

StraightDimension::~StraightDimension() = default;

void StraightDimension::UpdateComplete() {
    editState = kEditIdle;
    complete = points.size() > 2;
}

void StraightDimension::SetColor(int r_, int g_, int b_) {
    Shape::SetColor(r_, g_, b_);
    // DimensionPenWidth is pure virtual at this level, so SetColor must not be called from this
    // class's constructor or destructor.
    MakePens(DimensionPenWidth());
}

QColor StraightDimension::OwnColor() const { return QColor(r, g, b, 255); }

void StraightDimension::MakePens(double width) {
    dimPen = Pen(OwnColor(), width);
    extPen = Pen(OwnColor(), width);
    textBrush = Brush(OwnColor());
}

// r, g and b are untouched, so MakePens can bring the shape's own colour back afterwards.
void StraightDimension::ApplyPenColor(const QColor& c) {
    dimPen.SetColor(c);
    extPen.SetColor(c);
    textBrush = Brush(c);
}

Pen StraightDimension::CappedPen(const CustomLineCap& cap) const {
    // The caps go on a copy, which leaves dimPen itself without arrow heads.
    Pen capped = dimPen;
    capped.SetCustomStartCap(cap);
    capped.SetCustomEndCap(cap);
    return capped;
}

void StraightDimension::DrawValueText(Graphics& g, const QString& s, const Font& font, const DimTextPlace& place,
                                      const Matrix* view) const {
    RotateTextTransform(g, place.angle, place.origin, view);
    g.DrawString(s, font, textBrush, Q(place.origin));
}

void StraightDimension::DrawTextOutline(Graphics& g, const std::array<PointD, 4>& box) const {
    const std::array<QPointF, 4> outline = {Q(box[0]), Q(box[1]), Q(box[2]), Q(box[3])};
    g.DrawPolygon(extPen, outline);
}

bool StraightDimension::TextBoxHolds(PointD p) const {
    return PointInQuad(p, textBox[0], textBox[1], textBox[2], textBox[3]);
}
