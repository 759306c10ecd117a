// FrameState: the main frame's state as the scene model sees it (tool mode, selection,
// flags, the shown views, the photo set and settings it asks about). The frame installs its
// own; tests install a fake. The model never reaches the frame any other way than through
// this folder (the other seams here: the text dialog, the measuring-object dialog, the
// crater report output).
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "geometry/StereoMono.h"
#include "model/frame/HighlightList.h"
#include "model/frame/ManagSeam.h"
#include "model/frame/ProgressWindow.h"
#include "model/frame/SceneViews.h"
#include "model/frame/ToolCode.h"
#include "model/settings/CommonData.h"

class CameraBase;
class Manag;
class ManagList;
class MapNode;
class Shape;
class ShapeList;

// The frame's current tool mode: read as a ToolCode anywhere, changed only through the
// frame's tool switch (FrameState::SwitchToolMode).
class ToolModeField {
public:
    constexpr operator ToolCode() const { return code_; }

private:
    friend class FrameState;
    ToolCode code_ = ToolNone;
};

class FrameState {
public:
    virtual ~FrameState() = default;

    // The frame's tool switch, the one place the tool mode changes.
    void SwitchToolMode(ToolCode mode) { ToolMode.code_ = mode; }

    // --- State the frame keeps and the model reads and writes. ---
    ToolModeField ToolMode;       // current tool (SwitchToolMode changes it)
    bool bDragFree = true;        // no shape is being dragged
    bool bMultiSelect = false;    // Ctrl held
    bool markAwaitsTwin = false;  // a stereo mark is placed on one photograph, its twin not yet
    bool redrawEnabled = true;    // while clear, no view is redrawn
    NodeKey selectedNode;         // all -2 when nothing is selected
    HighlightList highlightList;
    int lineDashStyle = 0;        // current line style of lines
    int splineDashStyle = 0;      // current line style of curves
    // The photographs of a project being merged, while the merge reads them: they are not
    // in the frame's photo set yet, but their marks pair among themselves. Not owned.
    const ManagList* mergingPhotos = nullptr;

    // --- Views. A frame without views answers null and false. ---
    virtual Manag* ViewManag(ViewSide view);          // the manager a view shows
    // The same seen through its seam, for the shapes, nodes and tools below the managers.
    ManagSeam* ViewSeam(ViewSide view) { return SeamOf(ViewManag(view)); }
    // The frame's active view, when it is one of the three.
    virtual std::optional<ViewSide> ActiveView() { return std::nullopt; }
    virtual bool IsGeneralPlanShown() { return false; }
    // Switches the 3-D coordinate labels of a view's nodes; a frame without views ignores it.
    virtual void ShowNodeHeights(ViewSide, bool) {}
    // The coordinate labels as the settings ask for them (ApplyViewMode), after
    // anything that relabelled or moved the nodes.
    void RenewNodeHeights();
    // The plan view's point list (gathered for the general plan, else list 1 of the shown plan).
    virtual ShapeList* PlanPointList();
    // The plan view's drawing list (gathered for the general plan, else list 2 of the shown plan).
    virtual ShapeList* PlanDrawingList();
    // The plan of measuring object 1..6.
    virtual Manag* PlanOf(int orientNumber);
    // The plan node of plan `orientNumber` that stands for a photograph node, or null.
    virtual Shape* FindPlanNode(int orientNumber, const Shape* photoNode);
    // The plan nodes of the photographs' marks, on the plan of the manager's measuring
    // object: update an intersected pair, a station, a mono point; ask whether a mark has
    // its plan node; create the plan node of a pair or a mono point.
    virtual void UpdateNodeOfPhoto(Manag* m, Shape* mark, Shape* twin, const Point3& p);
    virtual void UpdateStationOfPhoto(Manag* m);
    virtual void UpdateMonoNodeOfPhoto(Manag* m, Shape* mark, const Point3& p);
    virtual bool HasNodeOfPhoto(Manag* m, Shape* mark);
    virtual void AddNodeOfPhoto(Manag* m, int number, int photoA, int photoB, Shape* mark, Shape* twin,
                                const Point3& p);
    virtual void AddMonoNodeOfPhoto(Manag* m, int photoNumber, Shape* mark, const Point3& p);
    // Puts mono mark `number` of photograph m on the plan of its measuring object, as the
    // photo set's UpdateMonoNodeOnPlan does; a frame without a photo set does nothing.
    virtual void UpdateMonoNodeOnPlan(int /*number*/, Manag* /*m*/) {}
    // What the plan adds to an intersected point: its turn and the joins of further
    // measuring objects. The default turns by the settings' zAngRot and joins nothing.
    virtual PlanPlacement StereoPlacement();
    // Remove the plan counterpart of a deleted stereo (mono) photograph node: it lives on
    // the plan of its photograph's measuring object, whichever plan is on show.
    virtual void DeletePlanNode(Shape* photoNode);
    virtual void DeletePlanNodeMono(Shape* photoNode);

    // Asks for a repaint of one view or all, only while redrawing is enabled.
    void RedrawView(ViewSide view);
    void RedrawAllViews();

    // --- The photo set. ---
    // The frame's photo set; a frame without one answers null.
    virtual ManagList* PhotoSet() { return nullptr; }
    // Position of a manager among the photographs with a measuring object; -1 when none.
    virtual int PhotoNumberOf(const Manag* m);
    virtual Manag* FindManagByShapeList(const ShapeList* list1);
    // Brings photograph `photo` into a photo view and returns that view.
    virtual ViewSide ShowPhotoNumber(int photo);
    virtual void ShowPhotoPair(int photoA, int photoB);

    // --- Tool dialogs and settings the model asks about. ---
    // The check box "Показать прицел" of the open node dialog of the current mode.
    virtual bool SightChecked() { return false; }
    // The project's settings; a frame without a project keeps a default set.
    virtual CommonData& Data() { return data_; }
    // The program's camera database; null while the frame holds none.
    virtual const CameraBase* CameraDatabase() { return nullptr; }

    // --- The edit dialogs of the parameter change tool, run modally by the frame: a node's
    //     description and show flags, another shape's colour, layer and line style. True
    //     when the user confirmed; a frame without dialogs opens nothing and answers false. ---
    virtual bool EditNodeInfo(MapNode&) { return false; }
    virtual bool EditShapeParams(Shape&) { return false; }

    // Closes every open tool dialog and returns the tool mode to 0 (a plan's undo and redo
    // with a tool open).
    virtual void CloseAllTools() {}

    // Undo, redo and tool commands changed the project.
    virtual void MarkModified() {}

    // --- The progress windows of the fit of all photographs and of the save, open while
    //     the returned object lives; a frame without its own shows the host's window. ---
    virtual std::unique_ptr<ProgressWindow> BeginCalcProgress();
    virtual std::unique_ptr<ProgressWindow> BeginSaveProgress(int maximum);

    // --- Hold-fit of the photograph views and the node discrepancy dialog while dragging. ---
    // True when both photograph views hold their fit (a refit does not move them); a frame
    // without photograph views answers false.
    virtual bool PhotoViewsHoldFit() { return false; }
    // Sets the hold-fit flag of both photograph views.
    virtual void HoldPhotoViewsFit() {}
    // Opens the node discrepancy dialog unless the frame already holds one, shown or hidden.
    virtual void OpenDeltaNodesDlgIfNone() {}
    // Refills the node discrepancy dialog, shown or hidden, while the frame holds one.
    virtual void RefreshDeltaNodesDlg() {}

    // Shapes about to be deleted by the model: the frame drops every pointer it keeps to them.
    virtual void ShapesDeleted(const std::vector<const Shape*>& shapes);
    // The same for one shape, taking no memory: it is told where memory has run out.
    virtual void ShapeDeleted(const Shape* shape) noexcept;

private:
    CommonData data_;
};

// The frame state in use; until one is installed, a frame without views.
FrameState& Frame();
// Installs the frame state (not owned); nullptr restores the default.
void SetFrame(FrameState* frame);
