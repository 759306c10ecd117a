// LineToolPanel: what the plan's line construction tools (parallel, perpendicular,
// stretch, fillet) ask of the open line-construction window: the live distance and radius
// read-outs and the controls they enable while a tool runs. The window registers itself
// while it is open; with none registered the tools do nothing to it. Also the one fillet
// tool that the window's typed radius addresses.
#pragma once

// The window's controls the tools switch on and off.
enum class LinePanelControl {
    DistanceEdit,        // the parallel's distance field
    DistanceOk,          // its "OK" button
    RadiusEdit,          // the fillet's "Радиус" field
    RadiusOk,            // its "OK" button
    ParallelRadio,       // "Параллельная линия или кривая"
    PerpendicularRadio,  // "Перпендикулярная линия"
    StretchRadio,        // "Растянуть линию"
};

class LineToolPanel {
public:
    virtual ~LineToolPanel() = default;
    // The distance field shows v to 3 decimals (and the window keeps that rounded value).
    virtual void ShowDistance(double v) = 0;
    // The radius field shows r to 3 decimals (and the window keeps that rounded value).
    virtual void ShowRadius(double r) = 0;
    virtual void EnableControl(LinePanelControl control, bool on) = 0;
};

// The open line-construction window, or null.
LineToolPanel* OpenLineToolPanel();
// The window registers itself on opening and clears the registration (with null) when it
// goes; a stale clear by another panel is ignored.
void SetOpenLineToolPanel(LineToolPanel* panel);
void ClearOpenLineToolPanel(const LineToolPanel* panel);

// The fillet tool's typed-radius step, as the window's radius "OK" reaches it.
class TypedRadiusTarget {
public:
    virtual ~TypedRadiusTarget() = default;
    // Runs after the window has stored the typed radius in the frame's fillet setting.
    virtual void ApplyTypedRadius() = 0;
};

// The registered fillet tool, or null. A fillet tool registers itself when made and clears
// its registration when destroyed (only its own).
TypedRadiusTarget* RegisteredFilletTool();
void RegisterFilletTool(TypedRadiusTarget* tool);
void UnregisterFilletTool(const TypedRadiusTarget* tool);
