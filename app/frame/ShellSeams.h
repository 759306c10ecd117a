// What the main frame asks of the project, the managers and the tool panels, kept as
// three narrow interfaces; the frame owns one implementation of each (empty ones by default).
#pragma once

#include <filesystem>

#include "model/frame/ToolCode.h"

class QWidget;

// The project in memory: project settings, photograph set and plans, as the project
// commands see them.
class ProjectDocument {
public:
    virtual ~ProjectDocument() = default;

    // A photograph is loaded: the left view's picture key, or else the right one's, is set.
    virtual bool HasPhotos() const = 0;
    // The project holds something a save writes and a close would drop: a photograph, a
    // mark or object on one, a plan object or notes of its own, whatever the views show.
    virtual bool HoldsWork() const = 0;
    // The project file path; empty while the project is unnamed.
    virtual std::filesystem::path FilePath() const = 0;
    virtual void SetFilePath(const std::filesystem::path& path) = 0;
    // Asked before a save: true when the save may write every text of the project, or the
    // user lets those the file cannot hold be written as they can be; false: the user goes
    // back to change them.
    virtual bool TextsMayBeSaved() = 0;
    // Writes the project; false or a thrown exception mean the save failed.
    virtual bool SaveProject(const std::filesystem::path& path) = 0;
    // Reads a project; reports its own failures and answers whether it was read.
    virtual bool OpenProject(const std::filesystem::path& path) = 0;
    // Removes every photograph, clears every plan and returns the settings to their
    // defaults (the path included).
    virtual void Reset() = 0;
    // Folder of the last loaded photograph; the project file dialogs start there.
    virtual std::filesystem::path LastPhotoFolder() const = 0;
    // Number of plans that the general plan places.
    virtual int SubPlanCount() const = 0;
    virtual bool IsLoaded(const std::filesystem::path& path) const = 0;
    virtual void MergeProject(const std::filesystem::path& path) = 0;
    virtual void UpdatePhotoNavButtons() = 0;
    // The open of the project's file could not read all of it, and the file was not
    // written since: a save over it asks first.
    virtual bool OpenedPartly() const = 0;
};

// The managers' tools and the few model facts the tool commands test.
class ToolModel {
public:
    virtual ~ToolModel() = default;

    enum class Side { Left, Right };

    virtual void ResetToolAll() = 0;             // every photograph back to its idle tool
    virtual void EndPlanTool() = 0;              // the plan manager's tool finishes
    virtual void EndPhotoTools() = 0;            // both shown photographs' tools finish
    virtual void StartNewShapeAll(ToolCode code) = 0; // on the photographs
    virtual void StartPlanShape(ToolCode code) = 0;   // on the plan manager
    virtual void StartPhotoShape(Side side, ToolCode code) = 0;
    virtual void StartDeleteToolAll() = 0;
    virtual void SetPlanEditTool() = 0;          // EditShapePlan on the plan manager
    virtual void SetPhotoEditTools() = 0;        // EditShape on both photograph managers
    virtual void StartTextTool() = 0;

    virtual void ForgetMovingText() = 0;
    virtual bool IsMovingText() const = 0;
    virtual bool PlanTextBeingWritten() const = 0;
    virtual void StepTextSize(bool up) = 0;      // the label being written or moved
    virtual bool FragmentScalable() const = 0;   // a fragment is held and scaling is on
    virtual void ScaleFragment(bool up) = 0;

    virtual float MarkerRadius() const = 0;
    virtual void SetMarkerRadius(float radius) = 0;
    virtual float MarkerAspect() const = 0;
    virtual void SetMarkerAspect(float aspect) = 0;
    virtual int LineToolKind() const = 0;        // 1..8, the line-construction kind

    // Stereo-station and stitching checks.
    virtual bool BothPhotosShown() const = 0;
    virtual bool HasMeasuringObject(Side side) const = 0;
    virtual int OrientNumber(Side side) const = 0;
    virtual int MeasuringObjectCount() const = 0;
    virtual bool GeneralPlanShown() const = 0;
    virtual void SelectPlan(int number) = 0;
    // The larger of the two counts of nodes paired between the shown photographs.
    virtual int PairedNodeCount() const = 0;
    virtual bool AnyOrientLine() const = 0;
    virtual void RemoveAllStitchLines() = 0;

    virtual void UndoPlan() = 0;
    virtual void RedoPlan() = 0;
    // Checkpoints the photographs, deletes the plan tool's selection and pushes an undo
    // snapshot when something was deleted.
    virtual void DeleteSelected() = 0;
};

enum class PanelId {
    ButtDlg, RightSmallButtDlg, LeftSmallButtDlg, ButtDlg2, ButtDlg3, ButtDlg4, ButtDlg5, ButtDlg6,
};
constexpr int kPanelCount = 8;

// The floating tool panels over the views; the frame places them.
class ToolPanels {
public:
    virtual ~ToolPanels() = default;

    // Makes the panel's widget as a child of the frame, or nullptr when there is none.
    virtual QWidget* CreatePanel(PanelId id, QWidget* frame) = 0;
    // One of the palette's five group flags is set.
    virtual bool AnyPaletteGroup() const = 0;
    virtual void ResetFlyOuts(bool hide) = 0;  // ButtDlg3..ButtDlg6
    virtual void ResetGroups() = 0;            // the palette's groups
    virtual void ReleaseAll() = 0;             // ButtDlg's buttons
    virtual void FragmentButton() = 0;         // sets ButtDlg active, clicks "fragment"
    virtual void CraterButton() = 0;           // sets ButtDlg active, clicks "crater"
    virtual void EnableSideButtons(bool leftFirst, bool leftSecond, bool rightFirst, bool rightSecond) = 0;
};

// Until the project, the managers and the panels are built: no photographs, nothing to
// save, idle tools, no panels.
class EmptyProject final : public ProjectDocument {
public:
    bool HasPhotos() const override { return false; }
    bool HoldsWork() const override { return false; }
    std::filesystem::path FilePath() const override { return path_; }
    void SetFilePath(const std::filesystem::path& path) override { path_ = path; }
    bool TextsMayBeSaved() override { return true; }
    bool SaveProject(const std::filesystem::path&) override { return false; }
    bool OpenProject(const std::filesystem::path&) override { return false; }
    void Reset() override { path_.clear(); }
    std::filesystem::path LastPhotoFolder() const override { return {}; }
    int SubPlanCount() const override { return 0; }
    bool IsLoaded(const std::filesystem::path&) const override { return false; }
    void MergeProject(const std::filesystem::path&) override {}
    void UpdatePhotoNavButtons() override {}
    bool OpenedPartly() const override { return false; }

private:
    std::filesystem::path path_;
};

class IdleToolModel final : public ToolModel {
public:
    void ResetToolAll() override {}
    void EndPlanTool() override {}
    void EndPhotoTools() override {}
    void StartNewShapeAll(ToolCode) override {}
    void StartPlanShape(ToolCode) override {}
    void StartPhotoShape(Side, ToolCode) override {}
    void StartDeleteToolAll() override {}
    void SetPlanEditTool() override {}
    void SetPhotoEditTools() override {}
    void StartTextTool() override {}
    void ForgetMovingText() override {}
    bool IsMovingText() const override { return false; }
    bool PlanTextBeingWritten() const override { return false; }
    void StepTextSize(bool) override {}
    bool FragmentScalable() const override { return false; }
    void ScaleFragment(bool) override {}
    float MarkerRadius() const override { return radius_; }
    void SetMarkerRadius(float radius) override { radius_ = radius; }
    float MarkerAspect() const override { return aspect_; }
    void SetMarkerAspect(float aspect) override { aspect_ = aspect; }
    int LineToolKind() const override { return 4; }
    bool BothPhotosShown() const override { return false; }
    bool HasMeasuringObject(Side) const override { return false; }
    int OrientNumber(Side) const override { return 1; }
    int MeasuringObjectCount() const override { return 0; }
    bool GeneralPlanShown() const override { return false; }
    void SelectPlan(int) override {}
    int PairedNodeCount() const override { return 0; }
    bool AnyOrientLine() const override { return false; }
    void RemoveAllStitchLines() override {}
    void UndoPlan() override {}
    void RedoPlan() override {}
    void DeleteSelected() override {}

private:
    float radius_ = 200.0f;
    float aspect_ = 1.0f;
};

class NoToolPanels final : public ToolPanels {
public:
    QWidget* CreatePanel(PanelId, QWidget*) override { return nullptr; }
    bool AnyPaletteGroup() const override { return false; }
    void ResetFlyOuts(bool) override {}
    void ResetGroups() override {}
    void ReleaseAll() override {}
    void FragmentButton() override {}
    void CraterButton() override {}
    void EnableSideButtons(bool, bool, bool, bool) override {}
};
