// The camera station over a grid of poses with exact marks, against the placings the three
// rays admit found here by a dense sign-change search on the distance of A (no use of the
// program's scans or closed form): the station is always one of them, the true one where
// it is the only one, and the fit says so whenever it takes another; the closed form
// finds the same placings.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "SyntheticScene.h"
#include "geometry/Geometry3D.h"
#include "geometry/Orientation.h"
#include "geometry/ThreePoint.h"

namespace {

// A reference placing: the vertices in the camera frame and the projection centre in the
// triangle's own frame (A at the origin, B on +x, C in z = 0 with y > 0).
struct Placing {
    Point3 A, B, C;
    Point3 station;
};

struct Fan {
    Point3 centre;
    std::array<Point3, 3> unit;  // rays of A, B, C
    double ab, bc, ca;
};

Fan FanOf(const PhotoCam& cam) {
    Fan f{cam.centre, {}, cam.sideAB, cam.sideBC, cam.sideCA};
    const Point3 sensors[] = {cam.sensorA, cam.sensorB, cam.sensorC};
    for (size_t i = 0; i < 3; ++i) {
        const Point3 d = sensors[i] - cam.centre;
        f.unit[i] = d * (1.0 / Norm(d));
    }
    return f;
}

// Distances of B and C along their rays for the distance sA of A: B at |AB| from A, C at
// |CA| from A, on the branch (sign of each square root) asked for; false where none.
bool Follow(const Fan& f, double sA, int branch, double& sB, double& sC) {
    const double cAB = Dot(f.unit[0], f.unit[1]), cCA = Dot(f.unit[0], f.unit[2]);
    const double dB = f.ab * f.ab - sA * sA * (1.0 - cAB * cAB);
    const double dC = f.ca * f.ca - sA * sA * (1.0 - cCA * cCA);
    if (dB < 0.0 || dC < 0.0) return false;
    sB = sA * cAB + ((branch & 1) ? -1.0 : 1.0) * std::sqrt(dB);
    sC = sA * cCA + ((branch & 2) ? -1.0 : 1.0) * std::sqrt(dC);
    return sB > 0.0 && sC > 0.0;
}

// |BC| minus its real length for A at sA.
double Miss(const Fan& f, double sA, int branch, bool& defined) {
    double sB = 0.0, sC = 0.0;
    defined = Follow(f, sA, branch, sB, sC);
    if (!defined) return 0.0;
    return Distance3D(f.unit[1] * sB, f.unit[2] * sC) - f.bc;
}

Placing PlacingOf(const Fan& f, double sA, int branch) {
    double sB = 0.0, sC = 0.0;
    Follow(f, sA, branch, sB, sC);
    const Point3 A = f.centre + f.unit[0] * sA, B = f.centre + f.unit[1] * sB, C = f.centre + f.unit[2] * sC;
    const Point3 x = (B - A) * (1.0 / Distance3D(A, B));
    const Point3 towardsC = (C - A) - x * Dot(C - A, x);
    const Point3 y = towardsC * (1.0 / Norm(towardsC));
    const Point3 z = Cross(x, y);
    const Point3 o = f.centre - A;
    return {A, B, C, {Dot(o, x), Dot(o, y), Dot(o, z)}};
}

// Every placing with the camera above the triangle's plane: A's distance runs up to where B
// or C can no longer follow, sampled densely near that end, and each sign change of the
// miss on each of the four branches is bisected.
std::vector<Placing> ReferencePlacings(const Fan& f) {
    const double cAB = Dot(f.unit[0], f.unit[1]), cCA = Dot(f.unit[0], f.unit[2]);
    const double reach = std::min(f.ab / std::sqrt(1.0 - cAB * cAB), f.ca / std::sqrt(1.0 - cCA * cCA));
    constexpr int kSamples = 3000;
    auto at = [&](int k) { return reach * std::sin(0.5 * kPi * k / kSamples); };
    std::vector<Placing> found;
    for (int branch = 0; branch < 4; ++branch) {
        bool prevDefined = false;
        double prev = 0.0;
        for (int k = 1; k <= kSamples; ++k) {
            bool defined = false;
            const double miss = Miss(f, at(k), branch, defined);
            if (defined && prevDefined && (miss < 0.0) != (prev < 0.0)) {
                double lo = at(k - 1), hi = at(k);
                const bool risingAtLo = prev < 0.0;
                for (int i = 0; i < 100; ++i) {
                    const double mid = 0.5 * (lo + hi);
                    bool ok = false;
                    ((Miss(f, mid, branch, ok) < 0.0) == risingAtLo ? lo : hi) = mid;
                }
                const Placing p = PlacingOf(f, 0.5 * (lo + hi), branch);
                if (p.station.z > 0.0) found.push_back(p);
            }
            prevDefined = defined;
            prev = miss;
        }
    }
    return found;
}

const Placing& Nearest(const Point3& station, const std::vector<Placing>& list) {
    return *std::min_element(list.begin(), list.end(), [&](const Placing& p, const Placing& q) {
        return Distance3D(p.station, station) < Distance3D(q.station, station);
    });
}

// In a vertex or in the station.
bool Apart(const Placing& p, const Placing& q, double thr) {
    return Distance3D(p.A, q.A) > thr || Distance3D(p.B, q.B) > thr || Distance3D(p.C, q.C) > thr ||
           Distance3D(p.station, q.station) > thr;
}

TEST(StationGrid, EveryStationIsAPlacingTheRaysAdmit) {
    const SceneTriangle triangles[] = {
        Equilateral17(), RightAngledAtA(), ObtuseAtA(), MakeTriangle("thin", 4.0, 3.2, 1.5),
        MakeTriangle("long isosceles", 2.0, 3.6, 2.0),
    };
    const double distances[] = {2.0, 3.5, 6.0, 10.0, 20.0};
    const double heights[] = {0.7, 1.5, 3.0, 6.0, 10.0};
    int poses = 0, unique = 0, otherStation = 0, told = 0;
    for (const SceneTriangle& tri : triangles)
        for (double distance : distances)
            for (double height : heights)
                for (double azimuth = 7.0; azimuth < 360.0; azimuth += 30.0) {
                    const SceneCamera camera = CameraOver(tri, distance, height, azimuth);
                    if (!MarksInPicture(camera, tri)) continue;
                    SCOPED_TRACE(testing::Message() << tri.name << ", " << distance << " m off, " << height
                                                    << " m high, " << azimuth << " deg round");
                    ++poses;
                    PhotoCam cam = MakePhotoCam(camera, tri);
                    const Point3 marks[] = {cam.imageA, cam.imageB, cam.imageC};
                    FitNotices notices;
                    FitOptions options;
                    options.notices = &notices;
                    const OrientSolution sol = FitTriangle(cam, 0, 0, 0, 0, options);
                    ASSERT_TRUE(sol.found) << "a placing exists: the marks need not move";
                    EXPECT_EQ(cam.imageA, marks[0]);
                    EXPECT_EQ(cam.imageB, marks[1]);
                    EXPECT_EQ(cam.imageC, marks[2]);

                    const std::vector<Placing> reference = ReferencePlacings(FanOf(cam));
                    const double range = Norm(camera.position - tri.Centroid());
                    ASSERT_FALSE(reference.empty());
                    const Placing& truth = Nearest(camera.position, reference);
                    ASSERT_LT(Distance3D(truth.station, camera.position), 1e-6 * range) << "the reference holds the truth";
                    EXPECT_LT(Distance3D(Nearest(sol.camera, reference).station, sol.camera), 1e-6 * range);
                    const std::vector<ResectCandidate> solved = ThreePointPlacings(cam);
                    EXPECT_EQ(solved.size(), reference.size()) << "the closed form finds every placing";
                    for (const ResectCandidate& p : solved) {
                        const Point3 station = MakeSolution(cam, p, FitOptions()).camera;
                        EXPECT_LT(Distance3D(Nearest(station, reference).station, station), 1e-6 * range);
                    }

                    const double thr = (tri.ab + tri.bc + tri.ca) / 15.0;
                    const bool apart = std::any_of(reference.begin(), reference.end(),
                                                   [&](const Placing& p) { return Apart(p, truth, thr); });
                    const bool trueStation = Distance3D(sol.camera, camera.position) < 1e-6 * range;
                    if (!apart) {
                        ++unique;
                        EXPECT_TRUE(trueStation) << "the only placing";
                        EXPECT_FALSE(notices.severalPlacings);
                    }
                    if (!trueStation) {
                        ++otherStation;
                        EXPECT_TRUE(notices.severalPlacings) << "another placing is taken: the user is told";
                    }
                    told += notices.severalPlacings;
                }
    EXPECT_GE(poses, 1000);
    EXPECT_GT(unique, 0);
    EXPECT_GT(otherStation, 0);
    EXPECT_GE(told, otherStation);
    std::printf("%d poses: %d with one placing, %d told, %d another station\n", poses, unique, told, otherStation);
}

}  // namespace
