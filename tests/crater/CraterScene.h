// CraterScene: a plan with five stereo nodes round a crater (rim at distance 4 from the
// origin, bottom 5.2 below the rim's centre), a view onto it, a recording host and a
// recording crater wizard, for the crater shape and report tests.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/FakeHost.h"
#include "common/PlanScene.h"
#include "crater/CraterWizard.h"
#include "crater/Voronka.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ViewPort.h"
#include "model/tools/create/NewShape.h"
#include "model/tools/edit/EditVoronka.h"

// Records what the crater asks of the wizard.
class RecordingWizard : public CraterWizard {
public:
    RecordingWizard() { SetOpenCraterWizard(this); }
    ~RecordingWizard() override { SetOpenCraterWizard(nullptr); }
    RecordingWizard(const RecordingWizard&) = delete;
    RecordingWizard& operator=(const RecordingWizard&) = delete;

    void SetPrompt(const std::string& text) override { prompts.push_back(text); }
    void ResetPrompt() override { prompts.push_back("<reset>"); }
    void LoadCrater(const std::array<Point3, 5>& points, Voronka& c) override {
        loaded.push_back(&c);
        loadedNumbers.push_back(c.number);
        lastPoints = points;
    }
    void CraterDeleted(const Voronka* c) override {
        if (!loaded.empty() && loaded.back() == c) loaded.back() = nullptr;
    }

    std::vector<std::string> prompts;
    std::vector<Voronka*> loaded;
    std::vector<int> loadedNumbers;
    std::array<Point3, 5> lastPoints{};
};

// The craters of a list, in list order.
inline std::vector<Voronka*> CratersOf(const ShapeList& list) {
    std::vector<Voronka*> out;
    for (Shape* s : list)
        if (auto* v = dynamic_cast<Voronka*>(s)) out.push_back(v);
    return out;
}

struct CraterScene {
    CraterScene() {
        photoA.photoNumber = 1;
        photoB.photoNumber = 2;
        for (int i = 0; i < 5; ++i) {
            pairs[i] = AddPair(photoA, photoB, i + 1, plan(), kPoints[i]);
            nodes[i] = pairs[i].onPlan;
        }
        vp.CreateMatrix();
        vp.SetMatrix(Matrix(50, 0, 0, 50, 400, 300));
    }

    ManagPlan& plan() { return *views.ownPlans[1]; }

    void MoveTo(PointD world) {
        vp.mouseWorld = world;
        vp.mouseDraw = PointD(world.x, -world.y);
        const QPointF c = vp.GetMatrix().Map(QPointF(world.x, -world.y));
        vp.mouseClient = PointD(c.x(), c.y());
    }
    // A click of the plan's current tool at `world`, which the construction's end follows
    // as the plan view's click does.
    void Click(PointD world) {
        MoveTo(world);
        plan().CurrentTool()->OnClick(&vp);
        if (plan().CurrentTool() == plan().NewShapeTool()) plan().NewShapeTool()->EndIfComplete();
    }
    void ClickNode(int i) { Click(PointD(kPoints[i].x, kPoints[i].y)); }
    // The five clicks of a new crater on nodes `order`; the crater appended last.
    Voronka* MakeCrater(std::array<int, 5> order = {0, 1, 2, 3, 4}) {
        plan().StartNewShape(ToolCrater);
        for (int i : order) ClickNode(i);
        return dynamic_cast<Voronka*>(plan().LastShape());
    }

    static constexpr std::array<Point3, 5> kPoints{Point3{4, 0, 0}, Point3{0, 4, 0}, Point3{-4, 0, 0},
                                                   Point3{0, -4, 0}, Point3{1.2, 1.6, -4.8}};
    PlanSceneViews views;
    FakeHost host;
    Manag photoA, photoB;
    std::array<NodePair, 5> pairs{};
    std::array<MapNode*, 5> nodes{};
    ViewPort vp;
};
