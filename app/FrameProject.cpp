/*
 * Saves, opens and resets the project on behalf of the frame, working on the frame's own
 * photographs, plans, settings and solver through frame_. Saving gathers these into a
 * ProjectContent for the free SaveProject function. Opening runs the free OpenProject function,
 * which calls back through hooks to fit the photographs and load the plans; AfterOpen then brings
 * the derived state and the views into line. The plans may be absent, and the methods that use
 * them check for that.
 */
#include "app/FrameProject.h"

#include "app/MainFrame.h"
#include "app/PlanView.h"
#include "model/BmpRect.h"
#include "model/CommonData.h"
#include "model/ManagList.h"
#include "model/ManagPlan.h"
#include "model/ManagPlanSum.h"
#include "model/OrientRecompute.h"
#include "model/ProjectFile.h"
#include "model/ProjectOpen.h"
#include "photogrammetry/OrientSolver.h"

namespace {

// An empty key stands for no photograph, whether the Manag is missing or its picture has no key;
// picture itself must not be null.
std::string KeyOf(const Manag* m) { return m ? m->picture->GetPictureKey() : std::string(); }

// The pictures the plans' fragments carry, in plan order; they are stored with the project.
std::vector<BmpRect*> PlanPictures(const PlanView* plans) {
    std::vector<BmpRect*> pictures;
    if (!plans) return pictures;
    // IsA filters by kind before the cast, and a shape that fails either test is passed over.
    for (int i = 0; i < PlanView::kPlanCount; ++i)
        for (Shape* s : plans->Plan(i)->list2)
            if (auto* picture = s->IsA(ShapeKind::BmpRectFrag) ? dynamic_cast<BmpRect*>(s) : nullptr)
                pictures.push_back(picture);
    return pictures;
}

}  // namespace

bool FrameProject::HasPhotos() const {
    const ManagList& photos = frame_.Photos();
    return !KeyOf(photos.LeftManag()).empty() || !KeyOf(photos.RightManag()).empty();
}

std::filesystem::path FrameProject::FilePath() const { return frame_.Data().filePath; }

void FrameProject::SetFilePath(const std::filesystem::path& path) { frame_.Data().filePath = path.string(); }

bool FrameProject::SaveProject(const std::filesystem::path& path) {
    PlanView* plans = frame_.Plans();
    ProjectContent content;
    content.photos = &frame_.Photos();
    content.plansXml = [plans] { return plans ? plans->SavePlansXml() : std::string(); };
    content.planPictures = PlanPictures(plans);
    if (plans) content.subPlans = plans->General().PlacedCopies();
    // The :: picks the free function; the plain name here would mean this method.
    return ::SaveProject(frame_.Data(), content, path.string());
}

CameraSettings FrameProject::CurrentCamera() const {
    const OrientSolver& solver = frame_.Solver();
    CameraSettings camera;
    camera.focus = solver.focus;
    camera.baseFocus = solver.baseFocus;
    camera.diag = solver.diag;
    camera.xf = solver.xf;
    camera.yf = solver.yf;
    camera.xm = solver.xm;
    camera.ym = solver.ym;
    camera.distor = solver.distor;
    return camera;
}

bool FrameProject::OpenProject(const std::filesystem::path& path) {
    CMainFrame& frame = frame_;
    PlanView* plans = frame.Plans();
    // Starts from the solver's present camera, so a value that the reading leaves alone comes back
    // unchanged.
    CameraSettings camera = CurrentCamera();
    // The hooks hold camera by reference: they see what has been read by the time they run, and
    // may be called only while this method is running.
    ProjectOpenHooks hooks;
    // The settings just read carry the camera: the controller takes it before it fits.
    hooks.fitAll = [&frame, &camera](ManagList&) {
        frame.ApplyCameraSettings(camera);
        frame.Solver().FitAll();
    };
    hooks.loadPlans = [plans](const std::string& text) {
        if (!plans) return;
        plans->ApplyMarkerSizeAllPlans();
        plans->LoadPlansXml(text);
        RecomputeOrientation(false);
    };
    const bool read = ::OpenProject(frame.Data(), frame.Photos(), camera, &frame.Cameras(), frame.DataFolder(),
                                    path.string(), hooks);
    // Applied here as well because fitAll need not have run; this happens also when the reading
    // failed.
    frame.ApplyCameraSettings(camera);
    if (read) AfterOpen();
    return read;
}

void FrameProject::AfterOpen() {
    CMainFrame& frame = frame_;
    PlanView* plans = frame.Plans();
    if (plans) plans->EnsurePlanTriangles();
    RecomputeOrientation(false);
    frame.Photos().UpdatePhotoNavButtons();
    frame.Data().ApplyViewMode(frame);
    if (plans) {
        // Every plan's history starts at its loaded content, so an undo never brings
        // back the empty plan of the reset.
        for (int i = 0; i < PlanView::kPlanCount; ++i) plans->Plan(i)->ResetUndoHistory();
        plans->ShownPlan()->SetMarkerSize(static_cast<float>(frame.Data().nodeSizeP));
        // Several measuring objects: their stored placements on the general plan, which
        // is then shown.
        const CommonData& data = frame.Data();
        // Both conditions must hold: an iMultiOrient of 1, or an empty record list, leaves the
        // shown plan as it is.
        if (data.iMultiOrient >= 2 && !data.multiObjectRecords.empty()) {
            plans->ReplayPlacements(data.multiObjectRecords);
            plans->SelectPlan(0);
        }
    }
    frame.RedrawAllViews();
}

void FrameProject::Reset() {
    CMainFrame& frame = frame_;
    ManagList& photos = frame.Photos();
    // The photographs go first, so Data().Reset gets the side values as they stand after the
    // removal.
    photos.RemoveAll();
    if (PlanView* plans = frame.Plans()) plans->ClearAllPlans();
    frame.Data().Reset(photos.fittedSides, photos.enteredSides);
}

std::filesystem::path FrameProject::LastPhotoFolder() const {
    std::filesystem::path folder;
    for (const auto& m : frame_.Photos().photos) {
        const std::string file = m->picture->GetFilePath();
        // A later photograph overrides an earlier one, and those without a path do not count.
        // Paths a/1.jpg, none, b/2.jpg give b; no path at all gives an empty folder.
        if (!file.empty()) folder = std::filesystem::path(file).parent_path();
    }
    return folder;
}

int FrameProject::SubPlanCount() const {
    return frame_.Plans() ? static_cast<int>(frame_.Plans()->General().SubPlanCount()) : 0;
}

bool FrameProject::IsLoaded(const std::filesystem::path& path) const {
    const CommonData& data = frame_.Data();
    if (data.IsLoaded(path.string())) return true;
    // The same file under another spelling of its path is the same file.
    for (const std::string& loaded : data.loadedFiles) {
        std::error_code ec;
        // With ec, a file that no longer exists counts as different instead of throwing.
        if (std::filesystem::equivalent(loaded, path, ec)) return true;
    }
    return false;
}

void FrameProject::MergeProject(const std::filesystem::path&) {}

void FrameProject::UpdatePhotoNavButtons() { frame_.Photos().UpdatePhotoNavButtons(); }
