#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "SolvedScene.h"
#include "geometry/Geometry3D.h"
#include "photogrammetry/FocusSearch.h"

namespace {

// A controller without photographs: each trial's refit does nothing, so the mean the
// search sees is the one the test gives it.
struct BareSearch : testing::Test {
    FakeHost host;
    FakeFrame frame;
    FrameScope scope{frame};
    OrientSolver solver;
    std::vector<double> tried;
};

TEST_F(BareSearch, TrialsAccumulateTheStepFromTheLowerEnd) {
    struct Case {
        double d;
        int trials;
    };
    // Repeated addition lands a hair below the upper end for one and above it for the other.
    for (const Case c : {Case{0.006, 101}, Case{0.035, 100}}) {
        solver.baseFocus = c.d;
        tried.clear();
        const FocusSearchResult result = SearchFocus(solver, [&] {
            tried.push_back(solver.focus);
            return std::fabs(solver.focus - (c.d + 0.0011));
        });
        EXPECT_EQ(result.trials, c.trials) << c.d;
        ASSERT_EQ(static_cast<int>(tried.size()), c.trials);
        EXPECT_DOUBLE_EQ(tried.front(), c.d - 0.0025);
        EXPECT_NEAR(result.focus, c.d + 0.0011, 0.00005 / 2) << "the trial nearest the minimum";
        EXPECT_EQ(solver.focus, result.focus);
    }
}

TEST_F(BareSearch, TiesKeepTheLowerFocalLengthAndUndefinedMeansNeverWin) {
    solver.baseFocus = 0.006;
    // Every trial is equally good: the first one tried, the lowest, wins.
    EXPECT_DOUBLE_EQ(SearchFocus(solver, [] { return 0.25; }).focus, 0.006 - 0.0025);

    solver.focus = 0.0071;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(SearchFocus(solver, [&] { return nan; }).focus, 0.006) << "the default focal length stays";
    // Undefined below 5 mm, equal above: the first defined trial wins.
    const double found = SearchFocus(solver, [&] { return solver.focus < 0.005 ? nan : 1.0; }).focus;
    EXPECT_GE(found, 0.005);
    EXPECT_LT(found, 0.005 + 0.00005);
}

TEST_F(BareSearch, TheSearchIsQuietAndTouchesNoOverrideOrHandFlag) {
    solver.baseFocus.reset();
    solver.focus = 0.0071;  // no database focal length: the search centres on the current one
    frame.Data().bfmod = false;
    frame.Data().fmod = -1.0;
    bool redrawSeen = false;
    tried.clear();
    SearchFocus(solver, [&] {
        redrawSeen = redrawSeen || frame.redrawEnabled;
        tried.push_back(solver.focus);
        return 1.0;
    });
    EXPECT_FALSE(redrawSeen);
    EXPECT_TRUE(frame.redrawEnabled) << "the flag comes back";
    EXPECT_DOUBLE_EQ(tried.front(), 0.0071 - 0.0025);
    EXPECT_FALSE(frame.Data().bfmod);
    EXPECT_EQ(frame.Data().fmod, -1.0);
    EXPECT_FALSE(solver.changedByHand);
    EXPECT_TRUE(host.Messages().empty());
}

TEST_F(BareSearch, FocalLengthsNotAboveZeroAreNotTried) {
    solver.baseFocus = 0.001;
    tried.clear();
    SearchFocus(solver, [&] {
        tried.push_back(solver.focus);
        return 1.0;
    });
    ASSERT_FALSE(tried.empty());
    for (double f : tried) EXPECT_GT(f, 0.0);
    EXPECT_LT(tried.size(), 101u);
}

class FocusScene : public testing::Test, protected SolvedScene {
protected:
    FocusScene() { MarkOffPlaneNodes(); }
};

TEST(FocusSearch, FindsTheTrueFocalLengthWithinOneStep) {
    const double step = 2 * kFocusSearchHalfRange / kFocusSearchSteps;
    // The database focal length off the true one either way, the true one inside the span.
    for (double database : {0.0062, 0.0048, 0.0079}) {
        SCOPED_TRACE(database);
        SolvedScene scene;
        scene.MarkOffPlaneNodes();
        std::vector<PointD> marked[2];
        for (int k = 0; k < 2; ++k) marked[k] = scene.managers[k]->FindOrientir()->GetPoints();
        const double truth = scene.cameras[0].focus;
        scene.solver.baseFocus = database;
        scene.solver.focus = database;
        const FocusSearchResult result = SearchFocus(scene.solver);
        EXPECT_NEAR(result.focus, truth, step);
        EXPECT_NEAR(scene.solver.focus, truth, step);
        // The scene is refitted with the found focal length: the cameras are back in place.
        EXPECT_LT(MeanNodeError(), 1.0);
        for (int k = 0; k < 2; ++k)
            EXPECT_LT(Distance3D(scene.managers[k]->solution.camera, scene.cameras[k].position), 0.05);
        // Trials that did not fit moved the vertices in their circle search; the marks are back.
        for (int k = 0; k < 2; ++k) EXPECT_EQ(scene.managers[k]->FindOrientir()->GetPoints(), marked[k]);
        EXPECT_TRUE(scene.host.Messages().empty());
    }
}

TEST_F(FocusScene, MeanNodeErrorIsUndefinedWithoutAFittedPair) {
    solver.Recompute(true);
    EXPECT_TRUE(std::isfinite(MeanNodeError()));
    views.right = views.left;
    EXPECT_TRUE(std::isnan(MeanNodeError()));
    views.right = managers[0] == views.left ? managers[1] : managers[0];
    views.right->solution.found = false;
    EXPECT_TRUE(std::isnan(MeanNodeError()));
}

}  // namespace
