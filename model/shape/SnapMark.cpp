/*
 * Draws each snap mark as a red ring, sized in world units on a plan and in pixels otherwise.
 */
#include "model/shape/SnapMark.h"

#include <QColor>
#include <QPointF>
#include <QRectF>

#include "model/shape/ViewPort.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Pen.h"

void DrawSnapMark(Graphics& g, const ViewPort& vp, const SnapMark& mark) {
    QPointF centre(mark.at.x, -mark.at.y);
    if (mark.onPlan) {
        g.SetTransform(vp.GetMatrix());
    } else {
        // The centre is mapped first and the transform then dropped, so zooming moves the ring
        // without resizing it.
        centre = vp.GetMatrix().Map(centre);
        g.ResetTransform();
    }
    const double h = mark.half;
    g.DrawEllipse(Pen(QColor(255, 0, 0, 255), mark.penWidth),
                  QRectF(centre.x() - h, centre.y() - h, 2 * h, 2 * h));
}

void DrawSnapMarks(Graphics* g, const ViewPort* vp, const std::vector<SnapMark>& marks) {
    if (!g || !vp) return;
    for (const SnapMark& mark : marks) DrawSnapMark(*g, *vp, mark);
}
