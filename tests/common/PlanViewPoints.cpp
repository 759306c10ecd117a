/*
 * Maps a client point to the plan through the view's port.
 */
#include "common/PlanViewPoints.h"

#include "app/views/PlanView.h"

PointD WorldOf(PlanView& view, QPointF client) {
    PointD p(client.x(), client.y());
    view.Port().ScreenToWorld(p);
    return p;
}
