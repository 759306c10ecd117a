/*
 * Finds where the measuring triangle can stand on its three image rays by walking one vertex along
 * its ray and letting spheres of the side lengths place the other two. ResectFromSide computes a
 * start distance, has ScanSide run ScanPass both ways from it for each combination of sphere
 * roots, and picks one of the positions whose third side closes; without a usable pick it falls
 * back on the start positions. PickForOrder applies the same pick rule to ready placings. The
 * camera's rays, sensor points and centre must be set beforehand.
 */
#include "geometry/Resection.h"

#include <cmath>

#include "geometry/Geometry.h"
#include "geometry/Geometry3D.h"
#include "geometry/Orientation.h"

const char* const kVerticalSideMessage =
    "Треугольник не подогнан.\nОдна из сторон строго вертикальна.\n"
    "Попробуйте чуть изменить положение точек мерного обекта.";

namespace {

// The roles of one vertex order: V1 walks its ray, V2 and V3 follow.
struct OrderRoles {
    // References into the PhotoCam, so the roles must not outlive it.
    const Ray3& ray1;
    const Ray3& ray2;
    const Ray3& ray3;
    const Point3& sensor1;
    const Point3& sensor2;
    const Point3& sensor3;
    double side1, side2, side3;  // L1 = |V1V2|, L2 = |V2V3|, L3 = |V3V1|
    // Member pointers put V1, V2 and V3 into the right slots of a candidate whatever the order:
    // for BC, v1 is pointB and v3 is pointA.
    Point3 ResectCandidate::*v1;
    Point3 ResectCandidate::*v2;
    Point3 ResectCandidate::*v3;
};

OrderRoles RolesOf(const PhotoCam& cam, SideOrder order) {
    switch (order) {
    case SideOrder::AB:
        return {cam.rayA, cam.rayB, cam.rayC, cam.sensorA, cam.sensorB, cam.sensorC,
                cam.sideAB, cam.sideBC, cam.sideCA,
                &ResectCandidate::pointA, &ResectCandidate::pointB, &ResectCandidate::pointC};
    case SideOrder::BC:
        return {cam.rayB, cam.rayC, cam.rayA, cam.sensorB, cam.sensorC, cam.sensorA,
                cam.sideBC, cam.sideCA, cam.sideAB,
                &ResectCandidate::pointB, &ResectCandidate::pointC, &ResectCandidate::pointA};
    case SideOrder::CA:
    default:
        return {cam.rayC, cam.rayA, cam.rayB, cam.sensorC, cam.sensorA, cam.sensorB,
                cam.sideCA, cam.sideAB, cam.sideBC,
                &ResectCandidate::pointC, &ResectCandidate::pointA, &ResectCandidate::pointB};
    }
}

// One pass of the scan with the given sphere roots for V2 and V3.
void ScanPass(const PhotoCam& cam, const OrderRoles& roles, double d0, double x, int root2, int root3,
              std::vector<ResectCandidate>& R, std::vector<ResectCandidate>& S, const FitOptions& options) {
    // With side1 = 5 m and the default divisors the coarse step is 1 mm, and 1 micrometre after
    // the reversal.
    double step = roles.side1 / cam.stepDivisor;
    double b = step;
    long i = 0;
    bool missed = false;
    bool reversed = false;
    double r0 = 0.0, r1 = 0.0;

    for (long positions = 0; positions < options.positionLimit; ++positions) {
        if (options.positionCount) ++*options.positionCount;
        // x = 1 shortens the distance from d0, x = -1 lengthens it; the first position is already
        // one step off d0.
        const double d = d0 - b * x;
        const Point3 p1 = PointOnRay(roles.ray1, cam.centre, d);
        bool hit2 = false, hit3 = false;
        const Point3 p2 = RaySphere(roles.ray1, roles.ray2, p1, roles.side1, hit2)[root2];
        const Point3 p3 = RaySphere(roles.ray2, roles.ray3, p2, roles.side2, hit3)[root3];
        const double closing = Distance3D(p3, p1);
        const double res = roles.side3 - closing;

        if (!hit2 || !hit3) {
            // The first miss goes back to one step before the last hit and continues in finer
            // steps, to get closer to the edge of the reachable stretch: a miss at b = 10 mm with
            // a 1 mm step resumes at 8 mm with 0.01 mm. A second miss ends the pass.
            if (missed) return;
            missed = true;
            b -= 2.0 * step;
            step /= cam.missDivisor;
            continue;
        }
        // Undefined numbers never change sign or grow: the pass could not end otherwise.
        if (!std::isfinite(res)) return;

        ResectCandidate cand;
        cand.*roles.v1 = p1;
        cand.*roles.v2 = p2;
        cand.*roles.v3 = p3;
        cand.closing = closing;
        cand.exists = true;

        // i counts only positions where both spheres were hit, so r0 belongs to the first real
        // position. That position is kept in S however badly it closes; FilterCandidates sorts it
        // out later.
        if (i == 0) {
            r0 = res;
            // The trial solution serves only its invalid flag, but with notices set it also adds
            // to undefinedAngles.
            if (!MakeSolution(cam, cand, options).invalid) S.push_back(cand);
        } else if (i == 1) {
            r1 = res;
        } else {
            // r0 and r1 no longer change here, so this decides once, at the third hit: an error
            // that grew from the first to the second means the walk leads away from a root.
            if (std::fabs(r1) > std::fabs(r0)) return;
            const bool sameSign = SignOf(res) == SignOf(r0);
            if (!sameSign && !reversed) {
                // The closing error has changed sign, so a root was just passed: walk back over it
                // in much finer steps.
                step = -step / cam.reverseDivisor;
                reversed = true;
            } else if (sameSign && reversed) {
                // Back on the starting sign, the root lies within one fine step, and this position
                // stands for it. A pass yields at most one such candidate.
                if (!MakeSolution(cam, cand, options).invalid) R.push_back(cand);
                return;
            }
        }
        b += step;
        ++i;
    }
}

double KeyZ(const ResectCandidate& c, const OrderRoles& roles) { return (c.*roles.v3).z; }
double KeyDistance(const ResectCandidate& c, const OrderRoles& roles) { return Norm(c.*roles.v3); }

// The z test of the pick: V3 strictly beyond both other vertices on the wrong side.
bool Rejected(const ResectCandidate& c, const OrderRoles& roles, double P, bool vertical) {
    // The vertical case keeps every pick.
    if (vertical) return false;
    const double z1 = (c.*roles.v1).z, z2 = (c.*roles.v2).z, z3 = (c.*roles.v3).z;
    // Both comparisons are strict: with P > 0, z values -5, -6, -7 for V1, V2, V3 reject the
    // candidate, while -5, -7, -7 keep it.
    if (P > 0.0) return z3 < z1 && z3 < z2;
    return z3 > z1 && z3 > z2;
}

// Index of the member with the largest (or smallest) key; the last of equal keys wins.
template <class Key>
size_t PickLastOfEqual(const std::vector<ResectCandidate>& list, Key key, bool largest) {
    // An empty list would also give 0, so the caller must rule it out first.
    size_t best = 0;
    for (size_t k = 1; k < list.size(); ++k) {
        const double kb = key(list[best]), kk = key(list[k]);
        if (largest ? kb <= kk : kk <= kb) best = k;
    }
    return best;
}

}  // namespace

// Meets the line with the sphere of radius r about c. Expressing x and y through z leaves q z^2 -
// m z - n = 0; with u = v = 0, c at the origin and r = 2 this gives z = 2 and z = -2. Index 0
// holds the larger z, because q is at least 1. The line must not run parallel to the sensor plane,
// as its slopes are taken per unit of z.
std::array<Point3, 2> RaySphere(const Ray3& prev, const Ray3& line, const Point3& c, double r, bool& hit) {
    const double u = line.direction.x / line.direction.z;
    const double v = line.direction.y / line.direction.z;
    const double s = u * u + v * v;
    const double q = s + 1.0;
    const double zc = prev.origin.z;
    const double m = 2.0 * s * zc + 2.0 * c.z + 2.0 * u * c.x + 2.0 * v * c.y;
    const double n = r * r - c.x * c.x - c.y * c.y - zc * zc * s - zc * (2.0 * u * c.x + 2.0 * v * c.y) - c.z * c.z;
    const double disc = m * m + 4.0 * q * n;
    // A touching line counts as a hit with two equal roots. An undefined disc counts as one too,
    // and ScanPass then stops on its finite test. Without a hit the returned points are undefined.
    hit = !(disc < 0.0);
    const double root = std::sqrt(disc);
    const double z1 = (m + root) / (2.0 * q);
    const double z2 = (m - root) / (2.0 * q);
    const Point3& o = line.origin;
    return {Point3(o.x + u * (z1 - o.z), o.y + v * (z1 - o.z), z1),
            Point3(o.x + u * (z2 - o.z), o.y + v * (z2 - o.z), z2)};
}

// Returns the closing positions, while the start positions are appended to S, so both directions
// can share one S.
std::vector<ResectCandidate> ScanSide(const PhotoCam& cam, SideOrder order, double d0, double x,
                                      std::vector<ResectCandidate>& S, const FitOptions& options) {
    std::vector<ResectCandidate> R;
    if (!std::isfinite(d0)) return R;
    const OrderRoles roles = RolesOf(cam, order);
    static constexpr int kRoots[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    for (const auto& roots : kRoots) ScanPass(cam, roles, d0, x, roots[0], roots[1], R, S, options);
    return R;
}

void FilterCandidates(const PhotoCam& cam, double L, std::vector<ResectCandidate>& list) {
    const double lo = cam.tolerance * L;
    // With tolerance 0.97 and L = 10 the closing side must lie strictly between 9.7 and 10.3.
    const double hi = (1.0 - cam.tolerance + 1.0) * L;
    std::vector<ResectCandidate> kept;
    for (const ResectCandidate& c : list)
        if (lo < c.closing && c.closing < hi) kept.push_back(c);
    list = std::move(kept);
}

std::vector<ResectCandidate> ConcatCandidates(const std::vector<ResectCandidate>& first,
                                              const std::vector<ResectCandidate>& second) {
    std::vector<ResectCandidate> all = first;
    all.insert(all.end(), second.begin(), second.end());
    return all;
}

namespace {

// Which side of the line V1'V2' the third sensor point lies on (step 5 of the order); the
// side must not be vertical on the sensor.
double SensorSide(const OrderRoles& roles, bool flip) {
    const Point3& s1 = roles.sensor1;
    const Point3& s2 = roles.sensor2;
    const Point3& s3 = roles.sensor3;
    const double slope = (s2.y - s1.y) / (s2.x - s1.x);
    // Height of the line at the third point's x minus that point's y, so P > 0 means the point
    // lies below the line: for (0, 0), (2, 2) and (1, 0) P is 1.
    const double P = s3.x * slope + (s1.y - s1.x * slope) - s3.y;
    return flip ? -P : P;
}

// The order's pick among C (the last of equal keys), or none when it is rejected.
const ResectCandidate* Pick(const std::vector<ResectCandidate>& C, const OrderRoles& roles, double P, bool vertical) {
    if (C.empty()) return nullptr;
    size_t pick;
    if (vertical)
        pick = PickLastOfEqual(C, [&](const ResectCandidate& c) { return KeyDistance(c, roles); }, !(P > 0.0));
    else
        pick = PickLastOfEqual(C, [&](const ResectCandidate& c) { return KeyZ(c, roles); }, P > 0.0);
    return Rejected(C[pick], roles, P, vertical) ? nullptr : &C[pick];
}

bool SideVerticalOnSensor(const OrderRoles& roles) { return roles.sensor1.x == roles.sensor2.x; }

}  // namespace

ResectCandidate ResectFromSide(const PhotoCam& cam, SideOrder order, bool flip, const FitOptions& options) {
    const OrderRoles roles = RolesOf(cam, order);
    const double L1 = roles.side1;

    // The distance along the rays at which the two rays of the starting side are L1 apart.
    const Point3 pa = PointOnRay(roles.ray1, cam.centre, 10.0 * L1);
    const Point3 pb = PointOnRay(roles.ray2, cam.centre, 10.0 * L1);
    // By similar triangles: if L1 = 2 and the points at distance 20 are 4 apart, the rays are 2
    // apart at distance 10.
    const double d0 = 10.0 * L1 * L1 / Distance3D(pa, pb);

    if (SideVerticalOnSensor(roles)) {
        if (options.notices) ++options.notices->verticalSides;
        return {};
    }

    std::vector<ResectCandidate> S;
    const std::vector<ResectCandidate> rPlus = ScanSide(cam, order, d0, 1.0, S, options);
    const std::vector<ResectCandidate> rMinus = ScanSide(cam, order, d0, -1.0, S, options);
    // The order matters: among equal keys the pick takes the last, so a candidate from the
    // lengthening walk wins.
    const std::vector<ResectCandidate> C = ConcatCandidates(rPlus, rMinus);
    FilterCandidates(cam, roles.side3, S);

    const double P = SensorSide(roles, flip);
    if (const ResectCandidate* pick = Pick(C, roles, P, options.vertical)) return *pick;

    // Fallback: the filtered start candidates that pass the same test, nearest closing first.
    const ResectCandidate* best = nullptr;
    double bestError = 0.0;
    for (const ResectCandidate& c : S) {
        if (Rejected(c, roles, P, options.vertical)) continue;
        const double error = std::fabs(roles.side3 - c.closing);
        // Strictly smaller, so the earlier of equal errors stays, unlike in the pick.
        if (!best || error < bestError) {
            best = &c;
            bestError = error;
        }
    }
    return best ? *best : ResectCandidate{};
}

ResectCandidate PickForOrder(const PhotoCam& cam, SideOrder order, const std::vector<ResectCandidate>& placings,
                             const FitOptions& options) {
    const OrderRoles roles = RolesOf(cam, order);
    // Unlike ResectFromSide, this leaves the notices' verticalSides count alone.
    if (SideVerticalOnSensor(roles)) return {};
    const ResectCandidate* pick = Pick(placings, roles, SensorSide(roles, false), options.vertical);
    if (!pick) return {};
    ResectCandidate c = *pick;
    // The closing side depends on the order, so it is measured anew between this order's V3 and
    // V1; for AB that is side CA.
    c.closing = Distance3D(c.*roles.v3, c.*roles.v1);
    return c;
}
