// The placings solved directly: the polynomial roots they rest on, every placing of a grid
// of views against the true station, and the fit falling back on them when its scans are
// cut short.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SyntheticScene.h"
#include "geometry/Geometry3D.h"
#include "geometry/Orientation.h"
#include "geometry/ThreePoint.h"

namespace {

TEST(PolynomialRoots, RealRootsOnceEachAscending) {
    struct Case {
        const char* name;
        std::vector<double> coefficients;  // constant first
        std::vector<double> roots;
    };
    const Case cases[] = {
        {"four simple", {24, -50, 35, -10, 1}, {1, 2, 3, 4}},
        {"double root", {2, -3, 0, 1}, {-2, 1}},  // (x - 1)^2 (x + 2)
        {"none real", {1, 0, 1}, {}},
        {"vanishing leading term", {-6, 1, 1, 1e-30}, {-3, 2}},
        {"linear", {3, -1.5}, {2}},
        {"constant", {4}, {}},
        {"zero", {0, 0}, {}},
        {"undefined", {1, NAN, 1}, {}},
        {"spread", {-1e-3, 1, 0, 0, 1e-2}, {-4.641, 1e-3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> got = PolynomialRoots(c.coefficients);
        ASSERT_EQ(got.size(), c.roots.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.roots[i], 1e-3 * std::max(1.0, std::fabs(c.roots[i])));
    }
}

// A PhotoCam with its sensor points and rays as the fit fills them.
PhotoCam RaysOf(const SceneCamera& camera, const SceneTriangle& tri) {
    PhotoCam cam = MakePhotoCam(camera, tri);
    FitOptions options;
    options.positionLimit = 1;
    FitTriangle(cam, 0, 0, 0, 0, options);
    return cam;
}

TEST(ThreePointPlacings, EachClosesAndOneIsTheTrueStation) {
    int views = 0;
    for (const SceneTriangle& tri : {Equilateral17(), RightAngledAtA(), ObtuseAtA(), MakeTriangle("thin", 4.0, 3.2, 1.5)})
        for (double distance : {2.0, 6.0, 20.0})
            for (double height : {0.7, 3.0, 10.0})
                for (double azimuth = 11.0; azimuth < 360.0; azimuth += 40.0) {
                    const SceneCamera camera = CameraOver(tri, distance, height, azimuth);
                    if (!MarksInPicture(camera, tri)) continue;
                    SCOPED_TRACE(testing::Message() << tri.name << ", " << distance << " m, " << height << " m high, "
                                                    << azimuth << " deg");
                    ++views;
                    const PhotoCam cam = RaysOf(camera, tri);
                    const std::vector<ResectCandidate> placings = ThreePointPlacings(cam);
                    ASSERT_FALSE(placings.empty());
                    EXPECT_LE(placings.size(), 4u);
                    double nearest = INFINITY;
                    for (const ResectCandidate& p : placings) {
                        EXPECT_NEAR(Distance3D(p.pointA, p.pointB), tri.ab, 1e-9 * tri.ab);
                        EXPECT_NEAR(Distance3D(p.pointB, p.pointC), tri.bc, 1e-9 * tri.bc);
                        EXPECT_NEAR(Distance3D(p.pointC, p.pointA), tri.ca, 1e-9 * tri.ca);
                        const OrientSolution sol = MakeSolution(cam, p, FitOptions());
                        EXPECT_GT(sol.camera.z, 0.0);
                        nearest = std::min(nearest, Distance3D(sol.camera, camera.position));
                    }
                    EXPECT_LT(nearest, 1e-7 * distance);
                }
    EXPECT_GT(views, 200);
}

TEST(ThreePointPlacings, NoneWithTheCameraBelowTheTriangle) {
    // Marks taken clockwise: every placing on the rays would have the camera under the plane.
    const SceneTriangle tri = Scalene();
    PhotoCam cam = RaysOf(CameraOver(tri, 5.0, 1.6, 250.0), tri);
    std::swap(cam.rayB, cam.rayC);
    std::swap(cam.sideAB, cam.sideCA);
    EXPECT_TRUE(ThreePointPlacings(cam).empty());
}

// Scans cut short find no root and fall back on start positions that miss their closing
// side: the placings solved directly give the station, and no mark moves.
TEST(FitTriangle, ScansThatFindNothingLeaveItToTheClosedForm) {
    const SceneTriangle tri = MakeTriangle("long isosceles", 2.0, 3.6, 2.0);
    for (double azimuth : {20.0, 140.0, 260.0}) {
        SCOPED_TRACE(azimuth);
        const SceneCamera camera = CameraOver(tri, 3.9, 1.5, azimuth);
        PhotoCam cam = MakePhotoCam(camera, tri);
        const Point3 markA = cam.imageA;
        FitNotices notices;
        FitOptions options;
        options.positionLimit = 3;
        options.notices = &notices;
        const OrientSolution sol = FitTriangle(cam, 0, 0, 0, 0, options);
        ASSERT_TRUE(sol.found);
        EXPECT_EQ(cam.imageA, markA);
        EXPECT_NEAR(Distance3D(sol.vecB, Point3(tri.ab, 0, 0)), 0.0, 1e-9);
        EXPECT_NEAR(Distance3D(sol.vecC, tri.C), 0.0, 1e-9);
        // The order rule took one of the placings; the true one where it is the only one.
        bool truePlacing = false;
        for (const ResectCandidate& p : ThreePointPlacings(cam))
            truePlacing = truePlacing || Distance3D(MakeSolution(cam, p, FitOptions()).camera, camera.position) < 1e-6;
        EXPECT_TRUE(truePlacing);
        EXPECT_TRUE(Distance3D(sol.camera, camera.position) < 1e-6 || notices.severalPlacings);
    }
}

}  // namespace
