// SceneViews: what the model asks of the two photograph views and the plan view
// (which manager each shows, fitting, activation, height labels, the plans they own).
// The main frame implements it; tests install a fake. Not owned by the model.
#pragma once

class Manag;
class ManagPlan;

enum class ViewSide { Left, Right, Plan };

class SceneViews {
public:
    virtual ~SceneViews() = default;

    // The manager a photograph view shows (Left or Right); null when it shows none.
    virtual Manag* ShownManag(ViewSide side) = 0;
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
    // Plan 0 (the general plan) .. 6; null when the plan view does not exist yet.
    virtual ManagPlan* Plan(int number) = 0;
    // The plan the plan view shows; null when none.
    virtual ManagPlan* CurrentPlan() = 0;
};
