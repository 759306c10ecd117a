/*
 * Checks the stages that turn a photograph of a triangle into a camera position. Candidates hold
 * the triangle's vertices in the camera frame; ChooseCandidate picks one in the general case and
 * ChooseVerticalCandidate in the vertical one, where solutions and currVert in PhotoCam are
 * updated as well. MakeSolution carries a candidate into the triangle's own frame and judges it,
 * and FitTriangle refuses bad input before it scans. Candidates are built by hand here, so each
 * stage is tested without the ones before it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SyntheticScene.h"
#include "common/FakeHost.h"
#include "common/NearPoints.h"
#include "geometry/Geometry3D.h"
#include "geometry/Orientation.h"

namespace {

TEST(AngleOf, QuadrantsAndTheZeroCases) {
    struct Case {
        double a, b, expected;
        int zeroAxis;
    };
    const double pi = kPi;
    // The angle has a / b as its tangent. Where b is negative and a is not 0, pi is added to the
    // arc tangent: (-1, -1) gives pi/4 + pi = 5 pi/4, while (-1, 1) stays at -pi/4. With b at 0
    // the sign of a picks pi/2 or -pi/2, and zeroAxis reports the case.
    const Case cases[] = {
        {1, 1, pi / 4, 0},
        {1, -1, 3 * pi / 4, 0},
        {-1, -1, 5 * pi / 4, 0},
        {-1, 1, -pi / 4, 0},
        {0, -1, 0, 0},  // a == 0 gives 0 even behind the axis
        {0, 0, 0, 1},
        {2, 0, pi / 2, 1},
        {-2, 0, -pi / 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "AngleOf(" << c.a << ", " << c.b << ")");
        FakeHost host;
        // Set to 0 for each case, so a 1 can only come from this call.
        int zeroAxis = 0;
        EXPECT_NEAR(AngleOf(c.a, c.b, &zeroAxis), c.expected, 1e-14);
        EXPECT_EQ(zeroAxis, c.zeroAxis);
        EXPECT_NEAR(AngleOf(c.a, c.b), c.expected, 1e-14);
        EXPECT_TRUE(host.Messages().empty()) << "the maths shows nothing";
    }
}

// A candidate: the triangle tri carried into the camera frame by a turn and a shift,
// with the picture's centre at (0, 0, f).
struct Placed {
    PhotoCam cam;
    ResectCandidate cand;
    Point3 cameraInWorld;
};

Placed PlaceTriangle(const SceneTriangle& tri, Point3 Cx, double turn, Point3 shift) {
    Placed p;
    p.cam.focus = 0.006;
    p.cam.centre = Point3(0, 0, p.cam.focus);
    // The sides come from tri even when Cx is not tri.C; that is how a candidate with C on the
    // wrong side is made.
    p.cam.sideAB = tri.ab;
    p.cam.sideBC = tri.bc;
    p.cam.sideCA = tri.ca;
    // World to camera: turn about z, tilt about x by 1 rad, then shift.
    auto toCamera = [&](Point3 w) {
        Point3 v(std::cos(turn) * w.x - std::sin(turn) * w.y, std::sin(turn) * w.x + std::cos(turn) * w.y, w.z);
        Point3 t(v.x, std::cos(1.0) * v.y - std::sin(1.0) * v.z, std::sin(1.0) * v.y + std::cos(1.0) * v.z);
        return t + shift;
    };
    // The inverse in reverse order: the shift comes off first, then the tilt, then the turn.
    // Another order would not lead back to the world place.
    auto toWorld = [&](Point3 c) {
        Point3 t = c - shift;
        Point3 v(t.x, std::cos(1.0) * t.y + std::sin(1.0) * t.z, -std::sin(1.0) * t.y + std::cos(1.0) * t.z);
        return Point3(std::cos(turn) * v.x + std::sin(turn) * v.y, -std::sin(turn) * v.x + std::cos(turn) * v.y, v.z);
    };
    p.cand.pointA = toCamera(tri.A);
    p.cand.pointB = toCamera(tri.B);
    p.cand.pointC = toCamera(Cx);
    p.cand.exists = true;
    p.cameraInWorld = toWorld(p.cam.centre);
    return p;
}

TEST(MakeSolution, PutsTheTriangleIntoItsOwnFrame) {
    for (const SceneTriangle& tri : {Equilateral17(), Scalene(), ObtuseAtA(), RightAngledAtA()}) {
        SCOPED_TRACE(tri.name);
        const Placed p = PlaceTriangle(tri, tri.C, 0.7, Point3(-0.4, 1.1, -6.0));
        const OrientSolution sol = MakeSolution(p.cam, p.cand, FitOptions());
        EXPECT_TRUE(sol.found);
        EXPECT_FALSE(sol.invalid);
        ExpectNear(sol.vecA, Point3(), 0);
        ExpectNear(sol.vecB, tri.B, 1e-12);
        ExpectNear(sol.vecC, tri.C, 1e-12);
        ExpectNear(sol.camera, p.cameraInWorld, 1e-12);
        EXPECT_GT(sol.camera.z, 0.0);

        // The camera-frame vertices come back at their world places by the solution's turns.
        for (const auto& [cameraPoint, world] :
             {std::pair{p.cand.pointB, tri.B}, std::pair{p.cand.pointC, tri.C}}) {
            Point3 v = cameraPoint - p.cand.pointA;
            // RotateXYZ takes the turns about y, x and z in that order of arguments. Three calls
            // fix the sequence y, z, x; turns about different axes do not commute, so another
            // sequence gives other points.
            RotateXYZ(v, sol.angleY, 0, 0);
            RotateXYZ(v, 0, 0, sol.angleZ);
            RotateXYZ(v, 0, sol.angleX, 0);
            ExpectNear(v, world, 1e-12);
        }
    }
}

TEST(MakeSolution, InvalidWhenCIsOnTheWrongSideOrTheCameraBelow) {
    struct Case {
        const char* name;
        SceneTriangle tri;
        Point3 C;  // where C is placed, in the triangle's frame
        bool cameraBelow;
        bool invalid;
    };
    const SceneTriangle eq = Equilateral17(), obtuse = ObtuseAtA(), right = RightAngledAtA();
    // An invalid solution still counts as found. To be valid, C needs a positive y and an x on the
    // side that the angle at A calls for, and the camera must be above the plane z = 0.
    const Case cases[] = {
        {"acute, C ahead of A", eq, eq.C, false, false},
        {"acute, C behind A", eq, {-eq.C.x, eq.C.y, 0}, false, true},
        {"acute, C at negative y", eq, {eq.C.x, -eq.C.y, 0}, false, true},
        {"acute, camera below", eq, eq.C, true, true},
        // An obtuse angle at A puts C behind A: that is its right place.
        {"obtuse at A, C behind A", obtuse, obtuse.C, false, false},
        {"obtuse at A, C ahead of A", obtuse, {-obtuse.C.x, obtuse.C.y, 0}, false, true},
        // At a right angle the fitted x of C is rounding noise of either sign.
        {"right angle, C slightly behind", right, {-0.02, 4, 0}, false, false},
        {"right angle, C slightly ahead", right, {0.02, 4, 0}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sign of the shift decides the side: in the triangle's frame the camera's z is 0.17 +
        // 0.54 * 6.006, about 3.4, for -6, and 0.17 - 0.54 * 5.994, about -3.1, for +6.
        const Point3 shift = c.cameraBelow ? Point3(0.3, 0.2, 6.0) : Point3(0.3, 0.2, -6.0);
        const Placed p = PlaceTriangle(c.tri, c.C, -0.4, shift);
        const OrientSolution sol = MakeSolution(p.cam, p.cand, FitOptions());
        EXPECT_TRUE(sol.found);
        EXPECT_EQ(sol.invalid, c.invalid);
    }
}

// Candidates told apart by their closing value; the triangle's sides are 3, so a fifth
// of the mean side is 0.6.
ResectCandidate Cand(double tag, double dx, double error, bool largest) {
    // dx slides the whole triangle along x, so two candidates are apart by the difference of their
    // dx at each vertex. closing carries the tag that shows which one was picked.
    ResectCandidate c;
    c.pointA = Point3(0 + dx, 0, -5);
    c.pointB = Point3(3 + dx, 0, -5);
    c.pointC = Point3(1.5 + dx, 2.6, -5);
    c.closing = tag;
    c.exists = true;
    c.closingError = error;
    c.largestScale = largest;
    return c;
}

ResectCandidate None() { return {}; }

// Once one candidate closes, those that do not are dropped, and the rules for one, two or three
// apply to the rest. Two near each other compete by closingError; two far apart go by the mark, or
// else the later wins. Three are measured against a reference, the last marked one or, with no
// mark, the last, and those near it compete.
TEST(ChooseCandidate, TieRulesAndReferences) {
    PhotoCam cam;
    cam.sideAB = cam.sideBC = cam.sideCA = 3.0;
    struct Case {
        const char* name;
        // The order ab, bc, ca is what "first", "later" and "last" mean in the case names.
        ResectCandidate ab, bc, ca;
        double expected;  // tag; 0 = no candidate
    };
    // In "a disagreeing member drops out" the reference 2 sits at 0.7: candidate 1 is 0.7 away and
    // falls out despite the smallest error, while 3 is 0.1 away and wins with 0.05 against 0.1.
    // For closing, an error of exactly 0.005 keeps the reference, but 0.0051 loses it to the pair
    // 1 and 3, where equal errors pick the later.
    const Case cases[] = {
        {"none", None(), None(), None(), 0},
        {"one", None(), Cand(2, 0, 0.5, false), None(), 2},
        {"two far apart, first marked", Cand(1, 0, 0.9, true), Cand(2, 0.7, 0.1, false), None(), 1},
        {"two far apart, first not marked", Cand(1, 0, 0.1, false), None(), Cand(3, 0.7, 0.9, true), 3},
        {"two far apart, neither marked", Cand(1, 0, 0.1, false), Cand(2, -0.7, 0.9, false), None(), 2},
        {"two near, smaller error", Cand(1, 0, 0.1, true), Cand(2, 0.5, 0.2, false), None(), 1},
        {"two near, equal errors: the later", Cand(1, 0, 0.2, true), Cand(2, 0.5, 0.2, false), None(), 2},
        {"three agree with the reference", Cand(1, 0, 0.3, false), Cand(2, 0.2, 0.1, false), Cand(3, 0.4, 0.2, true), 2},
        {"a disagreeing member drops out", Cand(1, 0, 0.01, false), Cand(2, 0.7, 0.1, true), Cand(3, 0.8, 0.05, false),
         3},
        {"the reference alone", Cand(1, 0, 0.01, false), Cand(2, 0.7, 0.5, true), Cand(3, 2.0, 0.01, false), 2},
        {"equal errors: the reference wins", Cand(1, 0, 0.1, true), Cand(2, 0.1, 0.1, false), Cand(3, 0.2, 0.3, false), 1},
        {"several marked: the last is the reference", Cand(1, 0, 0.1, true), Cand(2, 0.3, 0.2, false),
         Cand(3, 2.0, 0.9, true), 3},
        {"none marked: the last is the reference", Cand(1, 0, 0.003, false), Cand(2, 2.0, 0.0, false),
         Cand(3, 0.1, 0.003, false), 3},
        // Where any candidate closes (meets its closing side within the 5 mm rounding of the
        // sides), those that do not drop out.
        {"a reference that does not close: the better of two that agree", Cand(1, 0, 1e-7, false),
         Cand(2, 2.0, 0.03, true), Cand(3, 0.1, 2e-7, false), 1},
        {"a reference that does not close: equal errors, the later", Cand(1, 0, 1e-7, false),
         Cand(2, 2.0, 0.03, true), Cand(3, 0.1, 1e-7, false), 3},
        {"a reference that misses by under a millimetre per metre stays", Cand(1, 0, 1e-9, false),
         Cand(2, 2.0, 0.002, true), Cand(3, 0.1, 1e-9, false), 2},
        {"a reference that misses by under the rounding of the sides stays", Cand(1, 0, 1e-9, false),
         Cand(2, 2.0, 0.005, true), Cand(3, 0.1, 1e-9, false), 2},
        {"a reference that misses by more gives way to two that close", Cand(1, 0, 1e-4, false),
         Cand(2, 2.0, 0.0051, true), Cand(3, 0.1, 1e-4, false), 3},
        {"a reference that does not close gives way to two that close and disagree: the second",
         Cand(1, 0, 1e-7, false), Cand(2, 2.0, 0.03, true), Cand(3, 4.0, 1e-7, false), 3},
        // With two as with three: a closing candidate is not passed over for a marked one.
        {"two far apart, the marked one does not close", Cand(1, 0, 1e-6, false), Cand(2, 0.7, 0.05, true), None(), 1},
        {"two far apart, neither closes: the marked one", Cand(1, 0, 0.01, false), Cand(2, 0.7, 0.05, true), None(), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ResectCandidate got = ChooseCandidate(cam, c.ab, c.bc, c.ca);
        EXPECT_EQ(got.exists, c.expected != 0);
        if (got.exists) {
            EXPECT_EQ(got.closing, c.expected);
        }
    }
}

TEST(ChooseCandidate, LargestScaleNeedsAStrictlyLargestRatio) {
    struct Case {
        double rAB, rBC, rCA;
        int marked;  // 0 AB, 1 BC, 2 CA
    };
    // A tie for the largest ratio marks CA, even where CA has the smallest one, as in {3, 3, 1}.
    // AB and BC must be strictly above both others.
    const Case cases[] = {
        {3, 2, 1, 0}, {2, 3, 1, 1}, {1, 2, 3, 2}, {3, 3, 1, 2}, {1, 3, 3, 2}, {3, 1, 3, 2}, {2, 2, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rAB << " " << c.rBC << " " << c.rCA);
        ResectCandidate ab, bc, ca;
        MarkLargestScale(c.rAB, c.rBC, c.rCA, ab, bc, ca);
        EXPECT_EQ(ab.largestScale, c.marked == 0);
        EXPECT_EQ(bc.largestScale, c.marked == 1);
        EXPECT_EQ(ca.largestScale, c.marked == 2);
    }
}

TEST(CandidateEqual, ComparesTwoDecimalsWithHalvesAwayFromZero) {
    struct Case {
        double a, b;
        bool equal;
    };
    // Both values are rounded before they are compared, so nearness alone does not decide: 0.125
    // equals 0.13 but not 0.12, though both are 0.005 away.
    const Case cases[] = {
        {0.125, 0.13, true},    // an exact half rounds up, not to even
        {0.125, 0.12, false},
        {-0.125, -0.13, true},
        {0.375, 0.38, true},
        {1.005, 1.0, true},     // 1.005 is stored just below the half
        {2.004, 2.0, true},
        {2.006, 2.0, false},
        {0.0049, 0.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
        ResectCandidate p, q;
        p.pointB = Point3(1, c.a, 2);
        q.pointB = Point3(1, c.b, 2);
        EXPECT_EQ(CandidateEqual(p, q), c.equal);
        p.pointC.z = 0.5;  // another coordinate differing decides on its own
        EXPECT_FALSE(CandidateEqual(p, q));
    }
}

// Six order results for the vertical case: distance sums grow with dz, two of them
// agree to two decimals.
std::vector<ResectCandidate> SixResults() {
    std::vector<ResectCandidate> six;
    // The tag doubles as the depth. 1.0 and 1.001 put the vertices at z = -6 and -6.001, both
    // -6.00 after rounding, so five distinct results remain, and the earlier one of the pair, tag
    // 1.0, is kept.
    for (double dz : {4.0, 1.0, 3.0, 1.001, 5.0, 2.0}) six.push_back(Cand(dz, 0, 0, false));
    for (size_t k = 0; k < six.size(); ++k) {
        six[k].pointA.z -= six[k].closing;
        six[k].pointB.z -= six[k].closing;
        six[k].pointC.z -= six[k].closing;
    }
    return six;
}

TEST(VerticalCase, DistinctSolutionsSortedAndCurrVertKeptInRange) {
    struct Case {
        const char* name;
        int currVert;
        int expectedCurrVert;
        double expectedTag;
    };
    // currVert is an index into the sorted solutions, so 2 gives tag 3.0. An index outside 0 to 4
    // becomes the last one; this holds for -1 too, which does not become 0.
    const Case cases[] = {
        {"in range", 2, 2, 3.0},
        {"first", 0, 0, 1.0},
        {"past the end", 7, 4, 5.0},
        {"negative", -1, 4, 5.0},
        {"the last", 4, 4, 5.0},
        {"one past", 5, 4, 5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhotoCam cam;
        cam.sideAB = cam.sideBC = cam.sideCA = 3.0;
        cam.focus = 0.006;
        cam.centre = Point3(0, 0, 0.006);
        cam.currVert = c.currVert;
        const ResectCandidate chosen = ChooseVerticalCandidate(cam, SixResults(), FitOptions());
        ASSERT_EQ(cam.solutions.size(), 5u);
        EXPECT_EQ(cam.currVert, c.expectedCurrVert);
        ASSERT_TRUE(chosen.exists);
        EXPECT_EQ(chosen.closing, c.expectedTag);
        const double order[] = {1.0, 2.0, 3.0, 4.0, 5.0};
        for (size_t k = 0; k < 5; ++k) EXPECT_EQ(cam.solutions[k].candidate.closing, order[k]);
    }
}

TEST(VerticalCase, EqualSumsKeepTheirScanOrderAndNoMemberChangesNothing) {
    PhotoCam cam;
    cam.sideAB = cam.sideBC = cam.sideCA = 3.0;
    // With the centre at x = 0, negating x leaves the distances to it unchanged, so the sums tie
    // and the list order decides.
    cam.centre = Point3(0, 0, 0.006);
    // Mirror images have the same distance sum but differ in x.
    std::vector<ResectCandidate> list = {None(), Cand(1, 0.5, 0, false), None(), Cand(2, -0.5, 0, false)};
    // Cand shifts the triangle but does not mirror it, so the x values are overwritten: that of B
    // goes from 2.5 to -3.5.
    list[3].pointA.x = -list[1].pointA.x;
    list[3].pointB.x = -list[1].pointB.x;
    list[3].pointC.x = -list[1].pointC.x;
    cam.currVert = 0;
    EXPECT_EQ(ChooseVerticalCandidate(cam, list, FitOptions()).closing, 1.0);
    ASSERT_EQ(cam.solutions.size(), 2u);
    EXPECT_EQ(cam.solutions[1].candidate.closing, 2.0);

    // With no member there is no last index to fall back on: currVert keeps its 9 while solutions
    // is emptied, so check for an empty list before indexing with it.
    cam.currVert = 9;
    EXPECT_FALSE(ChooseVerticalCandidate(cam, {None(), None(), None(), None(), None(), None()}, FitOptions()).exists);
    EXPECT_TRUE(cam.solutions.empty());
    EXPECT_EQ(cam.currVert, 9);
}

TEST(FitInput, RefusedBeforeAnyScan) {
    struct Case {
        const char* name;
        void (*spoil)(PhotoCam&);
        const char* message;
    };
    // A zero side also breaks the triangle rule, so its message shows that the check for positive
    // sides comes first. Infinity is greater than 0 and passes the focal length rule, so a
    // finiteness check has to catch it.
    const Case cases[] = {
        {"no picture", [](PhotoCam& c) { c.width = c.height = 0; }, "Снимок не имеет размера."},
        {"zero width", [](PhotoCam& c) { c.width = 0; }, "Снимок не имеет размера."},
        {"zero focal length", [](PhotoCam& c) { c.focus = 0; }, "Фокусное расстояние должно быть больше 0."},
        {"negative focal length", [](PhotoCam& c) { c.focus = -0.006; }, "Фокусное расстояние должно быть больше 0."},
        {"zero diagonal", [](PhotoCam& c) { c.diag = 0; }, "Диагональ матрицы должна быть больше 0."},
        {"zero side", [](PhotoCam& c) { c.sideBC = 0; }, "Стороны мерного объекта должны быть больше 0."},
        {"negative side", [](PhotoCam& c) { c.sideCA = -1.7; }, "Стороны мерного объекта должны быть больше 0."},
        {"a side longer than the two others", [](PhotoCam& c) { c.sideAB = 10; }, kNoTriangleSidesMessage},
        {"a side as long as the two others", [](PhotoCam& c) { c.sideBC = c.sideAB + c.sideCA; },
         kNoTriangleSidesMessage},
        {"a side of 2^31 metres", [](PhotoCam& c) { c.sideCA = 2147483648.0; }, kNoTriangleSidesMessage},
        {"undefined mark", [](PhotoCam& c) { c.imageB.x = std::nan(""); },
         "Недопустимые значения параметров камеры или мерного объекта."},
        {"infinite focal length", [](PhotoCam& c) { c.focus = INFINITY; },
         "Недопустимые значения параметров камеры или мерного объекта."},
    };
    SceneCamera camera;
    camera.position = Point3(-1.3, -4.1, 1.6);
    const SceneTriangle tri = Equilateral17();
    camera.target = tri.Centroid();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhotoCam cam = MakePhotoCam(camera, tri);
        // The unspoilt input must be accepted; this ties the message below to the spoilt field.
        EXPECT_EQ(FitInputProblem(cam, 0, 0, 0, 0), "");
        c.spoil(cam);
        EXPECT_EQ(FitInputProblem(cam, 0, 0, 0, 0), c.message);
        long positions = 0;
        FitOptions options;
        // A count still at 0 after the call shows that the refusal came before the first position
        // was tried.
        options.positionCount = &positions;
        const OrientSolution sol = FitTriangle(cam, 0, 0, 0, 0, options);
        EXPECT_FALSE(sol.found);
        EXPECT_FALSE(sol.candidate.exists);
        EXPECT_EQ(positions, 0);
    }
    PhotoCam cam = MakePhotoCam(camera, tri);
    EXPECT_EQ(FitInputProblem(cam, 0, std::nan(""), 0, 0), "Недопустимые значения параметров камеры или мерного объекта.");

    // A refused vertical-case fit leaves no solutions of an earlier fit behind.
    cam.solutions.resize(3);
    // A valid index into the three leftover solutions; after the refusal the list is empty, but
    // currVert is still 2.
    cam.currVert = 2;
    cam.focus = 0;
    FitOptions vertical;
    vertical.vertical = true;
    EXPECT_FALSE(FitTriangle(cam, 0, 0, 0, 0, vertical).found);
    EXPECT_TRUE(cam.solutions.empty());
    EXPECT_EQ(cam.currVert, 2);
}

}  // namespace
