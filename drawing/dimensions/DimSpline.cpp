/*
 * Draws a curve's length as an arrow and an underlined label, and lets the label be moved. Point 0
 * is the arrow's end on the curve and point 1 the label's anchor; the picks add them in that
 * order. The label is measured into a box and an underline end, which the hit test and the bounds
 * read and each full Draw renews. A label move takes two clicks, and until the second one the
 * backup in Dimension can restore the points.
 */
#include "drawing/dimensions/DimSpline.h"

#include <QString>

#include "drawing/dimensions/DimLeader.h"
#include "drawing/lines/Spline.h"
#include "geometry/Geometry.h"
#include "model/frame/FrameState.h"
#include "model/manag/Manag.h"
#include "model/shape/ViewPort.h"
#include "model/xml/XmlValue.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Graphics.h"

namespace {

QPointF Drawn(PointD world) { return QPointF(world.x, -world.y); }

Font LabelFont() { return Font("Arial", 16.0 * Frame().Data().dimFontPlan); }

}  // namespace

DimSpline::DimSpline() {
    const CommonData& data = Frame().Data();
    SetColor(data.rDimLine, data.gDimLine, data.bDimLine);
    GoTo(Step::Pick);
}

DimSpline::DimSpline(const DimSpline& other)
    : Dimension(other),
      length_(other.length_),
      splNum(other.splNum),
      label_(other.label_),
      black_(other.black_),
      box_(other.box_),
      underlineEnd_(other.underlineEnd_) {}

DimSpline::~DimSpline() = default;

void DimSpline::SetColor(int r_, int g_, int b_) { Shape::SetColor(r_, g_, b_); }

// Only the ink changes: r, g and b stay, so WriteXml still stores the shape's own colour.
void DimSpline::SetPrintColors(bool black) { black_ = black; }

QColor DimSpline::InkColor() const { return black_ ? QColor(0, 0, 0, 255) : QColor(r, g, b, 255); }

// --- value and label ---

void DimSpline::UpdateLength(const Spline& curve) {
    // A length of 12.34 is labelled "L=12.3" here. The new label is not measured yet: the box
    // stays as it was until LayOut or Draw.
    length_ = curve.GetLength();
    splNum = curve.number;
    label_ = "L=" + FormatDouble(length_, 1);
}

void DimSpline::SetStoredLength(double length) {
    length_ = length;
    label_ = "L=" + FormatDouble(length_, 2) + "м";
}

void DimSpline::LayOut(PointD anchor) {
    const Graphics probe;
    KeepLayout(anchor, probe.MeasureString(QString::fromStdString(label_), LabelFont(), Drawn(anchor)));
}

void DimSpline::KeepLayout(PointD anchor, const QRectF& measured) {
    // The box's y is the underline and the text stands above it, so code testing or outlining the
    // box subtracts its height. Anchor (10, 5) with a 20 by 4 text gives the box (10, -5, 20, 4),
    // text between y -9 and -5, and an underline ending at world (29, 5).
    const QPointF origin = Drawn(anchor);
    box_ = QRectF(origin.x(), origin.y(), measured.width(), measured.height());
    underlineEnd_ = PointD(anchor.x + 0.95 * measured.width(), anchor.y);
}

std::vector<PointD> DimSpline::GetPoints() const {
    std::vector<PointD> out;
    for (const DimPoint& p : points) out.emplace_back(p.x, p.y);
    if (points.size() >= 2) out.push_back(underlineEnd_);
    return out;
}

// --- drawing ---

QRectF DimSpline::DrawAt(Graphics* g, ViewPort* vp, PointD anchor) const {
    // points[0] is read unchecked, so a caller must make sure that the curve point exists.
    const CommonData& data = Frame().Data();
    const QColor ink = InkColor();
    vp->ApplyTransform(*g);
    Pen leader(ink, data.dimWid);
    leader.SetCustomStartCap(WorldDimCap());
    g->DrawLine(leader, Drawn(PointD(points[0].x, points[0].y)), Drawn(anchor));
    const QString text = QString::fromStdString(label_);
    const Font font = LabelFont();
    const QPointF origin = Drawn(anchor);
    const QRectF measured = g->MeasureString(text, font, origin);
    g->DrawString(text, font, Brush(ink), QPointF(origin.x(), origin.y() - measured.height()));
    g->DrawLine(Pen(ink, data.dimWid), origin, QPointF(origin.x() + 0.95 * measured.width(), origin.y()));
    return measured;
}

void DimSpline::Draw(Graphics* g, ViewPort* vp) {
    if (!g || !vp || points.size() < 2) return;
    const bool moving = editState == kEditMoveLabel;
    // During a move the label follows the mouse, while points[1] keeps the old anchor until the
    // click that puts it down.
    const PointD anchor = moving ? vp->mouseWorld : PointD(points[1].x, points[1].y);
    // The box measured as drawn is the one hovering and picking test, whatever changed
    // the label's size since it was placed (the dimension text size of the settings).
    KeepLayout(anchor, DrawAt(g, vp, anchor));
    if (hover && !moving) {
        vp->ApplyTransform(*g);
        g->DrawRectangle(Pen(InkColor(), Frame().Data().dimWid),
                         QRectF(box_.x(), box_.y() - box_.height(), box_.width(), box_.height()));
    }
}

void DimSpline::DrawLabelAtCursor(Graphics* g, ViewPort* vp) const {
    if (points.empty()) return;
    DimSpline preview(*this);
    preview.points.resize(1);
    preview.points.push_back(DimPoint::DimPointXY(vp->mouseWorld.x, vp->mouseWorld.y));
    preview.DrawAt(g, vp, vp->mouseWorld);
}

// --- hit test ---

bool DimSpline::HitTest(Graphics*, ViewPort* vp) {
    if (!Frame().Data().bShowDimLine || !vp) return false;
    // The mouse's y is negated to match the box. With the box (10, -5, 20, 4), a mouse at world
    // (15, 7) tests as (15, -7) and hits; a mouse exactly on an edge misses.
    const double x = vp->mouseWorld.x, y = -vp->mouseWorld.y;
    hover = points.size() >= 2 && x > box_.x() && x < box_.x() + box_.width() && y > box_.y() - box_.height() &&
            y < box_.y();
    return hover;
}

// --- creation and editing ---

void DimSpline::TakeCurvePoint(PointD at, const Spline& curve) {
    redoPoints.clear();
    // Replaces earlier picks, so the label point pushed next lands at index 1.
    points = {DimPoint::DimPointXY(at.x, at.y)};
    UpdateLength(curve);
}

void DimSpline::TakeLabelPoint(PointD at) {
    redoPoints.clear();
    points.push_back(DimPoint::DimPointXY(at.x, at.y));
    LayOut(at);
}

void DimSpline::UpdateComplete() {
    editState = kEditIdle;
    complete = CurrentStep() == Step::Done;
}

void DimSpline::OnEditClick(ViewPort* vp) {
    if (!vp || !Frame().Data().bShowDimLine || points.size() < 2) return;
    if (editState == kEditIdle) {
        if (hover) BeginEdit(kEditMoveLabel);
        return;
    }
    if (editState != kEditMoveLabel) return;
    points[1].x = vp->mouseWorld.x;
    points[1].y = vp->mouseWorld.y;
    // Comes before EndEdit so that the undo step taken there finds the final points and box.
    LayOut(vp->mouseWorld);
    hover = false;
    EndEdit();
}

void DimSpline::CancelEdit() {
    // Without a backup no label move is under way here, so bDragFree is left as it stands. After a
    // cancel the box stays where the move last drew it until the next Draw.
    if (!HasEditBackup()) return;
    Dimension::CancelEdit();
    Frame().bDragFree = true;
}

void DimSpline::Rotate(double angle, double cx, double cy) {
    for (DimPoint& p : points) {
        PointD q(p.x, p.y);
        RotatePoint(q, angle, PointD(cx, cy));
        p.x = q.x;
        p.y = q.y;
    }
    // Only the anchor turns; the label stays upright, so its box is laid out afresh there.
    if (points.size() >= 2) LayOut(PointD(points[1].x, points[1].y));
}

// --- XML ---

XmlDoc::Position DimSpline::WriteXml(XmlDoc& doc) {
    if (points.size() < 2) return XmlDoc::Position();
    XmlDoc::Position end = doc.AddChild(doc.RootEnd(), "Object");
    doc.AddAttr(end, "type", "DimSpline");
    XmlAddValue<int>(doc, end, "orientNumber", orientNumber);
    // The number is stored, not the label: 12.34 shown as "L=12.3" reads back as "L=12.34м".
    XmlAddValue<double>(doc, end, "length", length_);
    XmlAddValue<int>(doc, end, "rc", r);
    XmlAddValue<int>(doc, end, "gc", g);
    XmlAddValue<int>(doc, end, "bc", b);
    XmlAddValue<int>(doc, end, "splNum", splNum);
    points[0].WriteXml(doc, doc.AddChild(end, "vecBeg"));
    points[1].WriteXml(doc, doc.AddChild(end, "vecEnd"));
    return end;
}

