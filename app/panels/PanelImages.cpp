/*
 * Draws the button pictures with QPainter on transparent pixmaps. PanelImage picks the canvas size
 * from the resource number, opens one antialiased painter and hands it to a draw function, which
 * places its shapes in fixed pixel coordinates with y growing downwards. Node and Arrow are shared
 * building blocks, and some pictures reuse whole drawings at a smaller scale. Pen, brush, font and
 * transform stay set on the painter from one call to the next unless they are saved and restored.
 */
#include "app/panels/PanelImages.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

constexpr QSize kIconSize(56, 35);
constexpr QSize kUndoSize(24, 24);

const QColor kInk(20, 40, 90);
const QColor kAccent(200, 40, 40);
const QColor kNode(0, 130, 60);

void Node(QPainter& p, QPointF at) {
    // The caller's pen and brush survive the save and restore. DrawLine draws its nodes last, so
    // their white fill covers the line ends.
    p.save();
    p.setPen(QPen(kNode, 1.5));
    p.setBrush(Qt::white);
    p.drawEllipse(at, 3.0, 3.0);
    p.restore();
}

// Draws with the caller's pen. The two head strokes start at the tip and go 5 back along the unit
// vector u and 3 to either side along its normal n: from (28, 20) to (9, 20), u is (-1, 0) and the
// strokes end at (14, 17) and (14, 23).
void Arrow(QPainter& p, QPointF from, QPointF to) {
    p.drawLine(from, to);
    const QPointF d = to - from;
    const double len = std::hypot(d.x(), d.y());
    // A zero length has no direction, and the next line would divide by it.
    if (len <= 0) return;
    const QPointF u = d / len, n(-u.y(), u.x());
    p.drawLine(to, to - u * 5 + n * 3);
    p.drawLine(to, to - u * 5 - n * 3);
}

void DrawLine(QPainter& p) {
    p.setPen(QPen(kInk, 2.5));
    p.drawLine(QPointF(8, 28), QPointF(48, 7));
    Node(p, {8, 28});
    Node(p, {48, 7});
}

void DrawSpline(QPainter& p) {
    QPainterPath path({6, 26});
    path.cubicTo({18, 0}, {34, 36}, {50, 8});
    p.setPen(QPen(kInk, 2.5));
    p.drawPath(path);
}

void DrawText(QPainter& p) {
    QFont font("Liberation Serif");
    font.setPixelSize(24);
    font.setBold(true);
    p.setFont(font);
    p.setPen(kInk);
    p.drawText(QRect(0, 0, 56, 35), Qt::AlignCenter, "Tt");
}

void DrawDimension(QPainter& p, bool coordinates) {
    p.setPen(QPen(kInk, 1.5));
    p.drawLine(QPointF(8, 8), QPointF(8, 30));
    p.drawLine(QPointF(48, 8), QPointF(48, 30));
    Arrow(p, {28, 20}, {9, 20});
    Arrow(p, {28, 20}, {47, 20});
    if (coordinates) {
        QFont font("Liberation Sans");
        font.setPixelSize(10);
        font.setBold(true);
        p.setFont(font);
        p.setPen(kAccent);
        p.drawText(QRect(10, 2, 36, 14), Qt::AlignCenter, "XY");
    }
}

void DrawAngle(QPainter& p) {
    p.setPen(QPen(kInk, 2));
    p.drawLine(QPointF(8, 30), QPointF(50, 30));
    p.drawLine(QPointF(8, 30), QPointF(44, 6));
    p.setPen(QPen(kAccent, 1.5));
    // The square is centred on the vertex (8, 30) with radius 22. Qt takes arc angles in
    // sixteenths of a degree, anticlockwise from three o'clock; the slanted arm rises 24 over 36,
    // about 33.7 degrees, hence 34 * 16.
    p.drawArc(QRectF(-14, 8, 44, 44), 0, 34 * 16);
}

void DrawMove(QPainter& p) {
    p.setPen(QPen(kInk, 2));
    const QPointF c(28, 17.5);
    Arrow(p, c, {28, 3});
    Arrow(p, c, {28, 32});
    Arrow(p, c, {12, 17.5});
    Arrow(p, c, {44, 17.5});
}

void DrawDelete(QPainter& p) {
    p.setPen(QPen(kAccent, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(18, 7), QPointF(38, 28));
    p.drawLine(QPointF(38, 7), QPointF(18, 28));
}

void DrawColour(QPainter& p, bool thickness) {
    const QColor colours[] = {QColor(220, 40, 40), QColor(40, 160, 40), QColor(40, 70, 210)};
    for (int i = 0; i < 3; ++i) {
        // With thickness the pens are 1.5, 3.5 and 5.5 wide, otherwise all three are 3; the lines
        // lie at y = 9, 18 and 27.
        p.setPen(QPen(colours[i], thickness ? 1.5 + 2 * i : 3));
        p.drawLine(QPointF(8, 9 + 9 * i), QPointF(48, 9 + 9 * i));
    }
}

void DrawFragment(QPainter& p, bool onPlan) {
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(QColor(170, 210, 240));
    p.drawRect(QRectF(10, 6, 30, 22));
    p.setBrush(QColor(90, 160, 90));
    p.drawPolygon(QPolygonF({{12, 26}, {22, 14}, {30, 22}, {38, 12}, {38, 26}}));
    if (onPlan) {
        p.setPen(QPen(kAccent, 2));
        Arrow(p, {52, 4}, {42, 16});
    }
}

void DrawCar(QPainter& p) {
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(QColor(230, 200, 60));
    QPainterPath body({6, 24});
    body.lineTo(12, 14);
    body.lineTo(22, 8);
    body.lineTo(36, 8);
    body.lineTo(44, 15);
    body.lineTo(51, 17);
    body.lineTo(51, 24);
    body.closeSubpath();
    p.drawPath(body);
    p.setBrush(Qt::darkGray);
    p.drawEllipse(QPointF(16, 25), 4, 4);
    p.drawEllipse(QPointF(41, 25), 4, 4);
}

void DrawSplineLength(QPainter& p) {
    DrawSpline(p);
    p.setPen(QPen(kAccent, 1.5));
    Arrow(p, {28, 32}, {6, 32});
    Arrow(p, {28, 32}, {50, 32});
}

void DrawPrint(QPainter& p) {
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(18, 4, 20, 12));
    p.setBrush(QColor(180, 180, 190));
    p.drawRect(QRectF(10, 14, 36, 14));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(18, 22, 20, 10));
}

void DrawPrimitives(QPainter& p) {
    p.setPen(QPen(kInk, 2));
    p.drawLine(QPointF(5, 29), QPointF(22, 7));
    QPainterPath path({24, 28});
    path.cubicTo({30, 2}, {38, 36}, {44, 8});
    p.drawPath(path);
    QFont font("Liberation Serif");
    font.setPixelSize(14);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(40, 16, 16, 18), Qt::AlignCenter, "T");
}

void DrawFragments(QPainter& p) {
    p.save();
    // A point is shifted first and scaled after, the reverse of the call order, so the corner (10,
    // 6) lands at (4.8, 8).
    p.scale(0.8, 0.8);
    p.translate(-4, 4);
    DrawFragment(p, false);
    p.restore();
    p.save();
    p.translate(18, 8);
    // Here the scaling applies first and the shift of (18, 8) stays whole: the car body's x range
    // of 6 to 51 becomes 21.9 to 51.15, over the right part of the fragment.
    p.scale(0.65, 0.65);
    DrawCar(p);
    p.restore();
}

void DrawEditing(QPainter& p) {
    p.save();
    p.translate(-12, 0);
    p.scale(0.8, 0.8);
    DrawMove(p);
    p.restore();
    p.setPen(QPen(kAccent, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(36, 10), QPointF(50, 25));
    p.drawLine(QPointF(50, 10), QPointF(36, 25));
}

void DrawUndo(QPainter& p, bool redo) {
    if (redo) {
        // Mirrors the drawing: x becomes 24 - x, so the arrow tip at 3 lands at 21. The transform
        // is not restored, so anything drawn later with this painter is mirrored too.
        p.translate(24, 0);
        p.scale(-1, 1);
    }
    p.setPen(QPen(kInk, 2.5, Qt::SolidLine, Qt::RoundCap));
    QPainterPath path({6, 9});
    path.cubicTo({16, 3}, {22, 10}, {19, 16});
    path.cubicTo({17, 20}, {12, 21}, {9, 20});
    p.drawPath(path);
    p.setBrush(kInk);
    p.drawPolygon(QPolygonF({{3, 9}, {10, 4}, {10, 14}}));
}

}  // namespace

QPixmap PanelImage(int resource) {
    // These four must match the cases that call DrawUndo, whose coordinates fit a 24 x 24 canvas.
    const bool small = resource == 175 || resource == 179 || resource == 207 || resource == 208;
    QPixmap image(small ? kUndoSize : kIconSize);
    // A new pixmap has undefined contents, so it is cleared before painting starts.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    switch (resource) {
        case 175:
        case 207: DrawUndo(p, false); break;
        case 179:
        case 208: DrawUndo(p, true); break;
        case 176: DrawFragment(p, true); break;
        case 177: DrawLine(p); break;
        case 178: DrawText(p); break;
        case 180: DrawDimension(p, true); break;
        case 181: DrawAngle(p); break;
        case 182: DrawMove(p); break;
        case 183: DrawDelete(p); break;
        case 187: DrawColour(p, false); break;
        case 188: DrawCar(p); break;
        case 190:
        case 213: DrawPrint(p); break;
        case 194: DrawSpline(p); break;
        case 195: DrawFragment(p, false); break;
        case 196: DrawDimension(p, true); break;
        case 197: DrawSplineLength(p); break;
        case 198: DrawColour(p, true); break;
        case 209: DrawPrimitives(p); break;
        case 210: DrawFragments(p); break;
        case 211: DrawDimension(p, false); break;
        case 212: DrawEditing(p); break;
        default: p.end(); return {};
    }
    return image;
}
