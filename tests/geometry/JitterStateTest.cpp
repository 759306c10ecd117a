/*
 * Checks the state that moves three marked vertices round small circles, one vertex at a time.
 * SetTriangle sets the steps and puts the vertices on their marks; Next advances the active vertex
 * and, after its last position, hands over from A to B, B to C and C back to A for a wider ring.
 * What Next does depends on the calls made before it, so the tests count them exactly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/Geometry3D.h"
#include "geometry/JitterState.h"

namespace {

// Right-angled at A, which makes the three steps 3.5, 4 and 4.5: different values, so mixed-up
// vertices show.
const Point3 kA(100, 200, 0), kB(400, 200, 0), kC(100, 600, 0);

void ExpectOnCircle(const Point3& p, const Point3& centre, double radius, int position) {
    // One position is a tenth of a turn, so position 10 falls on position 0 again.
    const double angle = position * 0.628318530717958;
    EXPECT_NEAR(p.x, centre.x + radius * std::cos(angle), 1e-9);
    EXPECT_NEAR(p.y, centre.y + radius * std::sin(angle), 1e-9);
    EXPECT_EQ(p.z, 0.0);
}

TEST(JitterState, StepsFollowTheAdjacentSides) {
    JitterState j;
    j.SetTriangle(kA, kB, kC);
    // |AB| = 300, |AC| = 400, |BC| = 500.
    EXPECT_DOUBLE_EQ(j.stepA, 0.01 * (300 + 400) / 2);
    EXPECT_DOUBLE_EQ(j.stepB, 0.01 * (300 + 500) / 2);
    EXPECT_DOUBLE_EQ(j.stepC, 0.01 * (400 + 500) / 2);
    EXPECT_EQ(j.radiusA, j.stepA);
    EXPECT_EQ(j.curA, kA);
    EXPECT_EQ(j.markedC, kC);
}

TEST(JitterState, ElevenPositionsPerVertexThenASwitchThatMovesNothing) {
    JitterState j;
    j.SetTriangle(kA, kB, kC);
    const Point3 marked[] = {kA, kB, kC};
    Point3 JitterState::*cur[] = {&JitterState::curA, &JitterState::curB, &JitterState::curC};

    for (int ring = 0; ring < 2; ++ring) {
        const double grow = ring + 1.0;
        const double radius[] = {j.stepA * grow, j.stepB * grow, j.stepC * grow};
        for (int v = 0; v < 3; ++v) {
            SCOPED_TRACE(testing::Message() << "ring " << ring << " vertex " << v);
            for (int k = 0; k <= 10; ++k) {
                j.Next();
                ExpectOnCircle(j.*cur[v], marked[v], radius[v], k);
            }
            const JitterState before = j;
            j.Next();  // the twelfth call hands over
            EXPECT_EQ(j.curA, before.curA);
            EXPECT_EQ(j.curB, before.curB);
            EXPECT_EQ(j.curC, before.curC);
            EXPECT_EQ(j.angle, 0.0);
            EXPECT_EQ(j.activeA, v == 2);
            EXPECT_EQ(j.activeB, v == 0);
            EXPECT_EQ(j.activeC, v == 1);
        }
    }
    // A finished vertex stays on its last position: angle 10 steps, radius of its ring.
    ExpectOnCircle(j.curA, kA, 2 * j.stepA, 10);
    // radiusA is already set for a third ring while curA still lies on the second.
    EXPECT_EQ(j.radiusA, 3 * j.stepA);
}

TEST(JitterState, NewTriangleKeepsTheAngleAndTheActiveVertex) {
    JitterState j;
    j.SetTriangle(kA, kB, kC);
    // A takes 11 positions and one handover, 12 calls; the other 3 put B on positions 0, 1 and 2,
    // so position 3 comes next.
    for (int k = 0; k < 15; ++k) j.Next();  // B active, three positions done
    const double angle = j.angle;
    // A plain shift keeps the side lengths, so the steps stay the same and the circles just move.
    const Point3 shift(5, 5, 0);
    j.SetTriangle(kA + shift, kB + shift, kC + shift);
    EXPECT_EQ(j.angle, angle);
    EXPECT_TRUE(j.activeB);
    EXPECT_EQ(j.curB, kB + shift);
    EXPECT_EQ(j.radiusB, j.stepB);
    j.Next();
    ExpectOnCircle(j.curB, kB + shift, j.stepB, 3);
}

}  // namespace
