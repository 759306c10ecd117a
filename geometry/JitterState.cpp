/*
 * Steps through trial positions for a triangle's vertices, one position or one handover per call
 * of Next. SetTriangle has to come first, since it sets the marks and the radii that Next works
 * from.
 */
#include "geometry/JitterState.h"

#include <cmath>

#include "geometry/Geometry3D.h"

void JitterState::SetTriangle(const Point3& a, const Point3& b, const Point3& c) {
    curA = markedA = a;
    curB = markedB = b;
    curC = markedC = c;
    const double ab = Distance3D(a, b), ac = Distance3D(a, c), bc = Distance3D(b, c);
    // Each step is a fraction of the mean of the two sides meeting at the vertex: sides of 100 and
    // 200 with the fraction 0.01 give 1.5. A changed stepFraction takes effect only here.
    stepA = stepFraction * (ab + ac) / 2.0;
    stepB = stepFraction * (ab + bc) / 2.0;
    stepC = stepFraction * (ac + bc) / 2.0;
    radiusA = stepA;
    radiusB = stepB;
    radiusC = stepC;
}

void JitterState::Next() {
    if (angle > kTwoPi) {
        if (activeA) {
            activeA = false;
            activeB = true;
        } else if (activeB) {
            activeB = false;
            activeC = true;
        } else {
            activeC = false;
            activeA = true;
            radiusA += stepA;
            radiusB += stepB;
            radiusC += stepC;
        }
        angle = 0.0;
        return;
    }
    const Point3 offsetDir(std::cos(angle), std::sin(angle), 0.0);
    // The offset starts from the mark, not the current position, so steps do not add up to a
    // drift, and z stays that of the mark.
    if (activeA) curA = markedA + offsetDir * radiusA;
    else if (activeB) curB = markedB + offsetDir * radiusB;
    else if (activeC) curC = markedC + offsetDir * radiusC;
    angle += angleStep;
}
