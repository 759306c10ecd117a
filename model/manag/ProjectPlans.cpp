#include "model/manag/ProjectPlans.h"

#include "model/manag/ManagList.h"
#include "model/manag/ManagPlan.h"
#include "model/manag/ManagPlanSum.h"
#include "model/nodes/MapNode.h"
#include "model/settings/CommonData.h"
#include "model/frame/FrameState.h"

ProjectPlans::ProjectPlans() {
    plans_[0] = std::make_unique<ManagPlanSum>();
    for (int i = 1; i < kPlanCount; ++i) plans_[i] = std::make_unique<ManagPlan>(i);
}

ProjectPlans::~ProjectPlans() {
    // Plan nodes point at photograph nodes and at each other: each plan lets go of its
    // shapes before any is deleted.
    for (auto& plan : plans_) plan->ClearAll();
}

ManagPlan* ProjectPlans::Plan(int index) const {
    if (index < 0 || index >= kPlanCount) return nullptr;
    return plans_[index].get();
}

ManagPlanSum& ProjectPlans::General() const { return static_cast<ManagPlanSum&>(*plans_[0]); }

std::array<ManagPlan*, ProjectPlans::kPlanCount> ProjectPlans::All() const {
    std::array<ManagPlan*, kPlanCount> all{};
    for (int i = 0; i < kPlanCount; ++i) all[i] = plans_[i].get();
    return all;
}

void ProjectPlans::EnsurePlanTriangles() {
    if (!photos_) return;
    const CommonData& data = Frame().Data();
    for (int i = 1; i < kPlanCount; ++i)
        plans_[i]->EnsureOrientir(*photos_, photos_->enteredSides, data.zAngRot, data.xAngRot, data.yAngRot);
}

// --- photograph events ---

ManagPlan* ProjectPlans::PlanOfPhoto(const Manag& m) const {
    // A photograph's measuring object is 1..6 by construction; anything else has no plan.
    if (m.orientNumber < 1 || m.orientNumber >= kPlanCount) return nullptr;
    return plans_[m.orientNumber].get();
}

void ProjectPlans::UpdateStationOfPhoto(Manag& m) {
    if (ManagPlan* plan = PlanOfPhoto(m))
        plan->UpdateCameraPoints(m, m.solution.camera, Frame().PhotoNumberOf(&m), Frame().StereoPlacement());
}

void ProjectPlans::UpdateNodeOfPhoto(Manag& m, MapNode* mark, MapNode* twin, const Point3& p) {
    if (ManagPlan* plan = PlanOfPhoto(m)) plan->UpdateMapNode(mark, twin, p);
}

void ProjectPlans::UpdateMonoNodeOfPhoto(Manag& m, MapNodeMono* mark, const Point3& p) {
    if (ManagPlan* plan = PlanOfPhoto(m)) plan->UpdateMapNodeMono(mark, p);
}

void ProjectPlans::AddNodeOfPhoto(Manag& m, int number, int photoA, int photoB, MapNode* mark, MapNode* twin,
                                  const Point3& p) {
    ManagPlan* plan = PlanOfPhoto(m);
    if (!plan) return;
    plan->AddMapNode(number, photoA, photoB, mark, twin, p);
    RebuildGeneralCopy(*plan);
}

void ProjectPlans::AddMonoNodeOfPhoto(Manag& m, int photoNumber, MapNodeMono* mark, const Point3& p) {
    ManagPlan* plan = PlanOfPhoto(m);
    if (!plan) return;
    plan->AddMapNodeMono(photoNumber, mark, p);
    RebuildGeneralCopy(*plan);
}

bool ProjectPlans::HasNodeOfPhoto(Manag& m, const MapNode* mark) const {
    const ManagPlan* plan = PlanOfPhoto(m);
    return plan && plan->HasNodeOf(mark);
}

Shape* ProjectPlans::FindPlanNode(int orientNumber, const Shape* photoNode) const {
    const ManagPlan* plan = Plan(orientNumber);
    auto* node = dynamic_cast<MapNode*>(const_cast<Shape*>(photoNode));
    if (!plan || !node) return nullptr;
    return plan->FindPlanNode(node);
}

void ProjectPlans::DeletePlanNode(const Shape* photoNode) {
    const auto* node = dynamic_cast<const MapNode*>(photoNode);
    if (!node) return;
    for (int i = 1; i < kPlanCount; ++i) {
        if (!plans_[i]->HasNodeOf(node)) continue;
        plans_[i]->DeleteMapNode(node);
        RebuildGeneralCopy(*plans_[i]);
        return;
    }
}

void ProjectPlans::DeletePlanNodeMono(const Shape* photoNode) {
    auto* node = dynamic_cast<MapNodeMono*>(const_cast<Shape*>(photoNode));
    if (!node) return;
    for (int i = 1; i < kPlanCount; ++i) {
        if (!plans_[i]->FindPlanNode(node)) continue;
        plans_[i]->DeleteMapNodeMono(node);
        RebuildGeneralCopy(*plans_[i]);
        return;
    }
}

void ProjectPlans::RebuildGeneralCopy(ManagPlan& plan) {
    // The general plan shows a copy of the plan: a node added to or taken from the plan
    // reaches it only by a fresh copy, placed where the old one stood. The placement
    // ends the tool mode, which the node tool keeps.
    FrameState& frame = Frame();
    const ToolCode mode = frame.ToolMode;
    const SubPlan* sub = General().FindSubPlan(&plan);
    if (!sub || !sub->copy->placed) return;
    General().RebuildSubPlan(plan);
    frame.SwitchToolMode(mode);
}

// --- the general plan ---

void ProjectPlans::AddSubPlanToGeneral(PointD point, int index) {
    if (index >= 1 && index < kPlanCount) General().AddSubPlan(*plans_[index], point);
}

void ProjectPlans::ClearAll() {
    General().ClearSubPlans();
    for (int i = 1; i < kPlanCount; ++i) plans_[i]->ClearAll();
    // The general plan's own drawing belongs to the project as well.
    plans_[0]->ClearAll();
}
