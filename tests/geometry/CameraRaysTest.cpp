/*
 * Checks the camera model and the ray helpers against values worked out by hand. A picture point
 * becomes a point on the sensor plane z = 0, distortion then moves it in place, and further tests
 * measure along rays, find where two rays come nearest and turn points about axes. The tests share
 * no state: those that need a camera build one with Camera(), and the functions that change a
 * point in place work on local points.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/NearPoints.h"
#include "geometry/Geometry3D.h"
#include "geometry/PhotoCam.h"

namespace {

PhotoCam Camera(double xm, double ym, double k) {
    PhotoCam cam;
    // 4000 by 3000 pixels is a 3-4-5 rectangle with a diagonal of 5000 pixels, so the pixel size
    // is diag / 5000.
    cam.width = 4000;
    cam.height = 3000;
    cam.diag = 0.0075;  // 1.5 micrometres per pixel
    cam.xm = xm;
    cam.ym = ym;
    cam.distor = k;
    return cam;
}

TEST(CameraModel, SensorPointScalesFromThePictureCentre) {
    struct Case {
        double px, py;
        Point3 expected;
    };
    // The picture centre (2000, 1500) lands on (xm, ym), not on zero. Pixel (0, 0) is 2000 pixels
    // to the left: -2000 * 0.0000015 = -0.003, and xm is added after the scaling.
    const Case cases[] = {
        {2000, 1500, {0.0002, -0.0001, 0}},
        {0, 0, {-0.003 + 0.0002, -0.00225 - 0.0001, 0}},
        {4000, 1500, {0.003 + 0.0002, -0.0001, 0}},
        {2000, 3000, {0.0002, 0.00225 - 0.0001, 0}},
    };
    const PhotoCam cam = Camera(0.0002, -0.0001, 4000);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.px << ", " << c.py);
        ExpectNear(cam.SensorPoint(c.px, c.py), c.expected, 1e-15);
    }
}

TEST(CameraModel, DistortionScalesAboutTheSensorOriginWithRadiusFromItsCentre) {
    const double xm = 0.0002, ym = -0.0001, k = 4000;
    struct Case {
        const char* name;
        double k, xm, ym;
        Point3 in, expected;
    };
    // One millimetre from (xm, ym) gives r^2 = 0.000001, so g = 1 + 4000 * 0.000001 = 1.004. It
    // multiplies the full coordinates: x goes from 0.0012 to 0.0012048, and y changes too although
    // the point is level with the centre.
    const double g = 1 + k * 0.000001;
    const Case cases[] = {
        {"centre stays", k, xm, ym, {xm, ym, 0}, {xm, ym, 0}},
        {"1 mm from the centre moves from the origin", k, xm, ym, {xm + 0.001, ym, 0},
         {(xm + 0.001) * g, ym * g, 0}},
        {"no offset, centre stays", k, 0, 0, {0, 0, 0}, {0, 0, 0}},
        {"k = 0 moves nothing", 0, xm, ym, {0.002, -0.001, 0}, {0.002, -0.001, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhotoCam cam = Camera(c.xm, c.ym, c.k);
        Point3 p = c.in;
        cam.CorrectDistortion(p);
        ExpectNear(p, c.expected, 1e-18);
    }
}

TEST(CameraModel, PointOnRayTakesTheSmallerZSideWhateverTheSignOfD) {
    const Ray3 ray(Point3(0, 0, 0.006), Point3(0.001, -0.002, 0));
    const Point3 p0(0.1, 0.2, 0.3);
    const Point3 plus = PointOnRay(ray, p0, 2.5);
    const Point3 minus = PointOnRay(ray, p0, -2.5);
    // Exact equality: the side is chosen by z, so the sign of d must not leave even a rounding
    // difference.
    EXPECT_EQ(plus, minus);
    EXPECT_NEAR(Distance3D(plus, p0), 2.5, 1e-12);
    EXPECT_LT(plus.z, p0.z);
    // On the line through p0 along the direction.
    const Point3 along = plus - p0;
    EXPECT_NEAR(Norm(Cross(along, ray.direction)), 0.0, 1e-12);
    EXPECT_EQ(PointOnRay(ray, p0, 0.0), p0);

    // PointsOnRay gives both points at that distance, the one with the smaller z first.
    const std::vector<Point3> both = PointsOnRay(ray, p0, 2.5);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0], plus);
    EXPECT_NEAR(both[1].z - p0.z, p0.z - both[0].z, 1e-12);
}

TEST(CameraModel, RotateXYZTurnsAboutEachAxisInItsOwnSense) {
    // A quarter turn carries one axis onto another, so a wrong sense shows as a flipped sign. The
    // 0.3 case checks the mixing of x and z at a general angle.
    const double q = kPi / 2;
    struct Case {
        const char* name;
        double alpha, beta, gamma;
        Point3 in, expected;
    };
    const Case cases[] = {
        // About y against the right-hand rule: x goes to +z.
        {"alpha", q, 0, 0, {1, 0, 0}, {0, 0, 1}},
        {"alpha keeps y", q, 0, 0, {0, 2, 0}, {0, 2, 0}},
        // About x with the right-hand rule: y goes to +z.
        {"beta", 0, q, 0, {0, 1, 0}, {0, 0, 1}},
        {"beta keeps x", 0, q, 0, {3, 0, 0}, {3, 0, 0}},
        // About z against the right-hand rule: x goes to -y.
        {"gamma", 0, 0, q, {1, 0, 0}, {0, -1, 0}},
        {"gamma keeps z", 0, 0, q, {0, 0, 4}, {0, 0, 4}},
        {"small alpha", 0.3, 0, 0, {1, 2, 3}, {std::cos(0.3) - std::sin(0.3) * 3, 2, std::sin(0.3) + std::cos(0.3) * 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Point3 v = c.in;
        RotateXYZ(v, c.alpha, c.beta, c.gamma);
        ExpectNear(v, c.expected, 1e-12);
    }
}

TEST(CameraModel, NearestPointOfRaysGivesSignedGapAndMidpoint) {
    // Crossing lines: gap 0 and the crossing point.
    const Ray3 a(Point3(-1, -1, 5), Point3(1, 1, 1));
    const Ray3 b(Point3(3, -1, 5), Point3(1, 1, 1));
    // Starts away from the expected 0, so a call that leaves gap unwritten fails.
    double gap = 1;
    ExpectNear(NearestPointOfRays(a, b, gap), Point3(1, 1, 1), 1e-12);
    EXPECT_NEAR(gap, 0.0, 1e-12);

    // Skew lines one unit apart: the x axis and a line along y at z = 1.
    const Ray3 x(Point3(0, 0, 0), Point3(1, 0, 0));
    const Ray3 y(Point3(0, 0, 1), Point3(0, 1, 1));
    ExpectNear(NearestPointOfRays(x, y, gap), Point3(0, 0, 0.5), 1e-12);
    // The sign is that of (p1 - p2) . (d1 x d2), here (0, 0, -1) . (0, 0, 1) = -1. Reversing the
    // second line flips the cross product alone and gives +1 below.
    EXPECT_NEAR(gap, -1.0, 1e-12);
    NearestPointOfRays(y, x, gap);
    EXPECT_NEAR(gap, -1.0, 1e-12);  // d1 x d2 and p1 - p2 both change sign
    const Ray3 yDown(Point3(0, 0, 1), Point3(0, -1, 1));
    NearestPointOfRays(x, yDown, gap);
    EXPECT_NEAR(gap, 1.0, 1e-12);
}

TEST(CameraModel, StereoConsistencyIsTheChordOfTheViewAngle) {
    struct Case {
        const char* name;
        Point3 c1, c2, p;
        double expected;
    };
    // The chord is 2 sin(angle / 2): 90 degrees gives 1.414, 60 gives 1 and 0 gives 0. The unequal
    // distances 5 and 3 in the first case show that the length of the view lines plays no part.
    const Case cases[] = {
        {"right angle", {5, 0, 2}, {0, 3, 2}, {0, 0, 2}, std::sqrt(2.0)},
        {"sixty degrees", {2, 0, 0}, {1, std::sqrt(3.0), 0}, {0, 0, 0}, 1.0},
        {"same direction", {2, 2, 2}, {4, 4, 4}, {0, 0, 0}, 0.0},
        {"point level with one centre", {3, 0, 1}, {0, 0, 5}, {0, 0, 1}, std::sqrt(2.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(StereoConsistency(c.c1, c.c2, c.p), c.expected, 1e-12);
        EXPECT_NEAR(StereoConsistency(c.c2, c.c1, c.p), c.expected, 1e-12);
    }
}

TEST(CameraModel, RotatePointXYTurnsCounterClockwiseAndKeepsZ) {
    Point3 p(1, 0, 5);
    RotatePointXY(p, Point3(), kPi / 2);
    ExpectNear(p, Point3(0, 1, 5), 1e-12);

    Point3 q(3, 4, 1);
    // The offset (2, 3) from the centre turns to (-2, -3), which gives (-1, -2). The centre's z of
    // 7 must not reach the result.
    RotatePointXY(q, Point3(1, 1, 7), kPi);
    ExpectNear(q, Point3(-1, -2, 1), 1e-12);

    Point3 same(2, 3, 4);
    RotatePointXY(same, Point3(2, 3, 4), 1.0);
    EXPECT_EQ(same, Point3(2, 3, 4));
    Point3 still(2, -3, 4);
    RotatePointXY(still, Point3(), 0.0);
    ExpectNear(still, Point3(2, -3, 4), 1e-12);
}

}  // namespace
