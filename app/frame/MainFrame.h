// CMainFrame: the program's one main window: splitters with the three views, menu bar and
// toolbar, the command table and tool modes, keys, the project commands. Owned by start-up.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/frame/FramePrompts.h"
#include "app/frame/ShellSeams.h"
#include "model/frame/FrameState.h"
#include "model/frame/SceneViews.h"
#include "model/frame/ToolFrame.h"
#include "model/manag/ManagList.h"
#include "model/manag/ProjectPlans.h"

class CameraBase;
class OrientSolver;
class PlanView;
class QAction;
class QMenu;
class QSplitter;
class QToolBar;
class ShellView;
enum class FrameKey;
enum class ViewKind;

class CMainFrame;

// Everything the frame is built on; empty stand-ins fill what is not given.
struct FrameParts {
    std::unique_ptr<ProjectDocument> project;
    std::unique_ptr<ToolModel> tools;
    std::unique_ptr<ToolPanels> panels;
    std::unique_ptr<FramePrompts> prompts;
    // A view of `kind`; a plan view shows `plans`, the frame's own. Default: placeholders.
    std::function<std::unique_ptr<ShellView>(ViewKind kind, ProjectPlans& plans)> makeView;
    // Made once the frame's model and views exist, when `project` / `tools` are not given.
    std::function<std::unique_ptr<ProjectDocument>(CMainFrame& frame)> makeProject;
    std::function<std::unique_ptr<ToolModel>(CMainFrame& frame)> makeTools;
    std::function<std::unique_ptr<ToolPanels>(CMainFrame& frame)> makePanels;
    // The data folder with the camera database; empty: no database is loaded.
    std::filesystem::path dataFolder;
};

// The parts the program runs on: the real views, the project over the frame's model and
// the managers' tools, with the camera database of `dataFolder`.
FrameParts ProgramFrameParts(const std::filesystem::path& dataFolder);

class CMainFrame final : public QMainWindow, public FrameState, public SceneViews, public ToolFrame {
    Q_OBJECT
public:
    explicit CMainFrame(FrameParts parts = {});
    ~CMainFrame() override;

    // --- state read by views, shapes, managers and dialogs ---
    // ToolMode, the selected node, the highlight list, hover highlighting (bDragFree),
    // the Ctrl flag (bMultiSelect), the redraw switch and the waiting stereo mark
    // (markAwaitsTwin) are the FrameState fields the model reaches.
    int highlightR = 255, highlightG = 0, highlightB = 128;
    bool bKeepFlyOuts = false;
    bool bPhotosAfterNew = true;
    bool bModified = false;
    double planRowRatio = 1.95;

    // --- the model the frame owns ---
    CommonData& Data() override { return data_; }
    ManagList& Photos() { return photos_; }
    ProjectPlans& PlanDocument() { return plans_; }
    OrientSolver& Solver() { return *solver_; }
    const CameraBase& Cameras() const { return *cameras_; }
    const CameraBase* CameraDatabase() override { return cameras_.get(); }
    ManagList* PhotoSet() override { return &photos_; }
    void UpdateMonoNodeOnPlan(int number, Manag* m) override { photos_.UpdateMonoNodeOnPlan(number, m); }
    const std::filesystem::path& DataFolder() const { return dataFolder_; }
    // The plan view when the frame runs with the real one, else null.
    PlanView* Plans() const { return planView_; }

    ProjectDocument& Project() { return *project_; }
    ToolModel& Tools() { return *tools_; }
    FramePrompts& Prompts() { return *prompts_; }

    // --- views and layout ---
    ShellView* View(ViewKind kind) const;
    ShellView* ActiveShellView() const { return activeView_; }
    std::optional<ViewSide> ActiveView() override;

    // --- the frame state the model reaches (views, plans, photo set) ---
    Manag* ViewManag(ViewSide view) override;
    bool IsGeneralPlanShown() override;
    ShapeList* PlanPointList() override;
    ShapeList* PlanDrawingList() override;
    Manag* PlanOf(int orientNumber) override;
    Shape* FindPlanNode(int orientNumber, const Shape* photoNode) override;
    void UpdateNodeOfPhoto(Manag* m, Shape* mark, Shape* twin, const Point3& p) override;
    void UpdateStationOfPhoto(Manag* m) override;
    void UpdateMonoNodeOfPhoto(Manag* m, Shape* mark, const Point3& p) override;
    bool HasNodeOfPhoto(Manag* m, Shape* mark) override;
    void AddNodeOfPhoto(Manag* m, int number, int photoA, int photoB, Shape* mark, Shape* twin,
                        const Point3& p) override;
    void AddMonoNodeOfPhoto(Manag* m, int photoNumber, Shape* mark, const Point3& p) override;
    PlanPlacement StereoPlacement() override;
    void DeletePlanNode(Shape* photoNode) override;
    void DeletePlanNodeMono(Shape* photoNode) override;
    int PhotoNumberOf(const Manag* m) override;
    Manag* FindManagByShapeList(const ShapeList* list1) override;
    ViewSide ShowPhotoNumber(int photo) override;
    void ShowPhotoPair(int photoA, int photoB) override;
    bool SightChecked() override;
    void CloseAllTools() override { CloseAllTools(false); }

    // --- the dialogs of the parameter change tool, run modally over the frame ---
    bool EditNodeInfo(MapNode& node) override;
    bool EditShapeParams(Shape& shape) override;

    // --- what the photo set asks of the views ---
    void ShowManag(ViewSide side, Manag* manag) override;
    void Activate(ViewSide side) override;
    void ShowNodeHeights(ViewSide side, bool on) override;
    void EnableStepButtons(bool enabled) override;
    void PhotoChanged() override;
    // The open measuring-object dialog listens here for a change of a shown photograph.
    std::function<void()> onShownPhotoChanged;
    void MarkModified() override { bModified = true; }
    // Hold-fit of the photograph views and the node discrepancy dialog while dragging.
    bool PhotoViewsHoldFit() override;
    void HoldPhotoViewsFit() override;
    void OpenDeltaNodesDlgIfNone() override;
    void RefreshDeltaNodesDlg() override;
    void SetActiveView(ShellView* view);
    void FocusActiveView();
    QSplitter* OuterSplitter() const { return outer_; }
    QSplitter* InnerSplitter() const { return inner_; }
    void ShowAllViews();
    void OnViewPhoto1();
    void OnViewPhoto2();
    void OnViewPlan();
    void OnViewAll() override;
    void FitActiveView();
    void RedrawActiveView();
    // Panning ends in all three views when the middle button is released in one.
    void EndPanAllViews();
    void RedrawAllViews();
    // The views named by RedrawTarget bits (the host's redraw requests).
    void RedrawViews(unsigned targets);
    void CreateToolPanels();
    void PlaceToolPanels();
    QWidget* Panel(PanelId id) const { return panels_[static_cast<int>(id)]; }
    void ShowViewContextMenu(QPoint pointInActiveView);
    static double PlanRowRatioFor(int virtualScreenWidth);

    // --- commands and tools ---
    QAction* Action(int id) const;
    // Runs a command as the menu does, then re-syncs the check marks.
    void RunCommand(int id);
    bool HasHandler(int id) const { return handlers_.count(id) != 0; }
    // Later subsystems add the handlers of their commands here.
    void SetCommandHandler(int id, std::function<void()> handler);
    void SyncCheckMarks();

    // --- what the tool dialogs ask of the frame ---
    FrameState& State() override { return *this; }
    void RegisterToolDialog(ToolDlg dlg, ToolDialogKind kind) override;
    QWidget* ToolDialog(ToolDlg dlg) const override { return tools_open_[static_cast<int>(dlg)]; }
    void UpdatePhotoNavButtons() override { project_->UpdatePhotoNavButtons(); }
    // Makes the dialog without closing anything first (DeltaNodesDlg beside the
    // measuring-object tool); false when it is not made.
    bool CreateToolDialog(ToolDlg dlg);
    bool CloseAllTools(bool hideFlyOuts);
    void ResetToolState();
    void CloseToolWindow() { CloseAllTools(false); }
    void ToggleCalibration();
    void ToggleFocusRefinement();
    void ToggleAxisRotation();
    void ToggleFragmentDialog();
    void FocusForFragment(std::unique_ptr<Shape> shape) override;
    void CancelNewShape() override;
    void OnCreateFragment() override;
    void ToggleCraterDialog();
    void OpenDeltaNodesDlg();
    void StartOrientirToolOnLeft() override { StartPhotoTool(ToolModel::Side::Left, ToolOrientir); }
    void StartOrientirToolOnRight() override { StartPhotoTool(ToolModel::Side::Right, ToolOrientir); }
    void StartOrientLineToolOnLeft() override { StartPhotoTool(ToolModel::Side::Left, ToolStitchLine); }
    void StartOrientLineToolOnRight() override { StartPhotoTool(ToolModel::Side::Right, ToolStitchLine); }
    void SwitchLineTool(int kind) override;
    void AddTypedLinePoint(PointD p) override;
    void SetNewShapeColor(int r, int g, int b) override;
    void DeleteSelected();
    void EnableSidePanelButtons(bool leftFirst, bool leftSecond, bool rightFirst, bool rightSecond) override;
    void PrintSelectedViews(bool left, bool right, bool plan);
    void UndoPlan();
    void RedoPlan();

    // --- keys ---
    void OnKeyDown(FrameKey key);
    void OnKeyUp(bool autoRepeat);

    // --- project commands ---
    void OnFileNew();
    void OnFileOpen();
    void OnFileSave();
    void OnFileSaveAs();
    void OnAddMeasuringObject();
    void OpenWithPrompt(const std::filesystem::path& path);
    void AskAndOpenDocument(const std::filesystem::path& path);
    void OpenDocumentPath(const std::filesystem::path& path);
    void ResetDocument();
    // Sets the caption exactly as given.
    void SetCaption(const QString& caption);
    QString Caption() const;
    // Rebuilds the "Файл" menu's recent entries from the settings profile.
    void RefreshRecentFiles();
    // Recent entry chosen; the application object opens it.
    std::function<void(int index)> onOpenRecentFile;
    std::function<void()> onAbout;
    // True while a save or a fit runs: the window does not close then.
    bool Busy() const { return busy_ > 0; }

    // Progress windows placed over the frame; the caller owns them.
    std::unique_ptr<QWidget> ShowCalcProgress();
    std::unique_ptr<QWidget> ShowSaveProgress();
    std::unique_ptr<QWidget> ShowLoadProgress();
    // The fit of all photographs and the save show the two above.
    std::unique_ptr<ProgressWindow> BeginCalcProgress() override;
    std::unique_ptr<ProgressWindow> BeginSaveProgress(int maximum) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    enum class SaveResult { Saved, Failed, Cancelled };
    // What came of asking whether to save the changes before they are dropped.
    enum class SaveFirst { NotAsked, Saved, Discarded, Cancelled, Failed };

    // This frame becomes the one the model, the tools and the tool windows report to.
    void MakeCurrent();

    void BuildViews(const std::function<std::unique_ptr<ShellView>(ViewKind, ProjectPlans&)>& makeView);
    void BuildActions();
    void BuildMenus();
    void BuildToolbar();
    void BuildHandlers();
    void SetLayout(double rowDivisor, double columnDivisor);

    // Opens the dialog (true) or closes the open one (false) through CloseAllTools.
    bool ToggleDialog(ToolDlg dlg, const std::function<void()>& beforeOpen = {});
    bool OpenDialog(ToolDlg dlg, const std::function<void()>& beforeOpen = {});
    void ModeToggle(int id, ToolCode mode);
    void StartPhotoTool(ToolModel::Side side, ToolCode code);
    void OnStereoStation();
    void OnMeasuringObject();
    void OnLoadPhotos();
    void OnPrint();
    void OnLine();
    void OnSpline();
    void OnMatchingPoints();
    void OnDeleteMultiObjects();
    void NextView(bool forward);
    void TabToNextView();
    void ShowHelpForState();

    // Every save asks first when texts hold characters the file cannot; going back to
    // change them answers Cancelled. Then the path is chosen in the dialog of `title`.
    SaveResult SaveWithDialog(const std::string& title);
    SaveResult ChooseAndSave(const std::string& title);
    bool SaveToPath(const std::filesystem::path& path);
    // Saves over the project's own file, after the texts question. When its open could not
    // read all of it, asks first: Yes saves with the dialog of `dialogTitle`, No over the file, Cancel nothing.
    SaveResult SaveOverProjectFile(const std::string& dialogTitle);
    // The project's open; an exception that escapes it (memory that could not be had, a
    // fault of a library) is shown as a failed open instead of ending the program.
    bool OpenReported(const std::filesystem::path& path);
    // Asks the save question for a project that holds work (ProjectDocument::HoldsWork) and
    // is unnamed or changed;
    // Yes saves, with the dialog of `title` when the project has no file yet.
    SaveFirst SaveChangesFirst(const std::string& title);
    // Asks the save question for a project that holds work; false: the command stops.
    bool CloseAllowed();
    void PumpOnce();

    bool IsOwnView(QObject* object) const;

    // The model: the data folder and camera database, the project settings, the photo
    // set, the orientation controller and the plans (built in this order, taken down in
    // reverse: the plans point into the photographs).
    std::filesystem::path dataFolder_;
    std::unique_ptr<CameraBase> cameras_;
    CommonData data_;
    ManagList photos_;
    std::unique_ptr<OrientSolver> solver_;
    ProjectPlans plans_;
    PlanView* planView_ = nullptr;

    std::unique_ptr<ProjectDocument> project_;
    std::unique_ptr<ToolModel> tools_;
    std::unique_ptr<ToolPanels> panelSource_;
    std::unique_ptr<FramePrompts> prompts_;

    QSplitter* outer_ = nullptr;
    QSplitter* inner_ = nullptr;
    ShellView* views_[3] = {};
    ShellView* activeView_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    QMenu* viewMenu_ = nullptr;
    QAction* recentAnchor_ = nullptr;
    std::vector<QAction*> recentActions_;
    std::map<int, QAction*> actions_;
    std::map<int, std::function<void()>> handlers_;
    std::array<ToolDialogKind, kToolDlgCount> toolKinds_;
    std::array<QPointer<QWidget>, kToolDlgCount> tools_open_;
    std::array<QPointer<QWidget>, kPanelCount> panels_;
    int clientHeight_ = 0;
    int clientWidth_ = 0;
    int busy_ = 0;
    // The last key event a view passed on: when the view leaves it unhandled it reaches
    // the frame as well, and must act once.
    const QEvent* lastViewKey_ = nullptr;
    ulong lastViewKeyTime_ = 0;
    int lastViewKeyCode_ = 0;
};

// The current main frame (the newest alive), or nullptr while there is none.
CMainFrame* MainFrame();
