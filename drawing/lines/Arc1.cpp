/*
 * Keeps a circular arc as centre, radius, start angle and sweep, and draws, hit-tests, edits and
 * stores it. World points have y up while drawing has y down and angles run clockwise on the
 * screen, so y is negated and angles are subtracted from 360 wherever the two meet. The flag
 * bStrel decides the pen, the hover mark and the hit area: the stroke of a plain arc, the text box
 * of an angle arc. An edit runs from a click on the hovered arc, through drawing a temporary arc
 * at the cursor's radius, to a second click that stores it.
 */
#include "drawing/lines/Arc1.h"

#include <cmath>

#include "geometry/Geometry.h"
#include "model/frame/FrameState.h"
#include "model/manag/DrawingHolder.h"
#include "model/manag/Manag.h"
#include "model/shape/ViewPort.h"
#include "model/xml/XmlValue.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/GraphicsPath.h"
#include "platform/graphics/Pen.h"

namespace {

// The arrow head at both ends of an angle arc, in pen widths, pointing out of the arc.
CustomLineCap AngleArcCap() { return CustomLineCap({{-3, -11}, {0, -1}, {3, -11}}); }

// Built anew on each call, so drawing and measuring both follow the current plan font setting.
Font AngleTextFont() { return Font("Arial", Frame().Data().dimFontPlan * 16.0); }

QColor Opaque(int r, int g, int b) { return QColor(r, g, b, 255); }

const QColor kHoverRed(255, 0, 0, 255);

}  // namespace

Arc1::Arc1(PointD centre_, double radius, float start, float sweep, bool withArrows)
    : centre(centre_), rad(radius), picsPlan(Frame().Data().dimWid), startAng(start), endAng(sweep), bStrel(withArrows) {
    layer = withArrows ? kAngleArcLayer : kPlainArcLayer;
    if (withArrows) SetAngleText(sweep);
}

// The fields are listed by hand: one added to the class must be added here too, or copies keep its
// default.
Arc1::Arc1(const Arc1& other)
    : Shape(other),
      centre(other.centre),
      rad(other.rad),
      picsPlan(other.picsPlan),
      startAng(other.startAng),
      endAng(other.endAng),
      bStrel(other.bStrel),
      text(other.text),
      angleValue(other.angleValue),
      textAnchor(other.textAnchor),
      textBox(other.textBox) {}

Arc1::~Arc1() = default;

// --- style and geometry ---

void Arc1::SetStyle(int r_, int g_, int b_, double width) {
    r = r_;
    g = g_;
    b = b_;
    picsPlan = width;
}

void Arc1::SetColor(int r_, int g_, int b_) {
    r = r_;
    g = g_;
    b = b_;
}

// Leaves the angle text alone, so a caller that changes the sweep must also call SetAngleText.
void Arc1::SetGeometry(PointD centre_, double radius, float start, float sweep) {
    centre = centre_;
    rad = radius;
    startAng = start;
    endAng = sweep;
    UpdateTextPoint();
    layer = kAngleArcLayer;
}

void Arc1::SetAngleText(double v) {
    angleValue = v;
    text = FormatDouble(v, 1) + "гр";
    UpdateTextPoint();
}

// Start 0 and sweep 90 give a middle of 45 and phi of 315 degrees; with radius 10 around (0, 0)
// the anchor is about (7.07, -7.07), lower right on the screen.
void Arc1::UpdateTextPoint() {
    double middle = static_cast<double>(startAng) + static_cast<double>(endAng) / 2.0;
    if (middle >= 360.0) middle -= 360.0;
    const double phi = DegToRad(360.0 - middle);
    textAnchor = PointD(centre.x + rad * std::cos(phi), centre.y + rad * std::sin(phi));
}

void Arc1::Rotate(double angle, double cx, double cy) {
    const PointD pivot(cx, cy);
    const double phi = DegToRad(360.0 - static_cast<double>(startAng));
    // The start point must be taken from the old centre, before that is turned. The new start
    // angle is then read back from the two turned points; the sweep does not change.
    PointD startPoint(centre.x + rad * std::cos(phi), centre.y + rad * std::sin(phi));
    RotatePoint(startPoint, angle, pivot);
    RotatePoint(centre, angle, pivot);
    RotatePoint(textAnchor, angle, pivot);
    startAng = static_cast<float>(360.0 - RadToDeg(DirectionAngle(centre, startPoint)));
}

// --- drawing ---

QRectF Arc1::ArcRect() const { return QRectF(centre.x - rad, -(centre.y + rad), 2.0 * rad, 2.0 * rad); }

Pen Arc1::ArcPen() const {
    if (!bStrel) return Pen(Opaque(r, g, b), picsPlan);
    // An angle arc is drawn at the dimension width of the moment, whatever it stores.
    Pen pen(Opaque(r, g, b), Frame().Data().dimWid);
    pen.SetCustomStartCap(AngleArcCap());
    pen.SetCustomEndCap(AngleArcCap());
    return pen;
}

std::array<PointD, 4> Arc1::MeasureTextBox() const {
    // The empty layout rectangle only fixes the top-left corner, which must be the point DrawArc
    // passes to DrawString, or the hit area would drift from the text.
    const QRectF box = AngleTextFont().Measure(QString::fromStdString(text),
                                               QRectF(QPointF(textAnchor.x, -textAnchor.y), QSizeF(0, 0)));
    return {PointD(box.left(), box.top()), PointD(box.right(), box.top()), PointD(box.left(), box.bottom()),
            PointD(box.right(), box.bottom())};
}

void Arc1::DrawArc(Graphics* g_, ViewPort* vp) const {
    g_->SetTransform(vp->GetMatrix());
    if (bStrel)
        g_->DrawString(QString::fromStdString(text), AngleTextFont(), Brush(Opaque(r, g, b)),
                       QPointF(textAnchor.x, -textAnchor.y));
    // ArcRect is in y-down coordinates: centre (10, 5) with radius 2 gives left 8, top -7 and a
    // size of 4 by 4.
    g_->DrawArc(ArcPen(), ArcRect(), startAng, endAng);
}

void Arc1::DrawHoverMark(Graphics* g_) const {
    if (!bStrel) {
        g_->DrawArc(Pen(kHoverRed, 2.0 * picsPlan), ArcRect(), startAng, endAng);
        return;
    }
    const std::array<PointD, 4> box = MeasureTextBox();
    // The box is stored row by row, so the last two corners are swapped here; otherwise the
    // outline would cross itself.
    const std::array<QPointF, 4> outline = {QPointF(box[0].x, box[0].y), QPointF(box[1].x, box[1].y),
                                            QPointF(box[3].x, box[3].y), QPointF(box[2].x, box[2].y)};
    g_->DrawPolygon(Pen(kHoverRed, 2.0 * Frame().Data().dimWid), outline);
}

void Arc1::Draw(Graphics* g_, ViewPort* vp) {
    g_->SetTransform(vp->GetMatrix());
    if (editState == kEditDragRadius) {
        // While its radius is dragged every arc shows its arrow heads and angle.
        Arc1 dragged(centre, Distance2D(centre, vp->mouseWorld), startAng, endAng, true);
        // The width 1.0 does not show, since ArcPen takes dimWid for an arc with arrows.
        dragged.SetStyle(r, g, b, 1.0);
        dragged.DrawArc(g_, vp);
        return;
    }
    DrawArc(g_, vp);
    if (hover) DrawHoverMark(g_);
}

bool Arc1::HitTest(Graphics*, ViewPort* vp) {
    // Hover is dropped during the drag, which is why the second click in OnEditClick does not ask
    // for it.
    if (editState != kEditIdle) {
        hover = false;
        return false;
    }
    const PointD p = vp->mouseDraw;
    if (bStrel) {
        textBox = MeasureTextBox();
        hover = p.x > textBox[0].x && p.x < textBox[1].x && p.y > textBox[0].y && p.y < textBox[2].y;
    } else {
        GraphicsPath path;
        path.AddArc(ArcRect(), startAng, endAng);
        // The probe is never drawn on; it only supplies the view transform to the outline test.
        Graphics probe;
        probe.SetTransform(vp->GetMatrix());
        hover = path.IsOutlineVisible(QPointF(p.x, p.y), ArcPen(), &probe);
    }
    return hover;
}

// --- editing ---

void Arc1::OnEditClick(ViewPort* vp) {
    FrameState& frame = Frame();
    if (!frame.Data().bShowDimLine) return;
    if (hover && editState == kEditIdle) {
        editState = kEditDragRadius;
        frame.bDragFree = false;
    } else if (editState == kEditDragRadius) {
        // Only the radius changes: with the centre at (0, 0) and the cursor at (3, 4) it becomes
        // 5.
        SetGeometry(centre, Distance2D(centre, vp->mouseWorld), startAng, endAng);
        editState = kEditIdle;
        TakeDragUndoStep(*this);
        frame.bDragFree = true;
    }
}

// --- XML ---

XmlDoc::Position Arc1::WriteXml(XmlDoc& doc) {
    XmlDoc::Position end = doc.AddChild(doc.RootEnd(), "Object");
    doc.AddAttr(end, "type", "Arc1");
    XmlAddValue<int>(doc, end, "orientNumber", orientNumber);
    XmlAddValue<int>(doc, end, "r", r);
    XmlAddValue<int>(doc, end, "g", g);
    XmlAddValue<int>(doc, end, "b", b);
    XmlAddValue<double>(doc, end, "picsPlan", picsPlan);
    XmlAddValue<double>(doc, end, "cenx", centre.x);
    XmlAddValue<double>(doc, end, "ceny", centre.y);
    XmlAddValue<double>(doc, end, "rad", rad);
    XmlAddValue<float>(doc, end, "startAng", startAng);
    // Holds the sweep, not an end angle. The text and its anchor are not written: ReadArc1Xml
    // passes the sweep to the constructor, which builds them again.
    XmlAddValue<float>(doc, end, "endAng", endAng);
    XmlAddValue<bool>(doc, end, "bStrel", bStrel);
    return end;
}
