// FrameProject: the project as the frame's commands see it, over the frame's own model
// (settings, photo set, orientation controller, plans): saving, opening, reset. The frame owns it.
#pragma once

#include "app/frame/ShellSeams.h"
#include "project/ProjectFileScene.h"

class CMainFrame;

class FrameProject final : public ProjectDocument {
public:
    explicit FrameProject(CMainFrame& frame) : frame_(frame) {}

    bool HasPhotos() const override;
    bool HoldsWork() const override;
    std::filesystem::path FilePath() const override;
    void SetFilePath(const std::filesystem::path& path) override;
    bool TextsMayBeSaved() override;
    bool SaveProject(const std::filesystem::path& path) override;
    bool OpenProject(const std::filesystem::path& path) override;
    void Reset() override;
    std::filesystem::path LastPhotoFolder() const override;
    int SubPlanCount() const override;
    bool IsLoaded(const std::filesystem::path& path) const override;
    void MergeProject(const std::filesystem::path& path) override;
    void UpdatePhotoNavButtons() override;
    bool OpenedPartly() const override;

private:
    // What an open, a save or a merge works on: the frame's model, plans and views.
    ProjectScene Scene() const;
    // The steps after a successful read: plan triangles, recompute, views.
    void AfterOpen();

    CMainFrame& frame_;
};
