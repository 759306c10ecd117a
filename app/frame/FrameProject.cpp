/*
 * Answers the file commands' questions about the project and saves, opens, merges or resets it. It
 * keeps no project data itself: everything is read from the frame at each call. Saving, opening,
 * merging and the text check each build a new ProjectScene and hand it to the project functions. A
 * successful open or merge then ends in AfterOpen, which brings plans, undo histories and views in
 * line with what was read.
 */
#include "app/frame/FrameProject.h"

#include "app/frame/MainFrame.h"
#include "app/views/PlanView.h"
#include "model/frame/OrientRecompute.h"
#include "model/manag/ManagList.h"
#include "model/manag/ManagPlan.h"
#include "model/manag/ManagPlanSum.h"
#include "model/picture/BmpRect.h"
#include "model/settings/CommonData.h"
#include "model/settings/DefaultNotes.h"
#include "photogrammetry/OrientSolver.h"
#include "project/ProjectFile.h"
#include "project/ProjectMerge.h"
#include "project/ProjectOpen.h"
#include "project/UnsavableTexts.h"

namespace {

// A side without a manager gives an empty key and so counts as having no photo.
std::string KeyOf(const Manag* m) { return m ? m->picture->GetPictureKey() : std::string(); }

}  // namespace

// Looks only at the managers now on the left and right, and one key is enough; HoldsWork goes
// through the whole photo set.
bool FrameProject::HasPhotos() const {
    const ManagList& photos = frame_.Photos();
    return !KeyOf(photos.LeftManag()).empty() || !KeyOf(photos.RightManag()).empty();
}

bool FrameProject::HoldsWork() const {
    for (const auto& m : frame_.Photos().photos)
        if (m->picture->IsLoaded() || m->list1.Size() > 0) return true;
    for (const ManagPlan* plan : frame_.PlanDocument().All())
        if (plan && plan->list2.Size() > 0) return true;
    // Notes are the project's own once they differ from those every project starts from.
    const std::string& notes = frame_.Data().notes;
    // Empty notes are not work. Others are compared as whole text, so one changed character is
    // enough to count.
    return !notes.empty() && notes != LoadDefaultNotes(frame_.DataFolder());
}

std::filesystem::path FrameProject::FilePath() const { return frame_.Data().filePath; }

void FrameProject::SetFilePath(const std::filesystem::path& path) { frame_.Data().filePath = path.string(); }

// The hooks capture the frame by reference and the plan view by pointer, so a scene must not
// outlive either. Without a plan view the selectPlan hook is left as the scene's constructor set
// it.
ProjectScene FrameProject::Scene() const {
    CMainFrame& frame = frame_;
    ProjectScene scene(frame.Data(), frame.Photos());
    scene.plans = frame.PlanDocument().All();
    if (PlanView* plans = frame.Plans()) scene.viewHooks.selectPlan = [plans](int n) { plans->SelectPlan(n); };
    scene.solver = &frame.Solver();
    scene.views = &frame;
    scene.cameraBase = frame.CameraDatabase();
    scene.dataFolder = frame.DataFolder();
    scene.viewHooks.fitViews = [&frame] { frame.OnViewAll(); };
    return scene;
}

bool FrameProject::TextsMayBeSaved() { return UnsavableTextsAccepted(Scene()); }

bool FrameProject::SaveProject(const std::filesystem::path& path) {
    ProjectScene scene = Scene();
    const std::vector<const Manag*> subPlans = frame_.PlanDocument().General().PlacedCopies();
    // The leading :: is needed: inside the class the plain name finds the member, which takes only
    // a path.
    return ::SaveProject(scene, path.string(), subPlans);
}

bool FrameProject::OpenProject(const std::filesystem::path& path) {
    ProjectScene scene = Scene();
    const bool read = ::OpenProject(scene, path.string());
    if (read) AfterOpen();
    return read;
}

// The triangles come before the history reset, so that they belong to each plan's starting state.
// The redraw is last and shows the finished result. A merge runs this too, so plan steps made
// before it cannot be undone afterwards.
void FrameProject::AfterOpen() {
    CMainFrame& frame = frame_;
    ProjectPlans& plans = frame.PlanDocument();
    plans.EnsurePlanTriangles();
    // Every plan's history starts at its loaded content, so an undo never brings back the
    // empty plan of the reset.
    for (ManagPlan* plan : plans.All()) plan->ResetUndoHistory();
    frame.Photos().UpdatePhotoNavButtons();
    frame.RedrawAllViews();
}

void FrameProject::Reset() {
    CMainFrame& frame = frame_;
    ManagList& photos = frame.Photos();
    photos.RemoveAll();
    frame.PlanDocument().ClearAll();
    // Plan 1 is selected once the plans are cleared, so the view does not stay on another number.
    if (PlanView* plans = frame.Plans()) plans->SelectPlan(1);
    frame.Data().Reset(photos.fittedSides, photos.enteredSides);
}

// The loop does not stop at a hit, so the last photo with a file decides: files in a, none, b give
// b. The result is empty when no photo has a file.
std::filesystem::path FrameProject::LastPhotoFolder() const {
    std::filesystem::path folder;
    for (const auto& m : frame_.Photos().photos) {
        const std::string file = m->picture->GetFilePath();
        if (!file.empty()) folder = std::filesystem::path(file).parent_path();
    }
    return folder;
}

int FrameProject::SubPlanCount() const {
    return static_cast<int>(frame_.PlanDocument().General().SubPlanCount());
}

bool FrameProject::IsLoaded(const std::filesystem::path& path) const {
    const CommonData& data = frame_.Data();
    if (data.IsLoaded(path.string())) return true;
    // The same file under another spelling of its path is the same file.
    for (const std::string& loaded : data.loadedFiles) {
        std::error_code ec;
        // The overload with an error code does not throw when a file is missing; it returns false
        // and the search goes on to the next loaded file.
        if (std::filesystem::equivalent(loaded, path, ec)) return true;
    }
    return false;
}

void FrameProject::MergeProject(const std::filesystem::path& path) {
    ProjectScene scene = Scene();
    // The caller gets no result; after a failed merge the follow-up steps are simply left out.
    if (::MergeProject(scene, path.string())) AfterOpen();
}

void FrameProject::UpdatePhotoNavButtons() { frame_.Photos().UpdatePhotoNavButtons(); }

bool FrameProject::OpenedPartly() const { return frame_.Data().openedPartly; }
