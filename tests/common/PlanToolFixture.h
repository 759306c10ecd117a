// PlanToolFixture: plan 1 of a frame of the test's own, for driving a plan tool by clicks:
// the frame shows the plan, the view port draws 40 pixels to the metre with the plan's
// origin at (200, 200).
#pragma once

#include <gtest/gtest.h>

#include "common/FakeFrame.h"
#include "common/FakeHost.h"
#include "model/manag/ManagPlan.h"
#include "model/shape/ViewPort.h"

struct PlanToolFixture : ::testing::Test {
    FakeFrame frame;
    FrameScope scope{frame};
    FakeHost host;
    ManagPlan plan{1};
    ViewPort vp;

    void SetUp() override {
        frame.plan = &plan;
        frame.plans[1] = &plan;
        vp.CreateMatrix();
        vp.SetMatrix(Matrix(40, 0, 0, 40, 200, 200));
    }
};
