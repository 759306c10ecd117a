#include "project/ProjectMerge.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "model/manag/ManagList.h"
#include "model/manag/ManagPlan.h"
#include "model/settings/CommonData.h"
#include "model/settings/FrameState.h"
#include "model/xml/StgFile.h"
#include "photogrammetry/OrientSolver.h"
#include "platform/Err.h"
#include "platform/ErrDetailLog.h"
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
// that cannot be read, a reading cut short, the objects of the kinds a plan reads that it
// could not take and the numbers it could not read are named in `losses`.
void ReadMergedPlan(StgFile& stg, ManagPlan* plan, const ManagList& merged, OrientSolver* solver, OpenLosses& losses) {
    if (!plan) return;
    std::optional<PlanDocument> document;
    try {
        document.emplace(stg.ReadStream("Plan"));
    } catch (const Err&) {
        losses.plans = PlanRead::None;
    }
    if (document) {
        plan->RefreshNodes();
        if (!ReadPlanXml(*plan, *document, true, merged, &stg)) losses.plans = PlanRead::Partly;
        losses.unreadPlanObjects = document->UntakenObjects();
        losses.planPicturesWithoutMemory = document->UntakenForLackOfMemory();
        losses.AddUnreadValues(document->Doc().UnreadableValues(), "план");
    }
    if (solver) solver->PumpAndRefreshPlan(*plan);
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
    if (MeasuringObjectLimitReached(data)) {
        Tell(kMeasuringObjectLimitMessage);
        return false;
    }
    if (IsProjectLoaded(data, path)) {
        Tell(kAlreadyLoadedMessage);
        return false;
    }
    StgFile stg;
    try {
        stg.Open(path);
    } catch (const Err& e) {
        Tell(OpenFailedMessage(LogDetailAndGetMessage(e)));
        return false;
    }
    // The merged photographs: owned here until they join the project's set, so a failure
    // before that drops them with the set.
    ManagList merged;
    OpenLosses losses;
    int version = -1;
    std::vector<int> present, failed;
    std::vector<const Manag*> read;
    try {
        // As on opening, the photograph streams the file holds decide what is read.
        present = PhotoStreamNumbers(stg);
        version = ReadSettingsStream(stg, present, losses, [](const std::string& text) {
                      return SummarizeSettings(text);
                  }).version;
        failed = ReadStoredPhotos(stg, merged, present, [&](Manag& m) { read.push_back(&m); }, scene.decodeThreads,
                                  &losses);
        losses.skipped = UnreadPhotoNumbers(present, failed);
    } catch (const Err& e) {
        Tell(LogDetailAndGetMessage(e));
        return false;
    }

    // The new measuring object is fitted with the sides of the project's last full fit,
    // so its plan stays where it is at the next refit of all photographs.
    const int number = data.iMultiOrient + 1;
    ManagPlan* plan = scene.plans[number];
    std::vector<Manag*> added;
    std::string notes;
    std::string loadedPath;
    {
        // Until the photographs join the project, a failure (an Err of a reader, memory
        // that cannot be had) takes back what the merge put on the new object's plan.
        PlanAdditions additions(plan);
        try {
            MergingScope merging(merged);
            merged.SetOrientNumberAll(number);
            merged.enteredSides = scene.photos.fittedSides;
            if (scene.solver) scene.solver->FitPhotoSet(merged);
            {
                const ReadVersionScope fileVersion(data, version);
                // Partners are looked up among the merged photographs, numbered within their own set.
                std::vector<const Manag*> cutShort;
                losses.droppedMarks =
                    DroppedMarksByNumber(merged.ReadNodesAll(losses.skipped, &cutShort), read, present, failed);
                merged.ComputeMonoAll();
                merged.ReadLinesAll(&cutShort);
                losses.objectsCutShort = PhotoNumbersOf(cutShort, read, present, failed);
                if (plan && scene.solver) scene.solver->PumpAndRefreshPlan(*plan);
                // The plan is read while the merged set still holds the order of its sort.
                ReadMergedPlan(stg, plan, merged, scene.solver, losses);
            }
            NoteUnreadValues(losses, merged, nullptr);
            notes = data.notes;
            try {
                AppendNotes(notes, stg.ReadTextStream("info"));
            } catch (const Err&) {
            }
            for (auto& m : merged.photos) added.push_back(m.get());
            loadedPath = path;
            data.loadedFiles.reserve(data.loadedFiles.size() + 1);
            scene.photos.AppendManags(merged);
        } catch (...) {
            additions.TakeBack();
            throw;
        }
    }
    // The photographs have joined: the merge is made, and nothing below takes it back.
    data.iMultiOrient = number;
    data.notes.swap(notes);
    data.loadedFiles.push_back(std::move(loadedPath));
    Frame().MarkModified();
    stg.Close();
    if (losses.Any()) Tell(losses.Message());
    ShowStitchedPair(scene.photos, added);
    if (scene.viewHooks.selectPlan) scene.viewHooks.selectPlan(number);
    return true;
}
