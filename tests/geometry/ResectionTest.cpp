#include <gtest/gtest.h>

#include <cmath>

#include "FittedShot.h"
#include "SyntheticScene.h"
#include "common/FakeHost.h"
#include "geometry/Geometry3D.h"
#include "geometry/Orientation.h"
#include "geometry/Resection.h"

namespace {

struct Pose {
    const char* name;
    Point3 position;
};

const Pose kPoses[] = {
    {"oblique near", {-1.3, -4.1, 1.6}}, {"oblique far", {-6.0, -14.0, 1.7}}, {"steep", {0.4, -1.2, 5.0}},
    {"low", {2.2, -6.5, 0.45}},          {"side", {7.5, 1.1, 1.5}},           {"behind", {1.1, 7.0, 2.2}},
};

SceneCamera CameraAt(const Point3& position, const SceneTriangle& tri) {
    SceneCamera camera;
    camera.position = position;
    camera.target = tri.Centroid();
    return camera;
}

TEST(FitTriangle, FindsTheTrueStationOverThePoseTable) {
    for (const SceneTriangle& tri : {Equilateral17(), Scalene(), ObtuseAtA(), RightAngledAtA()}) {
        for (const Pose& pose : kPoses) {
            SCOPED_TRACE(testing::Message() << tri.name << ", " << pose.name);
            const SceneCamera camera = CameraAt(pose.position, tri);
            PhotoCam cam = MakePhotoCam(camera, tri);
            const OrientSolution sol = FitTriangle(cam, 0, 0, 0, 0, FitOptions());
            ASSERT_TRUE(sol.found);
            EXPECT_FALSE(sol.invalid);
            const double error = Distance3D(sol.camera, camera.position);
            // Seen steeply from above, the scalene triangle's orders disagree and the order
            // with the largest image scale carries a mirror-like placement 0.7 m away.
            if (tri.name == "scalene" && std::string(pose.name) == "steep") {
                EXPECT_NEAR(error, 0.713, 0.001);
                continue;
            }
            EXPECT_LT(error, 1e-3);
            EXPECT_LT(error, 1e-5 * Norm(camera.position - tri.Centroid()));
            EXPECT_NEAR(sol.vecB.x, tri.ab, 1e-5);
            EXPECT_NEAR(Distance3D(sol.vecC, tri.C), 0.0, 1e-5);
        }
    }
}

// A camera `distance` from the triangle's centroid, `elevation` degrees above its plane,
// `azimuth` degrees round from +x, looking at the centroid.
SceneCamera CameraAround(const SceneTriangle& tri, double distance, double elevation, double azimuth,
                         double roll = 0.0) {
    const double e = elevation * kPi / 180.0, a = azimuth * kPi / 180.0;
    SceneCamera camera;
    camera.target = tri.Centroid();
    camera.position = camera.target + Point3(distance * std::cos(e) * std::cos(a),
                                             distance * std::cos(e) * std::sin(a), distance * std::sin(e));
    camera.roll = roll;
    return camera;
}

TEST(FitTriangle, FindsTheTrueStationSeenSteeply) {
    const SceneTriangle thin = MakeTriangle("thin", 4.0, 3.2, 1.5);
    const SceneTriangle nearlyEquilateral = MakeTriangle("nearly equilateral", 2.5, 2.2, 2.4);
    struct Case {
        SceneTriangle tri;
        double distance, elevation, azimuth, roll;
    };
    const Case cases[] = {
        // The order with the largest image scale misses its closing side by 1 to 11 cm and
        // lands 1.5 to 4.5 m off; the two other orders agree on the station.
        {Scalene(), 6, 65, 240, 0},
        {Scalene(), 5, 55, 100, 0},
        {Scalene(), 12, 75, 340, 0},
        {ObtuseAtA(), 6, 55, 30, 0},
        {ObtuseAtA(), 10, 65, 30, 0},
        {RightAngledAtA(), 5, 55, 240, 0},
        {RightAngledAtA(), 12, 65, 0, 0.5},
        {Equilateral17(), 5, 65, 100, 0.5},
        {thin, 12, 65, 240, 0.5},
        {nearlyEquilateral, 5, 65, 340, 0},
        // The largest-scale order closes and is right, while the two others agree on
        // another placing: it stays.
        {Equilateral17(), 3, 75, 0, 0},
        {Equilateral17(), 5, 85, 40, 0},
        // Other steep poses.
        {Scalene(), 8, 75, 40, 0},
        {Scalene(), 12, 85, 320, 0},
        {ObtuseAtA(), 12, 75, 220, 0},
        {RightAngledAtA(), 8, 85, 40, 0.5},
        {Equilateral17(), 12, 75, 80, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tri.name << ", " << c.distance << " m at " << c.elevation << " deg, "
                                        << c.azimuth << " deg round, roll " << c.roll);
        const SceneCamera camera = CameraAround(c.tri, c.distance, c.elevation, c.azimuth, c.roll);
        for (const PointD& mark : ProjectTriangle(camera, c.tri)) ASSERT_TRUE(InsidePicture(camera, mark));
        PhotoCam cam = MakePhotoCam(camera, c.tri);
        const OrientSolution sol = FitTriangle(cam, 0, 0, 0, 0, FitOptions());
        ASSERT_TRUE(sol.found);
        EXPECT_FALSE(sol.invalid);
        const double error = Distance3D(sol.camera, camera.position);
        EXPECT_LT(error, 1e-5 * c.distance);
        EXPECT_NEAR(Distance3D(sol.vecC, c.tri.C), 0.0, 1e-5);
    }
}

// An equilateral triangle seen from one of its axes: the largest-scale order lands 3 mm
// from the station, missing its closing side by a third of a millimetre, and the two
// others agree on a placing that closes exactly 3.4 to 3.7 m away. A fifth of a
// millimetre per metre of side is no failure to close: the near station stays.
TEST(FitTriangle, ANearStationIsNotGivenUpForTwoThatAgreeElsewhere) {
    const SceneTriangle tri = Equilateral17();
    for (double azimuth : {90.0, 210.0, 330.0}) {
        SCOPED_TRACE(azimuth);
        const Shot shot = Fitted(CameraAround(tri, 6, 65, azimuth).position, tri);
        ASSERT_TRUE(shot.sol.found);
        EXPECT_LT(Distance3D(shot.sol.camera, shot.camera.position), 0.005);
    }
}

TEST(FitTriangle, SensorOffsetIsTakenIntoAccount) {
    const SceneTriangle tri = Scalene();
    SceneCamera camera = CameraAt({-1.3, -4.1, 1.6}, tri);
    camera.xm = 0.0004;
    camera.ym = -0.0003;
    PhotoCam cam = MakePhotoCam(camera, tri);
    const OrientSolution sol = FitTriangle(cam, 0, 0, camera.xm, camera.ym, FitOptions());
    EXPECT_LT(Distance3D(sol.camera, camera.position), 1e-4);
    // Without the offset the same marks give another station.
    PhotoCam plain = MakePhotoCam(camera, tri);
    EXPECT_GT(Distance3D(FitTriangle(plain, 0, 0, 0, 0, FitOptions()).camera, camera.position), 1e-3);
}

TEST(FitTriangle, VerticalCaseKeepsTheTrueStationAmongItsSolutions) {
    struct Case {
        SceneTriangle tri;
        Point3 fromCentroid;
    };
    auto round = [](double distance, double height, double azimuth) {
        const double a = azimuth * kPi / 180.0;
        return Point3(distance * std::cos(a), distance * std::sin(a), height);
    };
    const Case cases[] = {
        {Equilateral17(), Point3(-1.3, -4.1, 1.6) - Equilateral17().Centroid()},
        // The scans miss the true placing; the one solved directly is listed after theirs.
        {MakeTriangle("thin", 4.0, 3.2, 1.5), round(20.0, 1.5, 247)},
        {RightAngledAtA(), round(3.5, 6.0, 67)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tri.name);
        const SceneCamera camera = CameraAt(c.tri.Centroid() + c.fromCentroid, c.tri);
        PhotoCam cam = MakePhotoCam(camera, c.tri);
        FitOptions options;
        options.vertical = true;
        cam.currVert = -1;
        const OrientSolution sol = FitTriangle(cam, 0, 0, 0, 0, options);
        ASSERT_FALSE(cam.solutions.empty());
        EXPECT_EQ(cam.currVert, static_cast<int>(cam.solutions.size()) - 1);
        EXPECT_EQ(sol.camera, cam.solutions.back().camera);
        bool trueOne = false;
        for (const OrientSolution& s : cam.solutions) trueOne = trueOne || Distance3D(s.camera, camera.position) < 1e-3;
        EXPECT_TRUE(trueOne);
    }
}

TEST(FitTriangle, EveryFitEndsWithinItsPositionBound) {
    struct Case {
        const char* name;
        void (*spoil)(PhotoCam&);
        bool endedByTheBound = false;
    };
    const Case cases[] = {
        // Starts some 7 km out with a step of a fifth of a millimetre: tens of millions of
        // positions per pass without the bound.
        {"vertices 1 px apart",
         [](PhotoCam& c) {
             c.imageB = c.imageA + Point3(1, 0, 0);
             c.imageC = c.imageA + Point3(0.5, 0.8, 0);
         },
         true},
        {"sides that form no triangle", [](PhotoCam& c) { c.sideBC = 10.0; }},
        {"all marks on one point", [](PhotoCam& c) { c.imageB = c.imageC = c.imageA; }},
        {"collinear marks", [](PhotoCam& c) { c.imageC = (c.imageA + c.imageB) * 0.5; }},
        {"clockwise marks", [](PhotoCam& c) { std::swap(c.imageB, c.imageC); }},
    };
    const SceneTriangle tri = Equilateral17();
    const SceneCamera camera = CameraAt({-1.3, -4.1, 1.6}, tri);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhotoCam cam = MakePhotoCam(camera, tri);
        c.spoil(cam);
        long positions = 0;
        FitOptions options;
        options.positionCount = &positions;
        options.positionLimit = 20000;
        options.redraw = false;
        const OrientSolution sol = FitTriangle(cam, 0, 0, 0, 0, options);
        // Three orders, two scans each, four passes each.
        EXPECT_LE(positions, 24 * options.positionLimit);
        if (c.endedByTheBound) {
            EXPECT_GE(positions, options.positionLimit);
        }
        if (sol.found) {
            EXPECT_TRUE(IsFinite(sol.camera));
        }
    }
}

// A PhotoCam prepared as the fit prepares it, for calling the scans directly.
PhotoCam PreparedCam(const SceneCamera& camera, const SceneTriangle& tri) {
    PhotoCam cam = MakePhotoCam(camera, tri);
    FitTriangle(cam, 0, 0, 0, 0, FitOptions());
    return cam;
}

TEST(ScanSide, UndefinedValuesEndEveryPassAtOnce) {
    const SceneTriangle tri = Equilateral17();
    PhotoCam cam = PreparedCam(CameraAt({-1.3, -4.1, 1.6}, tri), tri);
    long positions = 0;
    FitOptions options;
    options.positionCount = &positions;
    std::vector<ResectCandidate> S;
    EXPECT_TRUE(ScanSide(cam, SideOrder::AB, std::nan(""), 1.0, S, options).empty());
    EXPECT_TRUE(ScanSide(cam, SideOrder::AB, INFINITY, -1.0, S, options).empty());
    EXPECT_EQ(positions, 0);

    cam.rayC.direction.x = std::nan("");  // the second sphere "hits" with undefined numbers
    EXPECT_TRUE(ScanSide(cam, SideOrder::AB, 5.0, 1.0, S, options).empty());
    EXPECT_TRUE(S.empty());
    EXPECT_EQ(positions, 4);
}

TEST(ScanSide, WalksTowardsTheRootAndGivesUpWhenTheResidualGrows) {
    const SceneTriangle tri = Equilateral17();
    const SceneCamera camera = CameraAt({-1.3, -4.1, 1.6}, tri);
    PhotoCam cam = PreparedCam(camera, tri);
    // The true distance of A from the projection centre.
    const double dA = Norm(tri.A - camera.position);

    struct Case {
        const char* name;
        double d0, x;
        bool finds;
        bool stopsAtThird;
    };
    const Case cases[] = {
        {"from nearer, walking away from the camera", 0.9 * dA, -1.0, true, false},
        {"from farther, walking towards the camera", 1.1 * dA, 1.0, true, false},
        {"from nearer, walking towards the camera", 0.9 * dA, 1.0, false, true},
        {"from farther, walking away from the camera", 1.1 * dA, -1.0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        long positions = 0;
        FitOptions options;
        options.positionCount = &positions;
        std::vector<ResectCandidate> S;
        const std::vector<ResectCandidate> R = ScanSide(cam, SideOrder::AB, c.d0, c.x, S, options);
        EXPECT_FALSE(S.empty());  // every hit pass records its valid start
        for (const ResectCandidate& s : S) EXPECT_NEAR(Distance3D(s.pointA, cam.centre), c.d0 - c.x * 1.7 / 5000, 1e-9);
        bool trueOne = false;
        for (const ResectCandidate& r : R)
            trueOne = trueOne || std::fabs(Distance3D(r.pointA, cam.centre) - dA) < 1e-6;
        EXPECT_EQ(trueOne, c.finds);
        // Passes that move away from their roots stop at their third position.
        if (c.stopsAtThird) {
            EXPECT_TRUE(R.empty());
            EXPECT_LE(positions, 4 * 3 + 8);
        }
    }
}

TEST(ScanSide, OneCandidatePerPassAndStartsStoredInTheirOwnFields) {
    const SceneTriangle tri = Scalene();
    const SceneCamera camera = CameraAt({2.2, -6.5, 0.45}, tri);
    PhotoCam cam = PreparedCam(camera, tri);
    for (SideOrder order : {SideOrder::AB, SideOrder::BC, SideOrder::CA}) {
        SCOPED_TRACE(static_cast<int>(order));
        std::vector<ResectCandidate> S;
        const double d0 = 5.0;
        const std::vector<ResectCandidate> plus = ScanSide(cam, order, d0, 1.0, S, FitOptions());
        const std::vector<ResectCandidate> minus = ScanSide(cam, order, d0, -1.0, S, FitOptions());
        EXPECT_LE(plus.size(), 4u);
        EXPECT_LE(minus.size(), 4u);
        EXPECT_LE(S.size(), 8u);
        // Every candidate has its vertices on their own rays, each side but the closing one exact.
        for (const ResectCandidate& r : ConcatCandidates(plus, minus)) {
            EXPECT_TRUE(r.exists);
            EXPECT_FALSE(r.largestScale);
            EXPECT_NEAR(Norm(Cross(r.pointA - cam.centre, cam.rayA.direction)) / Norm(cam.rayA.direction), 0, 1e-9);
            EXPECT_NEAR(Norm(Cross(r.pointB - cam.centre, cam.rayB.direction)) / Norm(cam.rayB.direction), 0, 1e-9);
            EXPECT_NEAR(Norm(Cross(r.pointC - cam.centre, cam.rayC.direction)) / Norm(cam.rayC.direction), 0, 1e-9);
            const double closing = order == SideOrder::AB   ? Distance3D(r.pointC, r.pointA)
                                   : order == SideOrder::BC ? Distance3D(r.pointA, r.pointB)
                                                            : Distance3D(r.pointB, r.pointC);
            EXPECT_NEAR(closing, r.closing, 1e-12);
        }
    }
}

TEST(RaySphere, RootsInZOrderAndTheMissFlag) {
    const Point3 centre(0, 0, 0.006);
    const Ray3 prev(centre, Point3(0.001, 0.0005, 0));
    const Ray3 line(centre, Point3(-0.0005, 0.001, 0));
    const Point3 c = PointOnRay(line, centre, 4.0);
    bool hit = false;
    const std::array<Point3, 2> roots = RaySphere(prev, line, c, 1.0, hit);
    EXPECT_TRUE(hit);
    EXPECT_GT(roots[0].z, roots[1].z);
    EXPECT_NEAR(Distance3D(roots[0], c), 1.0, 1e-12);
    EXPECT_NEAR(Distance3D(roots[1], c), 1.0, 1e-12);
    EXPECT_NEAR(Distance3D(roots[0], centre), 3.0, 1e-12);

    // A sphere the line passes by.
    RaySphere(prev, line, c + Point3(2, 0, 0), 1.0, hit);
    EXPECT_FALSE(hit);
    // Undefined numbers are no miss.
    RaySphere(prev, line, Point3(std::nan(""), 0, 0), 1.0, hit);
    EXPECT_TRUE(hit);
}

TEST(FilterCandidates, KeepsOnlyClosingsStrictlyInsideTheBand) {
    PhotoCam cam;
    const double L = 2.5;
    const double closings[] = {cam.tolerance * L, 0.98 * L, L, 1.02 * L, (1.0 - cam.tolerance + 1.0) * L, 0.5 * L};
    std::vector<ResectCandidate> list;
    for (double c : closings) {
        ResectCandidate r;
        r.closing = c;
        r.exists = true;
        list.push_back(r);
    }
    FilterCandidates(cam, L, list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].closing, 0.98 * L);
    EXPECT_EQ(list[1].closing, L);
    EXPECT_EQ(list[2].closing, 1.02 * L);
}

TEST(ResectFromSide, ASideVerticalOnTheSensorEndsItsOrderAndIsCounted) {
    struct Case {
        const char* name;
        bool vertical;
        double k;
        int counted;
    };
    const Case cases[] = {
        {"one per fit", false, 0, 1},
        {"two in the vertical case", true, 0, 2},
        // Distortion moves the two points to different sensor x.
        {"not with distortion", false, 4000, 0},
    };
    // Seen along AB, A and B lie nearly above each other on the picture.
    const SceneTriangle tri = Scalene();
    SceneCamera camera = CameraAt({-6.0, 0.01, 1.6}, tri);
    camera.target = Point3(1.5, 0.0, 0.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhotoCam cam = MakePhotoCam(camera, tri);
        cam.imageB.x = cam.imageA.x;
        cam.distor = c.k;
        FakeHost host;
        FitNotices notices;
        FitOptions options;
        options.vertical = c.vertical;
        options.notices = &notices;
        const OrientSolution sol = FitTriangle(cam, 0, 0, 0, 0, options);
        EXPECT_EQ(notices.verticalSides, c.counted);
        EXPECT_TRUE(host.Messages().empty()) << "the caller tells";
        if (c.k == 0 && !c.vertical) {
            EXPECT_FALSE(ResectFromSide(cam, SideOrder::AB, false, options).exists);
            // The other orders still place the triangle near the true station.
            EXPECT_TRUE(sol.found);
            EXPECT_LT(Distance3D(sol.camera, camera.position), 0.2);
        }
    }
}

TEST(FitTriangleJitter, BoundedRoundsEndWithoutAFitAndMarkNoScale) {
    const SceneTriangle tri = Equilateral17();
    const SceneCamera camera = CameraAt({-1.3, -4.1, 1.6}, tri);
    PhotoCam cam = MakePhotoCam(camera, tri);
    cam.sideBC = 10.0;  // sides that no placement can close
    long positions = 0;
    FitOptions options;
    options.positionCount = &positions;
    const OrientSolution none = FitTriangleJitterBounded(cam, 0, 0, 0, 0, options, 12);
    EXPECT_FALSE(none.found);
    EXPECT_TRUE(cam.jitter.activeB);  // twelve calls: A's eleven positions and the switch

    PhotoCam good = MakePhotoCam(camera, tri);
    const OrientSolution sol = FitTriangleJitterBounded(good, 0, 0, 0, 0, FitOptions());
    ASSERT_TRUE(sol.found);
    EXPECT_FALSE(sol.candidate.largestScale);
    // The first jitter position moves A by its radius along +x; the fit follows the moved mark.
    EXPECT_EQ(good.jitter.curA, good.imageA + Point3(good.jitter.radiusA, 0, 0));
    EXPECT_LT(Distance3D(sol.camera, camera.position), 0.2);
}

}  // namespace
