// JitterState: the circle search that moves one marked vertex at a time on growing
// circles around its mark when a photograph's triangle does not fit. Held by PhotoCam.
#pragma once

#include "geometry/Point3.h"

class JitterState {
public:
    Point3 curA, curB, curC;
    Point3 markedA, markedB, markedC;
    double stepFraction = 0.01;
    double stepA = 0.0, stepB = 0.0, stepC = 0.0;
    double angle = 0.0;
    // One tenth of the program's 2pi; with its 2pi as the limit each vertex visits
    // eleven positions per turn.
    double angleStep = 0.628318530717958;
    double radiusA = 0.0, radiusB = 0.0, radiusC = 0.0;
    bool activeA = true, activeB = false, activeC = false;

    // New marked points; radii restart at their steps. The angle and the active vertex
    // carry over, so the circling goes on where the last search stopped.
    void SetTriangle(const Point3& a, const Point3& b, const Point3& c);
    // Moves the active vertex to its next position, or (past a full turn) hands over to
    // the next vertex without moving anything; after C the radii grow.
    void Next();
};
