// ProjectScene: what opening, saving and merging a project work on: the frame's project,
// photo set, plans, orientation controller and the view steps. Not owned; the frame owns it all.
#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include "model/PlanXml.h"

class CameraBase;
class CommonData;
class Manag;
class ManagList;
class OrientSolver;
class SceneViews;
struct MultiObjectRecord;

// The steps of an open or merge that the views do; an empty hook is skipped.
struct ProjectViewHooks {
    // Shows the two of these photographs (in set order) that carry stitching lines and
    // joins the plans again.
    std::function<void(const std::vector<Manag*>& photos)> showStitchedPair;
    // Fits both photographs and the plan into their views and redraws the three views.
    std::function<void()> fitViews;
    // Places the plan of a record's measuring object on the general plan again.
    std::function<void(const MultiObjectRecord& record)> placeOnGeneralPlan;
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
    PlanSet plans{};
    OrientSolver* solver = nullptr;
    SceneViews* views = nullptr;
    const CameraBase* cameraBase = nullptr;  // null: the camera is not looked up
    std::filesystem::path dataFolder;        // holds the fallback calibration file
    ProjectViewHooks viewHooks;
};

