/*
 * Runs the orientation controller on a synthetic scene of two photographs whose true camera
 * positions are known, so that solved stations and recomputed marks can be compared with the
 * truth. A typical test alters an input such as a side, a mark or a hook, calls FitAll, then reads
 * the solutions in the managers, the nodes on the plan and the messages recorded by the fake host.
 * FitAll comes before the recomputing of single marks, which needs the stations it has solved.
 * Messages pile up in the host, so host.Clear() separates one fit's messages from the next, and
 * redrawEnabled in the views decides whether a refusal or notice is told.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "SolvedScene.h"
#include "geometry/Geometry3D.h"
#include "geometry/Orientation.h"
#include "geometry/Resection.h"
#include "model/nodes/Orientir.h"
#include "model/tools/create/OrientirTool.h"
#include "photogrammetry/OrientSolver.h"

namespace {

// Two photographs of the scalene triangle, fitted by a controller without distortion.
class SolverScene : public testing::Test, protected SolvedScene {};

// The fixture already holds a controller, so the first check also shows that Current() gives the
// one constructed last.
TEST_F(SolverScene, DefaultsOfTheController) {
    OrientSolver fresh;
    EXPECT_EQ(OrientSolver::Current(), &fresh);
    EXPECT_DOUBLE_EQ(fresh.focus, 0.006);
    EXPECT_FALSE(fresh.baseFocus.has_value());
    EXPECT_DOUBLE_EQ(fresh.diag, 0.007);
    EXPECT_DOUBLE_EQ(fresh.radialDistortion, 4000.0);
    EXPECT_FALSE(fresh.calibration);
}

TEST_F(SolverScene, FitAllPlacesBothStationsWithinAMillimetre) {
    solver.FitAll();
    EXPECT_TRUE(host.Messages().empty());
    for (int k = 0; k < 2; ++k) {
        const Manag& m = *managers[k];
        ASSERT_TRUE(m.solution.found) << k;
        EXPECT_LT(Distance3D(m.solution.camera, cameras[k].position), 1e-3) << k;
        // The plan identifies a station by the address of its photograph's shape list. The fitted
        // camera and its copy on the plan are checked apart, since a good fit could still fail to
        // reach the plan.
        TsNode* station = views.ownPlans[1]->FindCameraPoint(&m.list1);
        ASSERT_NE(station, nullptr) << k;
        EXPECT_LT(Distance3D(station->point3d, cameras[k].position), 1e-3) << k;
        EXPECT_GT(m.photoNumber, 0) << "numbered by the azimuth sort";
    }
    EXPECT_EQ(set.fittedSides, set.enteredSides);
    // One FitAll opens and closes a single progress run, however many photographs it fits.
    EXPECT_EQ(host.CallsOf(FakeHost::CallKind::ProgressBegin).size(), 1u);
    EXPECT_EQ(host.CallsOf(FakeHost::CallKind::ProgressEnd).size(), 1u);
}

TEST_F(SolverScene, MovedStereoMarkLandsOnItsOwnPlan) {
    solver.FitAll();
    const Point3 world(1.2, 0.8, 0.3);
    // Both pointers are borrowed: the photographs' lists own the marks, so a pointer is good only
    // while its mark stays in the list.
    auto [onA, onB] = MarkNode(7, world);
    // The plan node starts from a default point, so finding it at the world point later proves
    // that the recompute wrote it.
    MapNode* onPlan = views.ownPlans[1]->AddMapNode(7, 1, 2, onA, onB, Point3());
    views.ShowPlan(2);  // another plan on show: the node's own plan is still the one updated
    views.left = managers[0];
    views.right = managers[1];

    // The mark handed over is the one on the right photograph, yet both twins must end with the
    // same error and base.
    solver.RecomputeStereoNode(*onB, &managers[1]->list1);
    EXPECT_LT(Distance3D(onPlan->point3d, world), 1e-5);
    EXPECT_LT(std::fabs(onA->error), 1e-5);
    EXPECT_EQ(onA->error, onB->error);
    EXPECT_EQ(onA->base, onB->base);

    // Without a twin on the other shown photograph nothing is computed.
    auto [lone, gone] = MarkNode(8, world);
    managers[1]->DiscardShape(gone);
    // A value planted beforehand shows up any write: if the recompute touched the mark, -1.0 would
    // be gone.
    lone->error = -1.0;
    solver.RecomputeStereoNode(*lone, &managers[0]->list1);
    EXPECT_EQ(lone->error, -1.0);
}

TEST_F(SolverScene, MovedMonoMarkFollowsTheGround) {
    solver.FitAll();
    views.left = managers[0];
    views.right = managers[1];
    auto mark = std::make_unique<MapNodeMono>();
    // One ray alone gives no depth, so the point is taken where the ray meets the ground; the
    // expected point must therefore have z = 0.
    const Point3 world(0.9, 0.4, 0.0);
    const std::optional<PointD> at = ProjectPoint(cameras[0], world);
    mark->SetPosition(at->x, at->y);
    mark->SetNumberAndPage(1, managers[0]->photoNumber);
    // The raw pointer is taken before release() hands the mark to the list, because the unique_ptr
    // is empty afterwards.
    MapNodeMono* raw = mark.get();
    managers[0]->list1.Append(mark.release());
    MapNodeMono* onPlan = views.ownPlans[1]->AddMapNodeMono(managers[0]->photoNumber, raw, Point3());

    solver.RecomputeMonoNode(*raw, &managers[0]->list1);
    EXPECT_LT(Distance3D(onPlan->point3d, world), 1e-5);

    // A mark above the horizon gives no ground point: the plan node stays.
    raw->SetPosition(at->x, 9000);
    solver.RecomputeMonoNode(*raw, &managers[0]->list1);
    // The node still holds the point from the first recompute, so the same distance check now
    // proves that it was left alone.
    EXPECT_LT(Distance3D(onPlan->point3d, world), 1e-5);
}

TEST_F(SolverScene, RefusedCameraValuesAndSidesAreToldOnce) {
    struct Case {
        const char* what;
        std::function<void()> spoil;
        std::string message;
    };
    // Each row spoils one input and names the exact text expected for it. The lambdas capture by
    // reference and act on the fixture when called, not when the table is built.
    const Case cases[] = {
        {"focal length 0", [&] { solver.focus = 0.0; }, "Фокусное расстояние должно быть больше 0."},
        {"negative diagonal", [&] { solver.diag = -0.007; }, "Диагональ матрицы должна быть больше 0."},
        {"zero side", [&] { set.enteredSides.BC = 0.0; }, "Стороны мерного объекта должны быть больше 0."},
        {"one picture without size",
         [&] {
             // Only the second photograph gets a zero width; one bad picture is enough to have the
             // fit refused with a message.
             solver.hooks.pictureSize = [this](const Manag& m) {
                 return std::make_optional(std::make_pair(&m == managers[1] ? 0.0 : 4000.0, 3000.0));
             };
         },
         "Снимок не имеет размера."},
    };
    for (const Case& c : cases) {
        // All four inputs are put back before a row spoils its own, otherwise the damage of the
        // previous row would decide the message.
        solver.focus = cameras[0].focus;
        solver.diag = cameras[0].diag;
        set.enteredSides = {tri.ab, tri.bc, tri.ca};
        solver.hooks.pictureSize = [](const Manag&) { return std::make_optional(std::make_pair(4000.0, 3000.0)); };
        c.spoil();
        host.Clear();
        solver.FitAll();
        // Comparing the whole list, rather than searching it, also rules out a second copy of the
        // message for the second photograph.
        EXPECT_EQ(host.Messages(), std::vector<std::string>{c.message}) << c.what;
        views.redrawEnabled = false;
        host.Clear();
        solver.FitAll();
        EXPECT_TRUE(host.Messages().empty()) << c.what << ": quiet while redraw is off";
        views.redrawEnabled = true;
    }
    EXPECT_FALSE(managers[0]->solution.found && managers[1]->solution.found);
}

TEST_F(SolverScene, UnfittablePhotographStaysUnfittedWithItsMessage) {
    // Marks of a triangle that cannot be the measuring object: sides 3, 1, 1 close nowhere,
    // so the fit refuses them before any search and says why once.
    set.enteredSides = {3.0, 1.0, 1.0};
    solver.jitterCallLimit = 2;  // each jittered fit scans as long as a plain one
    for (bool calibrationMode : {true, false}) {
        SCOPED_TRACE(calibrationMode ? "calibration mode" : "circle search");
        // The mode is set in the views' shared data, not on the solver; FitAll carries it over, as
        // the check of solver.calibration shows.
        views.Data().bCalib = calibrationMode;
        host.Clear();
        // Copied before the fit, so that a search which shifted the vertices and failed to restore
        // them would be noticed.
        const PointD markedA = managers[0]->FindOrientir()->GetPoints()[0];
        solver.FitAll();
        EXPECT_EQ(solver.calibration, calibrationMode);
        for (Manag* m : managers) {
            EXPECT_FALSE(m->solution.found);
            EXPECT_EQ(views.ownPlans[1]->FindCameraPoint(&m->list1), nullptr);
        }
        EXPECT_EQ(host.Messages(), std::vector<std::string>{kNoTriangleSidesMessage});
        EXPECT_EQ(managers[0]->FindOrientir()->GetPoints()[0], markedA) << "vertices stay where they were marked";

        if (!calibrationMode) continue;
        views.redrawEnabled = false;
        host.Clear();
        solver.FitAll();
        EXPECT_TRUE(host.Messages().empty());
        // Redraw must be on again before the loop's second pass, which expects the message to be
        // told.
        views.redrawEnabled = true;
    }
}

TEST_F(SolverScene, TakenBackVertexSkipsThePhotograph) {
    solver.FitAll();
    ASSERT_TRUE(managers[0]->solution.found);
    auto* marked = dynamic_cast<Orientir*>(managers[0]->FindOrientir());
    ASSERT_TRUE(marked);
    // Taking back one point leaves two of the three vertices, too few for a fit. The earlier
    // solution must then be cleared too, not left standing from the first FitAll.
    OrientirTool(*marked).UndoPoint();
    solver.FitAll();
    EXPECT_FALSE(managers[0]->solution.found);
    EXPECT_EQ(managers[0]->solution.camera, Point3());
    EXPECT_TRUE(managers[1]->solution.found);

    // Without any picture nothing is fitted at all.
    solver.hooks.pictureSize = [](const Manag&) { return std::optional<std::pair<double, double>>(); };
    // The solution is emptied by hand, so a found flag after the next FitAll could come only from
    // a new fit.
    managers[1]->solution = OrientSolution();
    solver.FitAll();
    EXPECT_FALSE(managers[1]->solution.found);
    // FitAll has run three times without clearing the host, yet progress began twice: the run
    // without pictures ends before progress starts.
    EXPECT_TRUE(host.CallsOf(FakeHost::CallKind::ProgressBegin).size() == 2u);
}


// Photograph 0 seen from `position`: its vertices re-marked where the camera puts them.
template <class Scene>
void ViewFrom(Scene& scene, const Point3& position) {
    // Only the position changes; the camera keeps aiming at the triangle's centroid, as the scene
    // set it up.
    scene.cameras[0].position = position;
    const std::vector<PointD> marks = ProjectTriangle(scene.cameras[0], scene.tri);
    auto* orientir = dynamic_cast<Orientir*>(scene.managers[0]->FindOrientir());
    // Vertices are addressed by negative numbers: k = 0, 1, 2 gives -1, -2, -3 for A, B, C.
    for (int k = 0; k < 3; ++k) orientir->Vertex(-1 - k)->SetPosition(marks[static_cast<size_t>(k)].x, marks[static_cast<size_t>(k)].y);
}

std::vector<PointD> MarksOf(Manag& m) { return m.FindOrientir()->GetPoints(); }

size_t CountOf(const std::vector<std::string>& messages, const std::string& text) {
    return static_cast<size_t>(std::count(messages.begin(), messages.end(), text));
}

// Seen steeply from 10 m, the right triangle's rays admit placings whose stations lie
// metres apart: the rule takes one, and the user hears of the others once.
TEST(SolverSeveralPlacings, ToldOnceForThePhotographAsItStands) {
    SolvedSceneOf<> scene(RightAngledAtA());
    const double a = 67.0 * kPi / 180.0;
    // With 3.5 m sideways and 10 m up, the view runs about 19 degrees off the vertical, since
    // atan(3.5 / 10) is roughly 19.3 degrees.
    ViewFrom(scene, scene.tri.Centroid() + Point3(3.5 * std::cos(a), 3.5 * std::sin(a), 10.0));
    const std::vector<PointD> marked = MarksOf(*scene.managers[0]);
    scene.solver.FitAll();
    // Built after the fit because the text contains the photograph's number, and fitting is what
    // numbers the photographs.
    const std::string told = SeveralPlacingsMessage(scene.set.PhotoNumberOf(scene.managers[0]));
    EXPECT_EQ(CountOf(scene.host.Messages(), told), 1u) << testing::PrintToString(scene.host.Messages());
    EXPECT_EQ(told,
              "Мерный объект на снимке " + std::to_string(scene.set.PhotoNumberOf(scene.managers[0])) +
                  " допускает несколько положений камеры.\nВсе они перечислены в вертикальном случае.");
    ASSERT_TRUE(scene.managers[0]->solution.found);
    EXPECT_EQ(MarksOf(*scene.managers[0]), marked) << "a placing exists: no mark moves";

    scene.host.Clear();
    scene.solver.FitAll();
    EXPECT_TRUE(scene.host.Messages().empty()) << "a refit of the unchanged photograph is quiet";

    // A moved mark makes another photograph of it; while redraw is off nothing is told, and
    // the next fit with redraw on tells it.
    auto* orientir = dynamic_cast<Orientir*>(scene.managers[0]->FindOrientir());
    orientir->Vertex(-1)->SetPosition(marked[0].x + 0.3, marked[0].y);
    scene.views.redrawEnabled = false;
    scene.solver.FitAll();
    EXPECT_TRUE(scene.host.Messages().empty());
    scene.views.redrawEnabled = true;
    scene.solver.FitAll();
    EXPECT_EQ(CountOf(scene.host.Messages(), told), 1u);

    // The vertical case lists the placings itself.
    scene.host.Clear();
    // The exact first position is restored, so that the last fit of this test meets the same
    // photograph that was told about at the start.
    orientir->Vertex(-1)->SetPosition(marked[0].x, marked[0].y);
    scene.views.Data().bVert = true;
    scene.solver.FitAll();
    EXPECT_EQ(CountOf(scene.host.Messages(), told), 0u);
    // Switched off again, the photograph is the one told at first: nothing more.
    scene.views.Data().bVert = false;
    scene.solver.FitAll();
    EXPECT_TRUE(scene.host.Messages().empty()) << testing::PrintToString(scene.host.Messages());
}

TEST(SolverNotices, AVerticalSideIsToldByTheControllerWhileRedrawIsOn) {
    SolvedScene scene;
    auto* orientir = dynamic_cast<Orientir*>(scene.managers[0]->FindOrientir());
    const std::vector<PointD> marks = MarksOf(*scene.managers[0]);
    // B takes A's x and keeps its own y, which makes side AB exactly vertical in the picture.
    orientir->Vertex(-2)->SetPosition(marks[0].x, marks[1].y);  // B straight above or below A
    scene.solver.FitAll();
    // Counting this one text lets the altered triangle cause other messages without failing the
    // test.
    EXPECT_EQ(CountOf(scene.host.Messages(), kVerticalSideMessage), 1u);
    scene.host.Clear();
    scene.views.redrawEnabled = false;
    scene.solver.FitAll();
    EXPECT_TRUE(scene.host.Messages().empty());
}

}  // namespace
