// ProjectPlans: the plan document of a project: the general plan 0 and the plans of the
// measuring objects 1..6, owned here, and what the photographs ask of them. The main
// frame owns it beside the photo set and the settings; the plan view shows one of its
// plans and routes its input there; the project's save and open read and write the plans
// through All().
#pragma once

#include <array>
#include <memory>

#include "geometry/Point3.h"
#include "geometry/PointD.h"

class Manag;
class ManagList;
class ManagPlan;
class ManagPlanSum;
class MapNode;
class MapNodeMono;
class Shape;

class ProjectPlans {
public:
    static constexpr int kPlanCount = 7;  // the general plan 0 and plans 1..6

    ProjectPlans();
    ~ProjectPlans();
    // Plan nodes point at the photographs' nodes and at each other: one owner only.
    ProjectPlans(const ProjectPlans&) = delete;
    ProjectPlans& operator=(const ProjectPlans&) = delete;

    ManagPlan* Plan(int index) const;  // 0..6, else nullptr
    ManagPlanSum& General() const;
    // Every plan in plan order, the general plan first.
    std::array<ManagPlan*, kPlanCount> All() const;

    // The photo set the plans mirror (not owned); EnsurePlanTriangles and the stations read it.
    void AttachPhotoSet(ManagList* photos) { photos_ = photos; }
    // Every plan of a measuring object gets the triangle of its orientation line.
    void EnsurePlanTriangles();

    // --- photograph events, each on the plan of the photograph's own measuring object ---
    void UpdateStationOfPhoto(Manag& m);
    void UpdateNodeOfPhoto(Manag& m, MapNode* mark, MapNode* twin, const Point3& p);
    void UpdateMonoNodeOfPhoto(Manag& m, MapNodeMono* mark, const Point3& p);
    // Adds the plan node of a pair to plans[orientNumber of m]; while the general plan
    // shows a placed copy of that plan, the copy is rebuilt so the node appears there too.
    void AddNodeOfPhoto(Manag& m, int number, int photoA, int photoB, MapNode* mark, MapNode* twin, const Point3& p);
    void AddMonoNodeOfPhoto(Manag& m, int photoNumber, MapNodeMono* mark, const Point3& p);
    bool HasNodeOfPhoto(Manag& m, const MapNode* mark) const;
    // The plan node that stands for a photograph node on plan `orientNumber`, or null.
    Shape* FindPlanNode(int orientNumber, const Shape* photoNode) const;
    // Removes the plan counterpart of a photograph node from whichever of plans 1..6
    // holds it (the plan of the node's measuring object, not the plan on show).
    void DeletePlanNode(const Shape* photoNode);
    void DeletePlanNodeMono(const Shape* photoNode);

    // A copy of plan `index` (1..6), picked at `point`, starts to follow the cursor on the
    // general plan.
    void AddSubPlanToGeneral(PointD point, int index);
    // Empties every plan: the copies on the general plan, the plans' drawings and nodes,
    // the general plan's own drawing.
    void ClearAll();

private:
    void RebuildGeneralCopy(ManagPlan& plan);
    ManagPlan* PlanOfPhoto(const Manag& m) const;

    std::array<std::unique_ptr<ManagPlan>, kPlanCount> plans_;
    ManagList* photos_ = nullptr;
};
