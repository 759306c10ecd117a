// FakeFrame: a frame state for headless tests. It shows the managers a test gives it,
// answers the photo-set and plan questions from plain fields and records what the model
// asked of it. Install with FrameScope; the test owns both.
#pragma once

#include <map>
#include <set>
#include <string>
#include <optional>
#include <utility>
#include <vector>

#include "model/frame/FrameState.h"

class FakeFrame : public FrameState {
public:
    // What the test sets.
    Manag* left = nullptr;
    Manag* right = nullptr;
    Manag* plan = nullptr;                 // the manager the plan view shows
    std::optional<ViewSide> active;
    bool generalPlanShown = false;
    ShapeList* pointList = nullptr;        // the plan view's point list (default: plan's list 1)
    ShapeList* drawingList = nullptr;      // the plan view's drawing list (default: plan's list 2)
    std::map<int, Manag*> plans;           // plan of each measuring object
    std::map<const Manag*, int> photoNumbers;
    bool sightChecked = false;
    std::set<const Shape*> marksOnPlan;   // HasNodeOfPhoto answers true for these
    ManagList* photoSet = nullptr;         // the frame's photo set
    bool viewsHoldFit = false;             // PhotoViewsHoldFit answers it; HoldPhotoViewsFit sets it

    // What the model asked.
    std::vector<std::pair<int, int>> shownPairs;
    std::vector<int> shownNumbers;
    std::vector<Shape*> deletedPlanNodes;
    std::vector<Shape*> deletedPlanMonoNodes;
    std::vector<const Shape*> forgotten;
    int modifiedCount = 0;
    // The plan-node calls, as "update 3", "station 2" (photograph number), "mono 4",
    // "add 3 1 2" (number, photo a, photo b), "addmono 4 2" (number, photograph).
    std::vector<std::string> planCalls;
    int holdFitCalls = 0;
    int deltaDlgOpens = 0;      // OpenDeltaNodesDlgIfNone
    int deltaDlgRefreshes = 0;  // RefreshDeltaNodesDlg

    Manag* ViewManag(ViewSide view) override;
    std::optional<ViewSide> ActiveView() override { return active; }
    bool IsGeneralPlanShown() override { return generalPlanShown; }
    ShapeList* PlanPointList() override;
    ShapeList* PlanDrawingList() override;
    Manag* PlanOf(int orientNumber) override;
    // A plan node stands for a photograph node when it is bound to it.
    Shape* FindPlanNode(int orientNumber, const Shape* photoNode) override;
    void UpdateNodeOfPhoto(Manag* m, Shape* mark, Shape* twin, const Point3& p) override;
    void UpdateStationOfPhoto(Manag* m) override;
    void UpdateMonoNodeOfPhoto(Manag* m, Shape* mark, const Point3& p) override;
    bool HasNodeOfPhoto(Manag*, Shape* mark) override { return marksOnPlan.count(mark) > 0; }
    void AddNodeOfPhoto(Manag* m, int number, int photoA, int photoB, Shape* mark, Shape* twin,
                        const Point3& p) override;
    void AddMonoNodeOfPhoto(Manag* m, int photoNumber, Shape* mark, const Point3& p) override;
    void DeletePlanNode(Shape* photoNode) override { deletedPlanNodes.push_back(photoNode); }
    void DeletePlanNodeMono(Shape* photoNode) override { deletedPlanMonoNodes.push_back(photoNode); }
    int PhotoNumberOf(const Manag* m) override;
    Manag* FindManagByShapeList(const ShapeList* list1) override;
    ViewSide ShowPhotoNumber(int photo) override;
    void ShowPhotoPair(int a, int b) override { shownPairs.emplace_back(a, b); }
    ManagList* PhotoSet() override { return photoSet; }
    bool SightChecked() override { return sightChecked; }
    void MarkModified() override { ++modifiedCount; }
    bool PhotoViewsHoldFit() override { return viewsHoldFit; }
    void HoldPhotoViewsFit() override {
        viewsHoldFit = true;
        ++holdFitCalls;
    }
    void OpenDeltaNodesDlgIfNone() override { ++deltaDlgOpens; }
    void RefreshDeltaNodesDlg() override { ++deltaDlgRefreshes; }
    void ShapesDeleted(const std::vector<const Shape*>& shapes) override;
    // Recorded as well; a test that runs out of memory here ends the program.
    void ShapeDeleted(const Shape* shape) noexcept override { forgotten.push_back(shape); }
};

// Installs a frame state for one scope and restores the default after it.
class FrameScope {
public:
    explicit FrameScope(FrameState& frame) { SetFrame(&frame); }
    ~FrameScope() { SetFrame(nullptr); }
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;
};
