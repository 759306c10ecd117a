#include "geometry/PlanTriangle.h"

#include <cmath>

PlanTriangle ComputePlanTriangle(const MeasuringSides& sides) {
    const double ab = sides.AB, bc = sides.BC, ca = sides.CA;
    const double cosB = (bc * bc + ab * ab - ca * ca) * 0.5 / ab / bc;
    const double h = bc * std::sqrt(1.0 - cosB * cosB);
    const double xC = (ab * ab + ca * ca - bc * bc) / (2.0 * ab);
    PlanTriangle t;
    t.A = {0.0, 0.0};
    t.B = {ab, 0.0};
    t.extra = {ab / 2.0, 0.0};
    // Sides that make no triangle (a damaged file) have no C: it is laid flat on AB rather
    // than on an undefined point, until mended sides place it.
    t.C = MakesTriangle(sides) ? PointD{xC, h} : t.extra;
    return t;
}
