/*
 * Draws a guide line between two points with a pen that SetColor creates; until then Draw does
 * nothing.
 */
#include "drawing/lines/LineView.h"

#include <QColor>
#include <QPointF>

#include "model/frame/FrameState.h"
#include "model/shape/ViewPort.h"
#include "platform/graphics/Graphics.h"

LineView::~LineView() = default;

void LineView::Draw(Graphics* g, ViewPort* vp) {
    if (points.size() != 2 || !pen_ || !g || !vp) return;
    vp->ApplyTransform(*g);
    g->DrawLine(*pen_, QPointF(points[0].x, -points[0].y), QPointF(points[1].x, -points[1].y));
}

void LineView::SetColor(int r_, int g_, int b_) {
    Shape::SetColor(r_, g_, b_);
    // The width is fixed here: a later change of dimWid shows only after the next SetColor.
    pen_ = std::make_unique<Pen>(QColor(r_, g_, b_, kGuideLineAlpha), static_cast<double>(Frame().Data().dimWid));
}

void LineView::ConstructTwoPoints(PointD a, PointD b) {
    SetColor(0, 255, 0);
    redoPoints.clear();
    points.clear();
    for (const PointD& p : {a, b}) points.push_back(DimPoint::DimPointXY(p.x, p.y));
}
