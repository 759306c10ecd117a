// SceneViews: what the model asks the two photograph views and the plan view to do
// (show and fit a manager, activate, height labels, the step buttons). The main frame
// implements it; tests install a fake. Not owned by the model.
#pragma once

#include <functional>

class CommonData;
class Manag;

enum class ViewSide { Left, Right, Plan };

class SceneViews {
public:
    virtual ~SceneViews() = default;

    // Makes a photograph view show the manager and fit it.
    virtual void ShowManag(ViewSide side, Manag* manag) = 0;
    // Makes a view the frame's active view.
    virtual void Activate(ViewSide side) = 0;
    // Switches the height labels of a view's nodes.
    virtual void ShowNodeHeights(ViewSide side, bool on) = 0;
    // Enables or disables the four photograph step buttons of the side panels.
    virtual void EnableStepButtons(bool enabled) = 0;
    // Tells the open measuring-object dialog that a shown photograph changed.
    virtual void PhotoChanged() = 0;
};

// Hands the height display to the views as the settings ask for it, only while b3dcoord is
// set and iRadio3d names one of them: `show` is called for the left, the right and the plan
// view in that order, on for the one named and off for the other two.
void ApplyViewMode(const CommonData& data, const std::function<void(ViewSide, bool)>& show);
void ApplyViewMode(const CommonData& data, SceneViews& views);
