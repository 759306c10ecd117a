#include "project/ProjectMerge.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "model/frame/FrameState.h"
#include "model/manag/ManagList.h"
#include "model/manag/ManagPlan.h"
#include "model/picture/BmpRect.h"
#include "model/settings/CommonData.h"
#include "model/xml/StgFile.h"
#include "photogrammetry/OrientSolver.h"
#include "platform/Err.h"
#include "platform/host/HostServices.h"
#include "project/ProjectOpenStreams.h"

namespace {

// Lets the frame find the merged photographs while they are read and computed.
class MergingScope {
public:
    explicit MergingScope(const ManagList& merged) { Frame().mergingPhotos = &merged; }
    ~MergingScope() { Frame().mergingPhotos = nullptr; }
    MergingScope(const MergingScope&) = delete;
    MergingScope& operator=(const MergingScope&) = delete;
};

void Tell(const std::string& text) { Host().MessageBox(text, "ZKV", MsgButtons::Ok); }

// The added file's notes go after the project's own, on a line of their own.
void AppendNotes(std::string& notes, const std::string& added) {
    if (added.empty()) return;
    if (!notes.empty() && notes.back() != '\n') notes += '\n';
    notes += added;
}

// The other file's objects are read in the version of that file (an unversioned file
// stored its text sizes the old way); the project's own version is back afterwards.
class ReadVersionScope {
public:
    ReadVersionScope(CommonData& data, int version) : data_(data), saved_(data.versionRead) {
        data.versionRead = version;
    }
    ~ReadVersionScope() { data_.versionRead = saved_; }
    ReadVersionScope(const ReadVersionScope&) = delete;
    ReadVersionScope& operator=(const ReadVersionScope&) = delete;

private:
    CommonData& data_;
    int saved_;
};

// The other file's plans go into the new measuring object's plan, with their stored
// photograph numbers translated through the merged set's sort. As on opening, a stream
// that cannot be read or holds no plans document, a reading cut short, the objects no plan
// took and the numbers it could not read are named in `losses`.
void ReadMergedPlan(StgFile& stg, ManagPlan* plan, const ManagList& merged, OrientSolver* solver, OpenLosses& losses) {
    if (!plan) return;
    std::optional<PlanDocument> document;
    losses.plans = ReadPlanStream(stg, document);
    if (document) {
        plan->RefreshNodes();
        if (!ReadPlanXml(*plan, *document, true, merged, &stg) && losses.plans == PlanRead::Whole)
            losses.plans = PlanRead::Partly;
        NoteUntakenPlanObjects(losses, document);
        losses.AddUnreadValues(document->Unreadable().Names(), "план");
        losses.AddUnreadElements(document->UnreadElements(), "план");
    }
    if (solver) solver->PumpAndRefreshPlan(*plan);
    losses.untiedPlanObjects += plan->UntieMissingNodes();
    plan->ResetUndoHistory();
}

// The shapes a merge adds to a plan, taken off again when the merge fails before its
// photographs join the project: what the plan held before stays, with its undo history.
// All the take-back needs is had up front, so it cannot fail where memory has run out.
class PlanAdditions {
public:
    explicit PlanAdditions(ManagPlan* plan) : plan_(plan) {
        if (!plan) return;
        before_.insert(plan->list1.begin(), plan->list1.end());
        before_.insert(plan->list2.begin(), plan->list2.end());
        history_ = plan->CopyUndoHistory();
    }
    PlanAdditions(const PlanAdditions&) = delete;
    PlanAdditions& operator=(const PlanAdditions&) = delete;

    void TakeBack() noexcept {
        if (!plan_) return;
        plan_->PutBackUndoHistory(history_);
        plan_->DiscardShapesNotIn(before_);
    }

private:
    ManagPlan* plan_;
    std::unordered_set<const Shape*> before_;
    Manag::KeptHistory history_;
};

// What a merge read of the other file before its photographs are fitted: the file's
// version and the photographs read whole, with their stream numbers.
struct MergedPhotos {
    int version = -1;
    std::vector<NumberedPhoto> read;
};

// As on opening, the photograph streams the file holds decide what is read; the numbers
// not read go into `losses`.
MergedPhotos ReadMergedPhotos(StgFile& stg, ManagList& merged, int threads, OpenLosses& losses) {
    const std::vector<int> present = PhotoStreamNumbers(stg);
    MergedPhotos photos;
    photos.version =
        ReadSettingsStream(stg, present, losses, [](const std::string& text) { return SummarizeSettings(text); })
            .version;
    const std::vector<int> failed = ReadStoredPhotos(
        stg, merged, present, [&](Manag& m, int number) { photos.read.push_back({&m, number}); }, threads, &losses);
    losses.skipped = UnreadPhotoNumbers(present, failed);
    return photos;
}

// The merged photographs fitted as measuring object `number` with the sides of the
// project's last full fit (so its plan stays where it is at the next refit of all
// photographs), then their nodes and lines and the file's plans, read in the file's own
// version. What they lost goes into `losses`.
void FitAndReadMergedObjects(ProjectScene& scene, StgFile& stg, ManagList& merged, const MergedPhotos& photos,
                             int number, OpenLosses& losses) {
    merged.SetOrientNumberAll(number);
    merged.enteredSides = scene.photos.fittedSides;
    if (scene.solver) scene.solver->FitPhotoSet(merged);
    const ReadVersionScope fileVersion(scene.data, photos.version);
    // Partners are looked up among the merged photographs, numbered within their own set.
    PhotoPassLosses passes;
    passes.droppedMarks = merged.ReadNodesAll(losses.skipped, &passes.cutShort, &passes.unbuilt);
    merged.ComputeMonoAll();
    merged.ReadLinesAll(&passes.cutShort, &passes.unbuilt);
    NotePhotoPassLosses(losses, passes, photos.read);
    ManagPlan* plan = scene.plans[number];
    if (plan && scene.solver) scene.solver->PumpAndRefreshPlan(*plan);
    // The plan is read while the merged set still holds the order of its sort.
    ReadMergedPlan(stg, plan, merged, scene.solver, losses);
}

// What the merge changes in the project once its photographs have joined, made ready
// before they join so that nothing after it can fail.
struct JoinedMerge {
    std::string notes;
    std::vector<Manag*> added;
    std::string loadedPath;
};

// Fits and reads the merged photographs and the file's plans and notes, then the
// photographs join the project. Until they do, a failure (an Err of a reader, memory that
// cannot be had) takes back what the merge put on the new object's plan.
JoinedMerge JoinMergedPhotos(ProjectScene& scene, StgFile& stg, ManagList& merged, const MergedPhotos& photos,
                             int number, const std::string& path, OpenLosses& losses) {
    PlanAdditions additions(scene.plans[number]);
    try {
        MergingScope merging(merged);
        FitAndReadMergedObjects(scene, stg, merged, photos, number, losses);
        NoteUnreadValues(losses, merged, nullptr);
        JoinedMerge joined;
        joined.notes = scene.data.notes;
        if (const std::optional<std::string> notes = ReadNotesStream(stg, losses)) AppendNotes(joined.notes, *notes);
        for (auto& m : merged.photos) joined.added.push_back(m.get());
        joined.loadedPath = path;
        scene.data.loadedFiles.reserve(scene.data.loadedFiles.size() + 1);
        scene.photos.AppendManags(merged);
        return joined;
    } catch (...) {
        additions.TakeBack();
        throw;
    }
}

// A merge refused before the file is read: the project holds six measuring objects, or
// the file is loaded already.
bool MergeRefused(const CommonData& data, const std::string& path) {
    if (MeasuringObjectLimitReached(data)) {
        Tell(kMeasuringObjectLimitMessage);
        return true;
    }
    if (IsProjectLoaded(data, path)) {
        Tell(kAlreadyLoadedMessage);
        return true;
    }
    return false;
}

// After a merge whose photographs give no pair to show (none could be read, or none has
// a measuring object and its line), a view the merge left on a photograph without a
// picture goes back to what it showed before: the project's own photographs stay on view.
void KeepPicturesOnView(ManagList& photos, const Manag* left, const Manag* right) {
    auto hasPicture = [](const Manag* m) { return m && m->picture->IsLoaded(); };
    if (hasPicture(photos.LeftManag()) && hasPicture(photos.RightManag())) return;
    if (!hasPicture(left) && !hasPicture(right)) return;
    const int l = photos.IndexOf(left), r = photos.IndexOf(right);
    if (l < 0 || r < 0) return;
    photos.ShowPhotoPair(l + 1, r + 1);
}

}  // namespace

bool MeasuringObjectLimitReached(const CommonData& data) { return data.iMultiOrient >= kMaxMeasuringObjectCount; }

bool IsProjectLoaded(const CommonData& data, const std::string& path) {
    if (data.IsLoaded(path)) return true;
    for (const std::string& loaded : data.loadedFiles) {
        std::error_code ec;
        if (std::filesystem::equivalent(loaded, path, ec) && !ec) return true;
    }
    return false;
}

bool MergeProject(ProjectScene& scene, const std::string& path) {
    CommonData& data = scene.data;
    if (MergeRefused(data, path)) return false;
    StgFile stg;
    if (!OpenProjectFile(stg, path)) return false;
    // The merged photographs: owned here until they join the project's set, so a failure
    // before that drops them with the set.
    ManagList merged;
    OpeningReport report;
    MergedPhotos photos;
    try {
        photos = ReadMergedPhotos(stg, merged, scene.decodeThreads, report.losses);
    } catch (const Err& e) {
        report.ShowFailure(e);
        return false;
    }
    const int number = data.iMultiOrient + 1;
    const Manag* shownLeft = scene.photos.LeftManag();
    const Manag* shownRight = scene.photos.RightManag();
    JoinedMerge joined = JoinMergedPhotos(scene, stg, merged, photos, number, path, report.losses);
    // The photographs have joined: the merge is made, and nothing below takes it back.
    data.iMultiOrient = number;
    data.notes.swap(joined.notes);
    data.loadedFiles.push_back(std::move(joined.loadedPath));
    Frame().MarkModified();
    // Without a plan for the new measuring object its plans' stream is not read, by design.
    if (scene.plans[number]) NoteUnaskedStreams(report.losses, stg);
    stg.Close();
    // The project now holds less than the added file: the first save over the project's
    // file asks, as after an open that named a loss.
    if (report.losses.Any()) data.openedPartly = true;
    report.Show();
    ShowStitchedPair(scene.photos, joined.added);
    KeepPicturesOnView(scene.photos, shownLeft, shownRight);
    if (scene.viewHooks.selectPlan) scene.viewHooks.selectPlan(number);
    return true;
}
