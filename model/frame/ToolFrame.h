// ToolFrame: what the modeless tool dialogs ask of the main frame beyond its FrameState:
// their registration and lookup by name, the side-panel buttons, the photograph tools they
// start and the whole-window layout. The main frame implements it; it is not owned here.
#pragma once

#include <functional>
#include <memory>

#include "geometry/PointD.h"

class FrameState;
class QWidget;
class Shape;

// The modeless tool dialogs, in the order in which CloseAllTools closes them.
enum class ToolDlg {
    MapNodeDlg, MapNodeMonoDlg, OrientDlg, BmpPathDlg, CalibDlg, FragSetDlg, PropDlg, TextDlg, NewFocusDlg,
    FragSheetDlg, MyPrintDlg, VoronkaDlg, ParallDlg, SplineDlg, MultiSetDlg, RotAxisDlg, CarSetDlg, DeltaNodesDlg,
};
constexpr int kToolDlgCount = 18;

// How a tool dialog is made and what runs before it is deleted.
struct ToolDialogKind {
    std::function<QWidget*(QWidget* frame)> create;  // parented to the frame; nullptr: not made
    std::function<void(QWidget& dialog)> closingStep; // may be empty
};

class ToolFrame {
public:
    virtual ~ToolFrame() = default;

    // The frame's state as the model sees it (the same object as Frame()).
    virtual FrameState& State() = 0;

    virtual void RegisterToolDialog(ToolDlg dlg, ToolDialogKind kind) = 0;
    // The open dialog, or null.
    virtual QWidget* ToolDialog(ToolDlg dlg) const = 0;

    virtual void EnableSidePanelButtons(bool leftFirst, bool leftSecond, bool rightFirst, bool rightSecond) = 0;
    // The photograph step buttons as the photo set's state allows them.
    virtual void UpdatePhotoNavButtons() = 0;
    virtual void StartOrientirToolOnLeft() = 0;
    virtual void StartOrientirToolOnRight() = 0;
    virtual void StartOrientLineToolOnLeft() = 0;
    virtual void StartOrientLineToolOnRight() = 0;
    // All three views shown, in the default layout.
    virtual void OnViewAll() = 0;

    // The plan view: a fragment or vehicle handed over to be placed by clicks (tool mode
    // 10), and the dropping of the shape being placed. A frame without a plan drops the
    // shape and ignores the cancel.
    virtual void FocusForFragment(std::unique_ptr<Shape> shape) = 0;
    virtual void CancelNewShape() {}
    // The frame's command "Создание фрагмента".
    virtual void OnCreateFragment() {}

    // The line-construction window: the plan tool of a construction kind (1..8) replaces
    // the running one; a typed point goes to the line under construction; a colour to the
    // line, rectangle or curve under construction. A frame without a plan ignores them.
    virtual void SwitchLineTool(int /*kind*/) {}
    virtual void AddTypedLinePoint(PointD /*p*/) {}
    virtual void SetNewShapeColor(int /*r*/, int /*g*/, int /*b*/) {}
};

// The main frame as the tool dialogs see it, or null while there is none.
ToolFrame* MainToolFrame();
void SetMainToolFrame(ToolFrame* frame);
