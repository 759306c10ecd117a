// SolvedScene: a photo set of two photographs of a synthetic measuring triangle with plans,
// fake views and an orientation controller without distortion, the marks placed where the
// camera model puts them, for the tests that fit and refit the whole scene.
#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "SyntheticScene.h"
#include "common/FakeHost.h"
#include "common/PlanScene.h"
#include "photogrammetry/OrientSolver.h"

// The plan view's part of the frame: stations and plan nodes go to the plan of the
// photograph's measuring object. A test may hand it a camera database.
class PlanRoutingViews : public PlanSceneViews {
public:
    void UpdateStationOfPhoto(Manag* m) override {
        PlanSceneViews::UpdateStationOfPhoto(m);
        ownPlans[m->orientNumber]->UpdateCameraPoints(*m, m->solution.camera, m->photoNumber, StereoPlacement());
    }
    void UpdateNodeOfPhoto(Manag* m, Shape* mark, Shape* twin, const Point3& p) override {
        PlanSceneViews::UpdateNodeOfPhoto(m, mark, twin, p);
        ownPlans[m->orientNumber]->UpdateMapNode(dynamic_cast<MapNode*>(mark), dynamic_cast<MapNode*>(twin), p);
    }
    void UpdateMonoNodeOfPhoto(Manag* m, Shape* mark, const Point3& p) override {
        PlanSceneViews::UpdateMonoNodeOfPhoto(m, mark, p);
        ownPlans[m->orientNumber]->UpdateMapNodeMono(dynamic_cast<MapNodeMono*>(mark), p);
    }
    const CameraBase* CameraDatabase() override { return cameraBase; }
    const CameraBase* cameraBase = nullptr;
};

// The controller type is a parameter so that tests can count its recomputes.
template <class Solver = OrientSolver>
class SolvedSceneOf {
public:
    explicit SolvedSceneOf(SceneTriangle triangle = Scalene()) : tri(std::move(triangle)) {
        cameras[0].position = Point3(-1.3, -4.1, 1.6);
        cameras[1].position = Point3(4.2, -3.6, 1.5);
        int k = 0;
        for (auto& m : set.photos) {
            cameras[k].target = tri.Centroid();
            MarkTriangle(*m, ProjectTriangle(cameras[k], tri));
            managers[k++] = m.get();
        }
        set.enteredSides = {tri.ab, tri.bc, tri.ca};
        set.AttachViews(&views);
        views.left = set.LeftManag();
        views.right = set.RightManag();
        solver.AttachPhotoSet(&set);
        solver.AttachViews(&views);
        solver.radialDistortion = 0.0;
        solver.diag = cameras[0].diag;
        solver.focus = cameras[0].focus;
        solver.hooks.pictureSize = [](const Manag&) { return std::make_optional(std::make_pair(4000.0, 3000.0)); };
    }

    static Orientir* MarkTriangle(Manag& m, const std::vector<PointD>& marks) {
        auto o = std::make_unique<Orientir>();
        static const char* const names[3] = {"A", "B", "C"};
        for (int k = 0; k < 3; ++k) o->AddVertex(std::make_unique<MapNodeOrient>(names[k], marks[k]));
        Orientir* raw = o.get();
        m.list1.Append(o.release());
        return raw;
    }

    // Marks the world point on both photographs as stereo node n.
    std::pair<MapNode*, MapNode*> MarkNode(int n, const Point3& world) {
        std::pair<MapNode*, MapNode*> marks;
        for (int k = 0; k < 2; ++k) {
            Manag& own = *managers[k];
            Manag& pair = *managers[1 - k];
            auto node = std::make_unique<MapNode>();
            node->SetNumberInPhoto(n, &pair.list1, own.photoNumber);
            const std::optional<PointD> at = ProjectPoint(cameras[k], world);
            node->SetPosition(at->x, at->y);
            (k == 0 ? marks.first : marks.second) = node.get();
            own.list1.Append(node.release());
        }
        return marks;
    }

    // Eight stereo nodes 1..8 off the triangle's plane, with their plan nodes: a wrong
    // orientation or focal length leaves their rays apart.
    void MarkOffPlaneNodes() {
        const Point3 points[] = {{0.4, 0.3, 0.5},  {1.8, 0.2, 1.1}, {2.6, 1.4, 0.2}, {0.9, 1.9, 0.8},
                                 {1.5, 1.0, -0.3}, {3.1, 0.6, 0.9}, {0.2, 1.2, 1.4}, {2.2, 2.1, 0.6}};
        int n = 1;
        for (const Point3& p : points) {
            auto [onA, onB] = MarkNode(n, p);
            views.ownPlans[1]->AddMapNode(n++, 1, 2, onA, onB, Point3());
        }
    }

    FakeHost host;
    PlanRoutingViews views;
    ManagList set;
    Solver solver;
    const SceneTriangle tri;
    SceneCamera cameras[2];
    Manag* managers[2] = {};
};
using SolvedScene = SolvedSceneOf<>;
