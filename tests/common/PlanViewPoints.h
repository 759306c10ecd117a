// PlanViewPoints: where a client point of a plan view lies on the plan.
#pragma once

#include <QPointF>

#include "geometry/PointD.h"

class PlanView;

// The plan point under the client point `client` of the view, by the view's own matrix.
PointD WorldOf(PlanView& view, QPointF client);
