// PlanJoin: how the plan of a further measuring object is laid onto the plan of an
// earlier one (anchor, offset, turn, the two object numbers). A plain value, one per
// further measuring object, held by the photo set.
#pragma once

struct PlanJoin {
    double x = 0.0, y = 0.0, z = 0.0;     // anchor: the first line's first node on the plan
    double dx = 0.0, dy = 0.0, dz = 0.0;  // anchor minus the second line's first node
    double angle = 0.0;                   // direction of the first line, radians in [0, 2 pi)
    double angleDiff = 0.0;               // turn that lays the second line along the first
    int orient1 = 1;
    int orient2 = 2;
};
