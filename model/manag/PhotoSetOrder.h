// PhotoSetOrder: the index arithmetic of the photo set: the azimuth order of the camera
// stations, stepping a photograph view with wrap-around, and where the views go when a
// photograph is removed. Pure functions over positions; the photo set applies them.
#pragma once

#include <cstddef>
#include <vector>

#include "geometry/PointD.h"

// Sort key of a camera at (x, y): counter-clockwise from +y. Cameras left of the y axis
// come first by their angle from +y, then those with x >= 0 by descending angle, so a
// camera exactly on +y comes last. A camera at the origin counts as angle 0.
double AzimuthSortKey(const PointD& camera);

// The order of the cameras by AzimuthSortKey; equal keys keep their given order.
// Element k of the result is the index, in `cameras`, of the k-th camera.
std::vector<std::size_t> AzimuthOrder(const std::vector<PointD>& cameras);

// Stepping one photograph view among `count` photographs (0-based positions). `own` is
// the stepping view's position, `other` the other view's. The result never equals
// `other` and wraps around the set; with two photographs or fewer it is `own`.
int StepPrevious(int count, int own, int other);
int StepNext(int count, int own, int other);

struct ViewPositions {
    int left = 0;
    int right = 1;
    bool operator==(const ViewPositions&) const = default;
};

// Where the two views go when the photograph at `removed` leaves a set of `count` > 2
// photographs. The result is given in positions of the set after the removal; both
// views end on distinct photographs that stay.
ViewPositions ViewsAfterRemoval(int count, int removed, ViewPositions shown);
