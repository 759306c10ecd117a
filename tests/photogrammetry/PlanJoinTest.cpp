// Plan joins: two measuring objects photographed in one scene, each fitted in its own
// frame; the stitching lines lay the second object's plan onto the first's, as a rigid
// fit of the same points does. Also the join's arithmetic and its refusals.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "FittedShot.h"
#include "SyntheticScene.h"
#include "common/FakeHost.h"
#include "common/PlanScene.h"
#include "geometry/Geometry3D.h"
#include "geometry/Orientation.h"
#include "geometry/StereoMono.h"
#include "photogrammetry/OrientLine.h"
#include "photogrammetry/PlanJoining.h"

namespace {

constexpr double kPi = 3.14159265358979;

Point3 Intersect(const Shot& a, const Shot& b, const Point3& p) {
    double error = 0, base = 0;
    return StereoPoint(a.cam, b.cam, error, base, 1, 1, *ProjectPoint(a.camera, p), *ProjectPoint(b.camera, p), a.sol,
                       b.sol, PlanPlacement());
}

// The second triangle stands in the scene turned by kTurn about z and moved by kShift:
// a scene point p has the coordinates kTurn^-1 (p - kShift) in its frame.
constexpr double kTurn = 0.7;
const Point3 kShift{5.0, -2.0, 0.0};
Point3 InSecondFrame(const Point3& p) {
    Point3 q = p - kShift;
    RotatePointXY(q, Point3(), -kTurn);
    return q;
}

const Point3 kNodes[] = {{1.2, 0.8, 0.3}, {3.5, 1.0, 1.1}, {2.5, -1.0, 0.0}, {4.0, 2.0, 0.4}, {3.0, 0.5, 0.6}};

// Least-squares rigid motion of the plane (turn and shift) carrying `from` onto `to`.
struct Rigid2D {
    double angle = 0, tx = 0, ty = 0;
    Point3 Apply(const Point3& p) const {
        const double c = std::cos(angle), s = std::sin(angle);
        return {c * p.x - s * p.y + tx, s * p.x + c * p.y + ty, p.z};
    }
};
Rigid2D FitRigid2D(const std::vector<Point3>& from, const std::vector<Point3>& to) {
    double fx = 0, fy = 0, tx = 0, ty = 0;
    const double n = static_cast<double>(from.size());
    for (std::size_t i = 0; i < from.size(); ++i) fx += from[i].x, fy += from[i].y, tx += to[i].x, ty += to[i].y;
    fx /= n, fy /= n, tx /= n, ty /= n;
    double sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < from.size(); ++i) {
        const double ax = from[i].x - fx, ay = from[i].y - fy, bx = to[i].x - tx, by = to[i].y - ty;
        sxx += ax * bx + ay * by;
        sxy += ax * by - ay * bx;
    }
    Rigid2D r;
    r.angle = std::atan2(sxy, sxx);
    const double c = std::cos(r.angle), s = std::sin(r.angle);
    r.tx = tx - (c * fx - s * fy);
    r.ty = ty - (s * fx + c * fy);
    return r;
}

OrientLine* AddLine(Manag& photo, Shape* first, Shape* second) {
    auto line = std::make_unique<OrientLine>();
    line->boundNode1 = first;
    line->boundNode2 = second;
    line->points.resize(2);
    OrientLine* raw = line.get();
    photo.list1.Append(line.release());
    return raw;
}

class TwoObjectScene : public ::testing::Test {
protected:
    TwoObjectScene() {
        FillSet(set, views, 4);
        set.At(2)->orientNumber = set.At(3)->orientNumber = 2;
        const SceneTriangle tri = Scalene();
        const Shot shots[4] = {
            Fitted({-1.3, -4.1, 1.6}, tri), Fitted({4.2, -3.6, 1.5}, tri),
            Fitted(InSecondFrame({8.0, 3.0, 1.7}), tri), Fitted(InSecondFrame({1.0, 5.0, 1.4}), tri)};
        for (int k = 0; k < 5; ++k) {
            first.push_back(AddPair(*set.At(0), *set.At(1), k + 1, Plan(1), Intersect(shots[0], shots[1], kNodes[k])));
            const Point3 p2 = Intersect(shots[2], shots[3], InSecondFrame(kNodes[k]));
            measured2.push_back(p2);
            second.push_back(AddPair(*set.At(2), *set.At(3), k + 1, Plan(2), p2));
        }
        for (int i = 2; i < 4; ++i) {
            Plan(2).UpdateCameraPoints(*set.At(i), shots[i].sol.camera, i + 1, 0.0);
            Plan(2).NumberCameraPoint(*set.At(i));
            stationTruth.push_back(i == 2 ? Point3{8.0, 3.0, 1.7} : Point3{1.0, 5.0, 1.4});
        }
    }
    ManagPlan& Plan(int n) { return *views.ownPlans[n]; }
    void StitchNodes(int a, int b) {
        AddLine(*set.At(0), first[a].onA, first[b].onA);
        AddLine(*set.At(2), second[a].onA, second[b].onA);
    }

    PlanSceneViews views;
    FakeHost host;
    ManagList set;
    std::vector<NodePair> first, second;
    std::vector<Point3> measured2;
    std::vector<Point3> stationTruth;
};

TEST_F(TwoObjectScene, TheJoinLaysTheSecondPlanOntoTheFirstFrame) {
    Plan(2).EnsureOrientir(set, {3.0, 2.5, 2.0}, 0.0);
    StitchNodes(0, 3);
    ASSERT_EQ(JoinPlans(set), JoinResult::Joined);
    ASSERT_EQ(set.joins.size(), 1u);
    EXPECT_EQ(set.joins[0].orient1, 1);
    EXPECT_EQ(set.joins[0].orient2, 2);
    // The turn is not normalised: only its value modulo a full turn counts.
    EXPECT_NEAR(std::remainder(set.joins[0].angleDiff - kTurn, 2 * kPi), 0.0, 1e-4);

    std::vector<Point3> inFirst;
    for (const NodePair& p : first) inFirst.push_back(p.onPlan->point3d);
    const Rigid2D fit = FitRigid2D(measured2, inFirst);
    for (std::size_t k = 0; k < second.size(); ++k) {
        SCOPED_TRACE(k);
        const Point3 joined = second[k].onPlan->point3d;
        const Point3 fitted = fit.Apply(measured2[k]);
        EXPECT_NEAR(joined.x, fitted.x, 1e-4);
        EXPECT_NEAR(joined.y, fitted.y, 1e-4);
        EXPECT_LT(Distance3D(joined, kNodes[k]), 1e-4);
    }
    // The stations of the second object's photographs travel with their plan.
    int k = 0;
    for (const Shape* s : Plan(2).list1)
        if (const auto* t = dynamic_cast<const TsNode*>(s)) {
            EXPECT_LT(Distance3D(t->point3d, stationTruth[k++]), 1e-4);
        }
    EXPECT_EQ(k, 2);
    // A copy of the triangle stands where the second triangle stands in the first frame.
    ASSERT_EQ(CountOf<Orientir>(Plan(2).list1), 2);
    const Orientir* joined = nullptr;
    for (const Shape* s : Plan(2).list1)
        if (const auto* o = dynamic_cast<const Orientir*>(s)) joined = o;
    const Point3 b{kShift.x + 3.0 * std::cos(kTurn), kShift.y + 3.0 * std::sin(kTurn), 0.0};
    EXPECT_LT(Distance3D(joined->Vertex(-1)->point3d, kShift), 1e-4);
    EXPECT_LT(Distance3D(joined->Vertex(-2)->point3d, b), 1e-4);
}

TEST_F(TwoObjectScene, JoiningAgainGivesTheSameJoin) {
    StitchNodes(0, 3);
    ASSERT_EQ(JoinPlans(set), JoinResult::Joined);
    const PlanJoin once = set.joins[0];
    const Point3 node = second[2].onPlan->point3d;
    ASSERT_EQ(JoinPlans(set), JoinResult::Joined);
    ASSERT_EQ(set.joins.size(), 1u);
    EXPECT_NEAR(set.joins[0].dx, once.dx, 1e-9);
    EXPECT_NEAR(set.joins[0].dy, once.dy, 1e-9);
    EXPECT_NEAR(set.joins[0].angleDiff, once.angleDiff, 1e-9);
    EXPECT_LT(Distance3D(second[2].onPlan->point3d, node), 1e-9);
}

TEST_F(TwoObjectScene, LinesThatCannotMakeAJoinAreRefused) {
    // One line only.
    AddLine(*set.At(0), first[0].onA, first[1].onA);
    EXPECT_EQ(JoinPlans(set), JoinResult::TooFewLines);
    // Two lines of one measuring object.
    AddLine(*set.At(1), first[0].onB, first[1].onB);
    EXPECT_EQ(JoinPlans(set, *set.At(0), *set.At(1)), JoinResult::SameObject);
    // A line ending on a mono node, and a line whose node has no plan node.
    MapNodeMono* mono = AddMono(*set.At(2), 1, &Plan(2));
    OrientLine* bad = AddLine(*set.At(2), second[0].onA, mono);
    EXPECT_EQ(JoinPlans(set, *set.At(0), *set.At(2)), JoinResult::MissingNode);
    bad->boundNode2 = second[1].onA;
    Plan(2).DeleteMapNode(second[1].onA);
    EXPECT_EQ(JoinPlans(set, *set.At(0), *set.At(2)), JoinResult::MissingNode);
    EXPECT_TRUE(set.joins.empty());
    EXPECT_LT(Distance3D(second[0].onPlan->point3d, measured2[0]), 1e-12);
}

TEST(PlanJoinArithmetic, OffsetTurnAndInverse) {
    struct Case {
        Point3 a1, a2, b1, b2;
        double angleDiff;
    };
    const Case cases[] = {
        {{1, 1, 0}, {1, 3, 0}, {4, 0, 1}, {6, 0, 1}, kPi / 2},  // +y onto +x
        {{0, 0, 0}, {2, 0, 0}, {5, 5, 0}, {7, 5, 0}, 0.0},      // already parallel
        {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, -kPi / 2},  // not normalised
    };
    for (const Case& c : cases) {
        const PlanJoin j = ComputePlanJoin(c.a1, c.a2, c.b1, c.b2, 1, 2);
        EXPECT_NEAR(j.angleDiff, c.angleDiff, 1e-12);
        EXPECT_EQ(Point3(j.dx, j.dy, j.dz), c.a1 - c.b1);
        // b1 lands on a1 and b2 on the first line's direction.
        EXPECT_LT(Distance3D(ApplyJoinToPoint(j, c.b1), c.a1), 1e-12);
        const Point3 p{3.0, -2.0, 0.5};
        EXPECT_LT(Distance3D(ApplyJoinToPoint(InverseJoin(j), ApplyJoinToPoint(j, p)), p), 1e-12);
        // On a plan turned by t the same join is TurnedJoin(j, t): joining the turned
        // point gives the turned joined point.
        for (double t : {0.3, -2.0}) {
            auto turned = [t](Point3 q) {
                RotatePointXY(q, Point3(), t);
                return q;
            };
            EXPECT_LT(Distance3D(ApplyJoinToPoint(TurnedJoin(j, t), turned(p)), turned(ApplyJoinToPoint(j, p))), 1e-12);
        }
    }
}

}  // namespace
