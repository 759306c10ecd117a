// ProjectScene: what opening, saving and merging a project work on: the frame's project,
// photo set, plans, orientation controller and the view steps. Not owned; the frame owns it all.
#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include "project/PlanXml.h"

class CameraBase;
class CommonData;
class Manag;
class ManagList;
class OrientSolver;
class SceneViews;

// The steps of an open or merge that the views do; an empty hook is skipped.
struct ProjectViewHooks {
    // Fits both photographs and the plan into their views and redraws the three views.
    std::function<void()> fitViews;
    // Puts plan n (0 the general plan) on show.
    std::function<void(int n)> selectPlan;
};

// What an open, a save or a merge works on: the frame's project, photo set, plans and
// orientation controller (not owned). The controller and the views may be null (nothing
// is fitted, nothing shown).
struct ProjectScene {
    ProjectScene(CommonData& data_, ManagList& photos_) : data(data_), photos(photos_) {}

    CommonData& data;
    ManagList& photos;
    PlanSet plans{};  // plans[0] is the general plan (a ManagPlanSum) when there is one
    OrientSolver* solver = nullptr;
    SceneViews* views = nullptr;
    const CameraBase* cameraBase = nullptr;  // null: the camera is not looked up
    std::filesystem::path dataFolder;        // holds the fallback calibration file
    ProjectViewHooks viewHooks;
    int decodeThreads = 0;  // pictures decoded at once: 0 one per core, 1 serially on this thread
};

