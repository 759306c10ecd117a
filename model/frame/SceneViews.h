// SceneViews: what the model asks the two photograph views and the plan view to do
// (show and fit a manager, activate, height labels, the step buttons). The main frame
// implements it; tests install a fake. Not owned by the model.
#pragma once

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
