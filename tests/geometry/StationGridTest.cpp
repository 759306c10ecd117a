// The camera station over grids of poses, with exact marks and with click noise, against
// the placings the three rays admit found here by a dense sign-change search along the
// distances of the vertices (no use of the program's scans or closed form): the station is always one
// of them, the true one where it is the only one, and the fit says so whenever it takes
// another; the closed form finds the same placings. On ordinary road views the user is
// seldom told.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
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

// The vertices' distances along their rays for the parameter t in (0, pi): A lies at
// reach·sin t, reach being the farthest A can go with the nearer-limited of B and C (the
// limiting vertex) still at its side's length; the limiting vertex turns round on its ray
// at t = pi/2, where its two positions meet, so its distance follows t without a break,
// and the other vertex takes the branch (sign of its square root) asked for. False where
// the other vertex cannot follow or a vertex lies behind the camera.
bool Follow(const Fan& f, double t, int branch, double& sA, double& sB, double& sC) {
    const double cAB = Dot(f.unit[0], f.unit[1]), cCA = Dot(f.unit[0], f.unit[2]);
    const double sinAB = std::sqrt(1.0 - cAB * cAB), sinCA = std::sqrt(1.0 - cCA * cCA);
    const bool limitedByB = f.ab / sinAB <= f.ca / sinCA;
    const double reach = limitedByB ? f.ab / sinAB : f.ca / sinCA;
    sA = reach * std::sin(t);
    const double sign = branch ? -1.0 : 1.0;
    if (limitedByB) {
        sB = sA * cAB + f.ab * std::cos(t);
        const double dC = f.ca * f.ca - sA * sA * sinCA * sinCA;
        if (dC < 0.0) return false;
        sC = sA * cCA + sign * std::sqrt(dC);
    } else {
        sC = sA * cCA + f.ca * std::cos(t);
        const double dB = f.ab * f.ab - sA * sA * sinAB * sinAB;
        if (dB < 0.0) return false;
        sB = sA * cAB + sign * std::sqrt(dB);
    }
    return sA > 0.0 && sB > 0.0 && sC > 0.0;
}

// |BC| minus its real length at t.
double Miss(const Fan& f, double t, int branch, bool& defined) {
    double sA = 0.0, sB = 0.0, sC = 0.0;
    defined = Follow(f, t, branch, sA, sB, sC);
    if (!defined) return 0.0;
    return Distance3D(f.unit[1] * sB, f.unit[2] * sC) - f.bc;
}

Placing PlacingOf(const Fan& f, double t, int branch) {
    double sA = 0.0, sB = 0.0, sC = 0.0;
    Follow(f, t, branch, sA, sB, sC);
    const Point3 A = f.centre + f.unit[0] * sA, B = f.centre + f.unit[1] * sB, C = f.centre + f.unit[2] * sC;
    const Point3 x = (B - A) * (1.0 / Distance3D(A, B));
    const Point3 towardsC = (C - A) - x * Dot(C - A, x);
    const Point3 y = towardsC * (1.0 / Norm(towardsC));
    const Point3 z = Cross(x, y);
    const Point3 o = f.centre - A;
    return {A, B, C, {Dot(o, x), Dot(o, y), Dot(o, z)}};
}

// The root of the miss between lo and hi, where it changes sign, by bisection.
double BisectMiss(const Fan& f, int branch, double lo, double hi) {
    bool ok = false;
    const bool risingAtLo = Miss(f, lo, branch, ok) < 0.0;
    for (int i = 0; i < 100; ++i) {
        const double mid = 0.5 * (lo + hi);
        ((Miss(f, mid, branch, ok) < 0.0) == risingAtLo ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

// Every placing with the camera above the triangle's plane: t runs over (0, pi) on both
// branches of the vertex that does not limit the reach, and each sign change of the miss
// is bisected. Seen steeply, two placings can lie closer than two samples: where the miss
// comes nearer 0 and turns back without changing sign, its turn is found by a ternary
// search, and when the miss changes sign there both roots are bisected.
std::vector<Placing> ReferencePlacings(const Fan& f) {
    constexpr int kSamples = 6000;
    auto at = [&](int k) { return kPi * k / kSamples; };
    std::vector<Placing> found;
    auto keep = [&](double t, int branch) {
        const Placing p = PlacingOf(f, t, branch);
        if (p.station.z > 0.0) found.push_back(p);
    };
    for (int branch = 0; branch < 2; ++branch) {
        bool defined[3] = {false, false, false};
        double miss[3] = {0.0, 0.0, 0.0};  // at k - 2, k - 1, k
        for (int k = 1; k < kSamples; ++k) {
            defined[0] = defined[1];
            defined[1] = defined[2];
            miss[0] = miss[1];
            miss[1] = miss[2];
            miss[2] = Miss(f, at(k), branch, defined[2]);
            if (!defined[1] || !defined[2]) continue;
            if ((miss[2] < 0.0) != (miss[1] < 0.0)) {
                keep(BisectMiss(f, branch, at(k - 1), at(k)), branch);
                continue;
            }
            const bool turnsBack = defined[0] && (miss[0] < 0.0) == (miss[1] < 0.0) &&
                                   std::fabs(miss[1]) < std::fabs(miss[0]) && std::fabs(miss[1]) < std::fabs(miss[2]);
            if (!turnsBack) continue;
            const double sign = miss[1] < 0.0 ? -1.0 : 1.0;
            double lo = at(k - 2), hi = at(k);
            for (int i = 0; i < 200; ++i) {
                const double m1 = lo + (hi - lo) / 3.0, m2 = hi - (hi - lo) / 3.0;
                bool ok = false;
                if (sign * Miss(f, m1, branch, ok) < sign * Miss(f, m2, branch, ok)) hi = m2;
                else lo = m1;
            }
            const double turn = 0.5 * (lo + hi);
            bool ok = false;
            if ((Miss(f, turn, branch, ok) < 0.0) == (miss[1] < 0.0) || !ok) continue;
            keep(BisectMiss(f, branch, at(k - 2), turn), branch);
            keep(BisectMiss(f, branch, turn, at(k)), branch);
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

// A set of poses: triangles, the camera's horizontal distance from the centroid and its
// height, and the azimuths round the centroid (degrees).
struct PoseSet {
    std::string name;
    std::vector<SceneTriangle> triangles;
    std::vector<double> distances, heights, azimuths;
};

std::vector<double> AzimuthsEvery(double first, double step) {
    std::vector<double> out;
    for (double a = first; a < 360.0; a += step) out.push_back(a);
    return out;
}

// The azimuth of the axis of an isosceles triangle with its apex at A (AB = CA), seen from
// the centroid: the camera there sees the triangle symmetric, its mirror placing alike.
double ApexAxisDegrees(const SceneTriangle& tri) {
    const Point3 towardsA = tri.A - (tri.B + tri.C) * 0.5;
    return std::atan2(towardsA.y, towardsA.x) * 180.0 / kPi;
}

std::vector<double> AroundAxis(const SceneTriangle& tri) {
    std::vector<double> out;
    const double axis = ApexAxisDegrees(tri);
    for (double side : {0.0, 180.0})
        for (double off : {-1.5, -0.2, 0.0, 0.2, 1.5}) out.push_back(std::fmod(axis + side + off + 720.0, 360.0));
    return out;
}

const SceneTriangle kSteepTriangles[] = {
    Equilateral17(), RightAngledAtA(), ObtuseAtA(), MakeTriangle("thin", 4.0, 4.0, 1.2),
    MakeTriangle("arbitrary", 1.3, 2.2, 2.9),
};

std::vector<PoseSet> SteepAndSymmetricSets() {
    const SceneTriangle isosceles[] = {MakeTriangle("long isosceles", 2.0, 3.6, 2.0),
                                       MakeTriangle("flat isosceles", 3.0, 1.5, 3.0), Equilateral17()};
    std::vector<PoseSet> sets = {
        {"steep", {std::begin(kSteepTriangles), std::end(kSteepTriangles)}, {1.0, 2.0, 3.5, 5.0},
         {3.0, 6.0, 10.0, 16.0, 25.0}, AzimuthsEvery(7.0, 36.0)},
        {"mixed", {Equilateral17(), Scalene(), MakeTriangle("thin", 4.0, 3.2, 1.5)}, {1.2, 3.5, 10.0, 30.0},
         {0.5, 1.5, 4.0, 12.0}, AzimuthsEvery(19.0, 45.0)},
    };
    for (const SceneTriangle& tri : isosceles)
        sets.push_back({"near-symmetric " + tri.name, {tri}, {1.0, 2.5, 6.0, 15.0}, {1.5, 4.0, 12.0}, AroundAxis(tri)});
    return sets;
}

struct GridCount {
    int poses = 0, unique = 0, otherStation = 0, told = 0;
};

// One pose of a set with its marks as clicked (moved by the noise).
struct Pose {
    std::string label;
    SceneTriangle tri;
    SceneCamera camera;
    PhotoCam cam;
};

std::vector<Pose> PosesOf(const PoseSet& set, double noise, std::mt19937& random) {
    std::normal_distribution<double> click(0.0, noise > 0.0 ? noise : 1.0);
    std::vector<Pose> poses;
    for (const SceneTriangle& tri : set.triangles)
        for (double distance : set.distances)
            for (double height : set.heights)
                for (double azimuth : set.azimuths) {
                    const SceneCamera camera = CameraOver(tri, distance, height, azimuth);
                    if (!MarksInPicture(camera, tri)) continue;
                    PhotoCam cam = MakePhotoCam(camera, tri);
                    if (noise > 0.0) {
                        for (Point3* mark : {&cam.imageA, &cam.imageB, &cam.imageC}) {
                            mark->x += click(random);
                            mark->y += click(random);
                        }
                        cam.jitter.SetTriangle(cam.imageA, cam.imageB, cam.imageC);
                    }
                    const std::string label = set.name + ": " + tri.name + ", " + std::to_string(distance) +
                                              " m off, " + std::to_string(height) + " m high, " +
                                              std::to_string(azimuth) + " deg round, noise " + std::to_string(noise);
                    poses.push_back({label, tri, camera, cam});
                }
    return poses;
}

// What the fit of a pose gave, against the reference placings of its marks.
struct Outcome {
    bool found = false, marksKept = false;
    bool onAPlacing = false;        // the station is a reference placing
    bool closedFormFindsAll = false;
    bool truthHeld = false;         // exact marks: the reference holds the true camera
    bool onlyPlacing = false;       // no reference placing lies apart from the true one's
    bool trueStation = false;       // the station is the true one's placing
    bool told = false, toldTheTruth = false, toldListsMatch = false;
    // Shares of the range: the station from the nearest reference placing, the true
    // camera from the nearest one.
    double stationGap = 0.0, truthGap = 0.0;
};

Outcome FitPose(Pose pose) {
    Outcome out;
    PhotoCam& cam = pose.cam;
    const Point3 marks[] = {cam.imageA, cam.imageB, cam.imageC};
    FitNotices notices;
    FitOptions options;
    options.notices = &notices;
    const OrientSolution sol = FitTriangle(cam, 0, 0, 0, 0, options);
    out.found = sol.found;
    out.marksKept = cam.imageA == marks[0] && cam.imageB == marks[1] && cam.imageC == marks[2];
    const std::vector<Placing> reference = ReferencePlacings(FanOf(cam));
    if (!sol.found || reference.empty()) return out;
    const double range = Norm(pose.camera.position - pose.tri.Centroid());
    // The placing of the clicked marks that stands for the true camera.
    const Placing& truth = Nearest(pose.camera.position, reference);
    out.truthGap = Distance3D(truth.station, pose.camera.position) / range;
    out.stationGap = Distance3D(Nearest(sol.camera, reference).station, sol.camera) / range;
    out.truthHeld = out.truthGap < 1e-6;
    out.onAPlacing = out.stationGap < 1e-6;
    // Every reference placing is one the closed form finds (near a double root under
    // noise it may part two the sampling takes for one).
    const std::vector<ResectCandidate> solved = ThreePointPlacings(cam);
    out.closedFormFindsAll = std::all_of(reference.begin(), reference.end(), [&](const Placing& r) {
        return std::any_of(solved.begin(), solved.end(), [&](const ResectCandidate& p) {
            return Distance3D(MakeSolution(cam, p, FitOptions()).camera, r.station) < 1e-6 * range;
        });
    });
    const double thr = (pose.tri.ab + pose.tri.bc + pose.tri.ca) / 15.0;
    out.onlyPlacing = std::none_of(reference.begin(), reference.end(),
                                   [&](const Placing& p) { return Apart(p, truth, thr); });
    out.trueStation = Distance3D(sol.camera, truth.station) < 1e-4 * range;
    out.told = notices.severalPlacings;
    out.toldListsMatch = notices.severalPlacings == !notices.otherPlacings.empty();
    out.toldTheTruth = std::any_of(notices.otherPlacings.begin(), notices.otherPlacings.end(),
                                   [&](const OrientSolution& o) { return Distance3D(o.camera, truth.station) < 1e-4 * range; });
    return out;
}

// Fits the poses on every core (each fit is a plain function of its own record); the
// checks run here, on the test's thread.
void CheckPoses(const std::vector<Pose>& poses, bool exact, GridCount& count) {
    std::vector<Outcome> outcomes(poses.size());
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    const unsigned threads = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            for (size_t i = next++; i < poses.size(); i = next++) outcomes[i] = FitPose(poses[i]);
        });
    for (std::thread& w : workers) w.join();

    for (size_t i = 0; i < poses.size(); ++i) {
        SCOPED_TRACE(poses[i].label);
        const Outcome& o = outcomes[i];
        ++count.poses;
        ASSERT_TRUE(o.found) << "a placing exists: the marks need not move";
        EXPECT_TRUE(o.marksKept);
        if (exact) {
            EXPECT_TRUE(o.truthHeld) << "the reference holds the truth, off by " << o.truthGap;
        }
        EXPECT_TRUE(o.onAPlacing) << "the station is a placing the rays admit, off by " << o.stationGap;
        EXPECT_TRUE(o.closedFormFindsAll);
        EXPECT_TRUE(o.toldListsMatch);
        if (o.onlyPlacing) {
            ++count.unique;
            EXPECT_TRUE(o.trueStation) << "the only placing";
        }
        if (!o.trueStation) {
            ++count.otherStation;
            EXPECT_TRUE(o.told) << "another placing is taken: the user is told";
            EXPECT_TRUE(o.toldTheTruth) << "the placing that stands for the truth is among those told";
        }
        count.told += o.told;
    }
}

TEST(StationGrid, EveryStationIsAPlacingAndAnyOtherThanTheTrueOneIsTold) {
    for (double noise : {0.0, 0.5}) {
        std::mt19937 random(20261218);
        GridCount count;
        std::vector<Pose> poses;
        for (const PoseSet& set : SteepAndSymmetricSets()) {
            std::vector<Pose> more = PosesOf(set, noise, random);
            poses.insert(poses.end(), more.begin(), more.end());
        }
        CheckPoses(poses, noise == 0.0, count);
        EXPECT_GE(count.poses, 1500);
        EXPECT_GT(count.unique, 0);
        EXPECT_GT(count.otherStation, 0) << "the grid holds views the rule gets wrong";
        EXPECT_GE(count.told, count.otherStation);
        std::printf("noise %.1f px: %d poses, %d with one placing, %d told, %d another station\n", noise,
                    count.poses, count.unique, count.told, count.otherStation);
    }
}

// Road scenes: the camera at eye height 5 to 30 m from six triangle shapes. The true
// station is taken and told seldom: the second placing the rays admit is seen upside down.
TEST(StationGrid, OrdinaryViewsAreSeldomTold) {
    const SceneTriangle shapes[] = {Equilateral17(), Scalene(), ObtuseAtA(), RightAngledAtA(),
                                    MakeTriangle("thin", 4.0, 3.2, 1.5), MakeTriangle("arbitrary", 1.3, 2.2, 2.9)};
    const PoseSet ordinary{"ordinary", {std::begin(shapes), std::end(shapes)}, {5.0, 8.0, 12.0, 18.0, 25.0, 30.0},
                           {1.3, 1.5, 1.7}, AzimuthsEvery(3.0, 36.0)};
    for (double noise : {0.0, 0.5}) {
        std::mt19937 random(7);
        GridCount count;
        CheckPoses(PosesOf(ordinary, noise, random), noise == 0.0, count);
        EXPECT_GE(count.poses, 1000);
        EXPECT_LE(count.told, count.poses / 10) << "at most a tenth of ordinary photographs are told";
        std::printf("ordinary views, noise %.1f px: %d of %d told (%.1f %%), %d another station\n", noise, count.told,
                    count.poses, 100.0 * count.told / count.poses, count.otherStation);
    }
}

}  // namespace
