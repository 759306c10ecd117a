#include "model/manag/PhotoSetOrder.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "geometry/Geometry.h"

namespace {

// Unsigned angle in [0, pi] between +y and (x, y); 0 for a camera at the origin.
double AngleFromPlusY(const PointD& v) {
    const double a = AngleBetween({0.0, 0.0}, {0.0, 1.0}, v);
    return std::isnan(a) ? 0.0 : a;
}

// The next position from `from` in direction `dir`, wrapping, that is neither
// `skipA` nor `skipB`. The caller guarantees that one exists.
int NextFree(int count, int from, int dir, int skipA, int skipB) {
    int p = from;
    for (int i = 0; i < count; ++i) {
        p = (p + dir + count) % count;
        if (p != skipA && p != skipB) return p;
    }
    return from;
}

}  // namespace

double AzimuthSortKey(const PointD& camera) {
    const double theta = AngleFromPlusY(camera);
    return camera.x < 0.0 ? theta : kTwoPi - theta;
}

std::vector<std::size_t> AzimuthOrder(const std::vector<PointD>& cameras) {
    std::vector<double> keys(cameras.size());
    std::transform(cameras.begin(), cameras.end(), keys.begin(), AzimuthSortKey);
    std::vector<std::size_t> order(cameras.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    return order;
}

int StepPrevious(int count, int own, int other) {
    if (count <= 2) return own;
    const int first = 0, last = count - 1;
    if (own == first) return last == other ? last - 1 : last;
    const int before = own - 1;
    if (before != other) return before;
    return other == first ? last : other - 1;
}

int StepNext(int count, int own, int other) {
    if (count <= 2) return own;
    const int first = 0, last = count - 1;
    if (own == last) return first == other ? first + 1 : first;
    const int after = own + 1;
    if (after != other) return after;
    return other == last ? first : other + 1;
}

ViewPositions ViewsAfterRemoval(int count, int removed, ViewPositions shown) {
    ViewPositions next = shown;
    if (shown.left == removed) {
        if (removed == 0 && shown.right == 1) {
            next = {1, 2};
        } else {
            // The photograph after the removed one, wrapping past the end and never the
            // one the right view keeps.
            next.left = NextFree(count, removed, +1, removed, shown.right);
        }
    } else {
        int wanted = shown.right - 1;
        if (wanted == shown.left) wanted = shown.right + 1;
        const bool usable = wanted >= 0 && wanted < count && wanted != removed && wanted != shown.left;
        if (usable) {
            next.right = wanted;
        } else if (shown.right != removed && shown.right != shown.left) {
            next.right = shown.right;
        } else {
            next.right = NextFree(count, shown.right, -1, removed, shown.left);
        }
    }
    auto after = [removed](int p) { return p > removed ? p - 1 : p; };
    return {after(next.left), after(next.right)};
}
