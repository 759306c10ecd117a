/*
 * Checks points measured from two photographs, and ground points from one, against world positions
 * known beforehand. Known nodes are projected to pixel marks through the true cameras, while
 * StereoPoint and MonoPoint receive the fitted solutions, so the whole path from fit to point is
 * exercised. Further tests pass a plan placement or a turn angle and expect the same point moved
 * accordingly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "FittedShot.h"
#include "SyntheticScene.h"
#include "common/NearPoints.h"
#include "geometry/Geometry3D.h"
#include "geometry/Orientation.h"
#include "geometry/StereoMono.h"

namespace {

// Throws instead of handing back an empty optional, so a badly chosen node fails its test with a
// reason and no caller has to check.
PointD Mark(const Shot& s, const Point3& world) {
    const std::optional<PointD> m = ProjectPoint(s.camera, world);
    if (!m) throw std::invalid_argument("point behind the camera");
    return *m;
}

// Tests pick nodes by index: 2 and 3 must keep z = 0 because the mono tests use them as ground
// points, and 0 serves the join and turn tests.
const Point3 kNodes[] = {{1.2, 0.8, 0.3}, {-0.5, 2.0, 1.1}, {2.5, -1.0, 0.0}, {0.85, 0.49, 0.0}, {3.0, 3.0, 0.6}};

// The shots are fitted from tri, so tri has to stay declared first: members are initialised in
// declaration order.
class StereoScene : public testing::Test {
protected:
    const SceneTriangle tri = Scalene();
    const Shot left = Fitted({-1.3, -4.1, 1.6}, tri);
    const Shot right = Fitted({4.2, -3.6, 1.5}, tri);
};

TEST_F(StereoScene, TwoFittedCamerasRecoverThePoints) {
    // Stops the test here if a fit missed its station, since errors further down would then say
    // nothing about StereoPoint.
    ASSERT_LT(Distance3D(left.sol.camera, left.camera.position), 1e-5);
    ASSERT_LT(Distance3D(right.sol.camera, right.camera.position), 1e-5);
    for (const Point3& node : kNodes) {
        SCOPED_TRACE(testing::Message() << node.x << ", " << node.y << ", " << node.z);
        // Starts at 1 so that a call leaving the error unwritten fails the check against 1e-5.
        double error = 1, base = 0;
        const Point3 p = StereoPoint(left.cam, right.cam, error, base, 1, 1, Mark(left, node), Mark(right, node),
                                     left.sol, right.sol, PlanPlacement());
        ExpectNear(p, node, 1e-5);
        EXPECT_LT(std::fabs(error), 1e-5);
        EXPECT_NEAR(base, StereoConsistency(left.camera.position, right.camera.position, node), 1e-6);
        // Swapped photographs give the same point; the gap's sign follows their order.
        double swappedError = 0, swappedBase = 0;
        const Point3 q = StereoPoint(right.cam, left.cam, swappedError, swappedBase, 1, 1, Mark(right, node),
                                     Mark(left, node), right.sol, left.sol, PlanPlacement());
        ExpectNear(q, p, 1e-9);
        EXPECT_NEAR(swappedBase, base, 1e-12);
    }
}

TEST_F(StereoScene, RoundedMarksKeepTheErrorSmall) {
    for (const Point3& node : kNodes) {
        SCOPED_TRACE(testing::Message() << node.x << ", " << node.y << ", " << node.z);
        const PointD l = Mark(left, node), r = Mark(right, node);
        double error = 0, base = 0;
        const Point3 p = StereoPoint(left.cam, right.cam, error, base, 1, 1, PointD(std::round(l.x), std::round(l.y)),
                                     PointD(std::round(r.x), std::round(r.y)), left.sol, right.sol, PlanPlacement());
        // Rounding moves each mark by up to half a pixel per axis, so the bound grows with range:
        // node 0 is about 5.65 from the left station, which allows about 0.028.
        EXPECT_LT(Distance3D(p, node), 0.005 * Norm(node - left.camera.position));
    }
}

TEST_F(StereoScene, JoinOfAFurtherMeasuringObjectByItsNumber) {
    const Point3 node = kNodes[0];
    PlanJoin join;
    join.dx = 10, join.dy = 20, join.dz = 1;
    join.x = 10, join.y = 20, join.z = 0;
    // For node 0, (1.2, 0.8, 0.3), the shift gives (11.2, 20.8, 1.3); the quarter turn about (10,
    // 20) then gives (9.2, 21.2, 1.3).
    join.angleDiff = kPi / 2;
    int askedFor = 0;
    PlanPlacement placement;
    placement.joinOf = [&](int object) -> std::optional<PlanJoin> {
        askedFor = object;
        if (object == 2) return join;
        return std::nullopt;
    };
    // The join of object 2: shift, then a quarter turn about its anchor.
    const Point3 joined(10 - node.y, 20 + node.x, node.z + 1);
    // An asked value of 0 means joinOf must not be called at all, as for object 1 or for
    // photographs of differing objects.
    struct Case {
        const char* name;
        int objectL, objectR;
        Point3 expected;
        int asked;
    };
    const Case cases[] = {
        {"object 1 has no join", 1, 1, node, 0},
        {"object 2 takes its join", 2, 2, joined, 2},
        {"object 3 without a join", 3, 3, node, 3},
        {"photographs of two objects", 2, 3, node, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        askedFor = 0;
        double error = 0, base = 0;
        const Point3 p = StereoPoint(left.cam, right.cam, error, base, c.objectL, c.objectR, Mark(left, node),
                                     Mark(right, node), left.sol, right.sol, placement);
        ExpectNear(p, c.expected, 1e-5);
        EXPECT_EQ(askedFor, c.asked);
    }
}

TEST_F(StereoScene, PlanTurnOfStereoAndMonoPoints) {
    PlanPlacement turned;
    turned.zAngRot = 90.0;
    const Point3 node = kNodes[0];
    double error = 0, base = 0;
    const Point3 p = StereoPoint(left.cam, right.cam, error, base, 1, 1, Mark(left, node), Mark(right, node), left.sol,
                                 right.sol, turned);
    // A quarter turn counter-clockwise about the origin takes (1.2, 0.8) to (-0.8, 1.2); the
    // height stays 0.3.
    ExpectNear(p, Point3(-node.y, node.x, node.z), 1e-5);

    // The ground point is turned like the camera stations, so it stays with the plan.
    const Point3 ground = kNodes[2];
    const std::optional<Point3> m = MonoPoint(left.cam, left.sol, Mark(left, ground), 90.0);
    ASSERT_TRUE(m.has_value());
    ExpectNear(*m, Point3(-ground.y, ground.x, 0), 1e-5);
}

TEST_F(StereoScene, MonoPointOnTheGroundOnlyInFrontOfTheCamera) {
    for (const Point3& ground : {kNodes[2], kNodes[3], tri.B, Point3(-3, 6, 0)}) {
        SCOPED_TRACE(testing::Message() << ground.x << ", " << ground.y);
        const std::optional<Point3> m = MonoPoint(left.cam, left.sol, Mark(left, ground), 0.0);
        ASSERT_TRUE(m.has_value());
        ExpectNear(*m, ground, 1e-5);
        EXPECT_EQ(m->z, 0.0);
    }
    // A point above the horizon: its ray climbs and meets the ground only behind the camera.
    const PointD sky = Mark(left, left.camera.position + Point3(20, 60, 5));
    EXPECT_FALSE(MonoPoint(left.cam, left.sol, sky, 0.0).has_value());
    // A photograph without a fit gives no point rather than undefined numbers.
    EXPECT_FALSE(MonoPoint(left.cam, OrientSolution(), Mark(left, kNodes[2]), 0.0).has_value());
}

}  // namespace
