// Commands of the real main window on a machine that cannot give the memory of a
// photograph: the open, the merge and the photograph loading say so and stop; the program
// goes on, and what was in memory before the command stays.
#include <QImageReader>
#include <sched.h>
#include <gtest/gtest.h>

#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "FailingAllocator.h"
#include "ProgramRig.h"
#include "SceneShots.h"
#include "app/dialogs/BmpPathDlg.h"
#include "app/frame/CommandTable.h"
#include "app/views/PlanView.h"
#include "common/FakeHost.h"
#include "common/PictureFixtures.h"
#include "common/TempFolder.h"
#include "common/TestPictures.h"
#include "drawing/fragments/BmpRectFrag.h"
#include "model/manag/ManagList.h"
#include "model/manag/ManagPlan.h"
#include "model/picture/BmpRect.h"
#include "model/picture/PictureDecodePool.h"
#include "model/settings/CommonData.h"
#include "model/xml/StgFile.h"
#include "platform/Err.h"

namespace fs = std::filesystem;

namespace {

// A measured scene saved as a project, with the byte counts of its two photographs: each
// photograph's stored picture stream holds its file's bytes, read into one block.
struct SavedScene : SceneFolder {
    SavedScene() : SceneFolder("zkv-out-of-memory") {}

    fs::path project = folder / "scene.zkv";
    std::size_t leftBytes = 0, rightBytes = 0;

    // `addToScene` adds to the measured scene before it is saved.
    void Make(const std::function<void(CMainFrame&)>& addToScene = {}) {
        ProgramRig rig;
        ASSERT_NO_FATAL_FAILURE(MeasureScene(rig, scene, host));
        if (addToScene) {
            ASSERT_NO_FATAL_FAILURE(addToScene(*rig.frame));
        }
        rig.prompts->saveChoice = project;
        rig.frame->RunCommand(CmdFileSaveAs);
        ASSERT_TRUE(fs::exists(project));
        leftBytes = fs::file_size(scene.leftFile);
        rightBytes = fs::file_size(scene.rightFile);
    }
};

std::size_t PlanNodeCount(CMainFrame& frame) { return frame.PlanOf(1)->list1.Size(); }

// The sweeps count the allocations of every thread: with pictures decoded in parallel the
// n-th allocation would fall on another step from run to run. This program decodes on one
// thread, so every run of a sweep takes the same steps.
class SerialDecoding : public ::testing::Environment {
public:
    void SetUp() override { SetDecodeThreadCount(1); }
    void TearDown() override { SetDecodeThreadCount(0); }
};
[[maybe_unused]] ::testing::Environment* const kSerialDecoding =
    ::testing::AddGlobalTestEnvironment(new SerialDecoding);  // gtest takes it over

}  // namespace

TEST(OutOfMemory, AnOpenWhosePhotographCannotBeHadIsReportedAndTheNextOpenWorks) {
    SavedScene saved;
    ASSERT_NO_FATAL_FAILURE(saved.Make());
    for (const char* route : {"open command", "command line"}) {
        SCOPED_TRACE(route);
        ProgramRig rig;
        CMainFrame& frame = *rig.frame;
        {
            const RefusedAllocations noMemory{saved.leftBytes, saved.rightBytes};
            if (std::string(route) == "open command") {
                rig.prompts->openChoice = saved.project;
                frame.RunCommand(CmdFileOpen);
            } else {
                frame.OpenDocumentPath(saved.project);
            }
            EXPECT_GE(RefusedAllocations::Refused(), 1);
        }
        EXPECT_TRUE(rig.log.Has(std::string("message Проект не открыт. ") + kNoMemoryReason)) << Joined(rig.log.lines);
        // A failed open leaves an empty, unnamed project, as any failed open does.
        EXPECT_EQ(frame.Caption().toStdString(), "Без Имени.zkv");
        EXPECT_FALSE(frame.Photos().LeftManag()->picture->IsLoaded());
        EXPECT_TRUE(frame.Data().filePath.empty());

        rig.prompts->openChoice = saved.project;
        frame.RunCommand(CmdFileOpen);
        EXPECT_EQ(frame.Photos().Count(), 2u);
        EXPECT_TRUE(frame.Photos().LeftManag()->picture->IsLoaded());
        EXPECT_EQ(frame.Caption().toStdString(), "scene.zkv");
    }
}

TEST(OutOfMemory, AMergeWhosePhotographCannotBeHadLeavesTheProjectAsItWas) {
    SavedScene saved;
    ASSERT_NO_FATAL_FAILURE(saved.Make());
    const fs::path other = saved.folder / "other.zkv";
    fs::copy_file(saved.project, other);
    ProgramRig rig;
    CMainFrame& frame = *rig.frame;
    frame.OpenDocumentPath(saved.project);
    ASSERT_EQ(frame.Photos().Count(), 2u);
    const std::size_t nodes = PlanNodeCount(frame);
    ASSERT_GT(nodes, 0u);
    frame.bModified = false;
    {
        const RefusedAllocations noMemory{saved.leftBytes, saved.rightBytes};
        rig.prompts->openChoice = other;
        frame.RunCommand(CmdAddMeasuringObject);
        EXPECT_GE(RefusedAllocations::Refused(), 1);
    }
    EXPECT_TRUE(rig.log.Has(std::string("message Мерный объект не добавлен. ") + kNoMemoryReason))
        << Joined(rig.log.lines);
    EXPECT_EQ(frame.Photos().Count(), 2u);
    EXPECT_EQ(PlanNodeCount(frame), nodes);
    EXPECT_EQ(frame.Data().iMultiOrient, 1);
    EXPECT_FALSE(frame.bModified);
    EXPECT_EQ(frame.Caption().toStdString(), saved.project.string());
    // Nothing of the failed merge counts as loaded: the same file merges now.
    frame.RunCommand(CmdAddMeasuringObject);
    EXPECT_EQ(frame.Data().iMultiOrient, 2);
    EXPECT_EQ(frame.Photos().Count(), 4u);
}

TEST(OutOfMemory, APhotographThatCannotBeHadIsNamedAndTheOthersLoad) {
    SavedScene saved;
    ProgramRig rig;
    CMainFrame& frame = *rig.frame;
    frame.RunCommand(CmdLoadPhotos);
    auto* loading = dynamic_cast<BmpPathDlg*>(frame.ToolDialog(ToolDlg::BmpPathDlg));
    ASSERT_NE(loading, nullptr);
    saved.host.openFilesAnswers.push_back({saved.scene.leftFile});
    loading->LoadPhotos();
    ASSERT_TRUE(frame.Photos().LeftManag()->picture->IsLoaded());
    const std::size_t rightBytes = fs::file_size(saved.scene.rightFile);
    {
        // The second of the two chosen files cannot be read into memory; the first loads.
        const fs::path third = saved.folder / "third.jpg";
        fs::copy_file(saved.scene.leftFile, third);
        const RefusedAllocations noMemory{rightBytes};
        saved.host.openFilesAnswers.push_back({third, saved.scene.rightFile});
        loading->LoadPhotos();
        EXPECT_GE(RefusedAllocations::Refused(), 1);
    }
    const std::string expected = std::string(ManagList::kUnreadableMessage) + saved.scene.rightFile.string() + "\n" +
                                 kNoMemoryReason;
    EXPECT_EQ(Joined(saved.host.Messages()), expected + " | ");
    EXPECT_EQ(frame.Photos().Count(), 2u);
    EXPECT_EQ(frame.Photos().LeftManag()->picture->GetFilePath(), saved.scene.leftFile.string());
    EXPECT_EQ(frame.Photos().RightManag()->picture->GetFilePath(), (saved.folder / "third.jpg").string());
    frame.CloseAllTools(false);
}

namespace {

// What a merge may change, as a later save writes it, with what the frame and the
// plans hold besides.
struct ProjectState {
    std::size_t photos = 0;
    int measuringObjects = 0;
    std::vector<std::size_t> planShapes;
    std::string notes;
    std::vector<std::string> loaded;
    std::string saved;  // the settings, plans and photograph streams of a save

    bool operator==(const ProjectState&) const = default;
};

std::string SavedStreams(const fs::path& file) {
    StgFile stg;
    stg.Open(file);
    std::string text;
    for (const std::string& name : stg.StreamNames()) text += name + ":" + stg.ReadStream(name) + "\n";
    return text;
}

ProjectState StateOf(CMainFrame& frame, const fs::path& saveTo, FakePrompts& prompts) {
    ProjectState state;
    state.photos = frame.Photos().Count();
    state.measuringObjects = frame.Data().iMultiOrient;
    for (int i = 0; i < 7; ++i) {
        state.planShapes.push_back(frame.PlanOf(i)->list1.Size());
        state.planShapes.push_back(frame.PlanOf(i)->list2.Size());
    }
    state.notes = frame.Data().notes;
    state.loaded = frame.Data().loadedFiles;
    const bool modified = frame.bModified;
    const fs::path name = frame.Data().filePath;
    prompts.saveChoice = saveTo;
    frame.RunCommand(CmdFileSaveAs);
    state.saved = SavedStreams(saveTo);
    frame.Data().filePath = name.string();
    frame.bModified = modified;
    return state;
}

// While it lives, this thread may run on one processor only, so the opens and merges it
// runs decode their pictures on it alone: a sweep then counts the same allocations each run.
class OneDecodeThread {
public:
    OneDecodeThread() {
        sched_getaffinity(0, sizeof saved_, &saved_);
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &saved_)) {
                CPU_SET(cpu, &one);
                break;
            }
        sched_setaffinity(0, sizeof one, &one);
    }
    ~OneDecodeThread() { sched_setaffinity(0, sizeof saved_, &saved_); }
    OneDecodeThread(const OneDecodeThread&) = delete;
    OneDecodeThread& operator=(const OneDecodeThread&) = delete;

private:
    cpu_set_t saved_;
};

// The calls of a sweep: evenly spread over `total`, and every one of the last `tail`.
std::vector<long> SweepPoints(long total, long spread, long tail) {
    std::vector<long> points;
    for (long k = 1; k <= spread; ++k) points.push_back(std::max(1L, total * k / (spread + 1)));
    for (long n = std::max(1L, total - tail + 1); n <= total; ++n) points.push_back(n);
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
}

}  // namespace

// The memory runs out at one step of a merge, for steps all through it: the merge is
// either not made, the project exactly as before with the message that says so, or made
// whole, the project marked modified.
TEST(OutOfMemory, AMergeThatRunsOutOfMemoryAtAnyStepIsMadeWholeOrNotAtAll) {
    const OneDecodeThread serial;
    ASSERT_EQ(DecodeThreadCount(), 1);
    SavedScene saved;
    ASSERT_NO_FATAL_FAILURE(saved.Make());
    const fs::path other = saved.folder / "other.zkv";
    fs::copy_file(saved.project, other);
    auto merge = [&](long refuse, const std::function<void(ProgramRig&, long counted, bool refused)>& check) {
        ProgramRig rig;
        CMainFrame& frame = *rig.frame;
        frame.OpenDocumentPath(saved.project);
        frame.bModified = false;
        rig.prompts->openChoice = other;
        long counted = 0;
        bool refused = false;
        {
            const RefusedNthAllocation noMemory(refuse);
            try {
                frame.RunCommand(CmdAddMeasuringObject);
            } catch (const std::exception& e) {
                ADD_FAILURE() << "the merge let " << e.what() << " out at allocation " << refuse;
            }
            counted = RefusedNthAllocation::Counted();
            refused = RefusedNthAllocation::Refused();
        }
        check(rig, counted, refused);
    };
    ProjectState before, after;
    long total = 0;
    merge(0, [&](ProgramRig& rig, long counted, bool) {
        total = counted;
        after = StateOf(*rig.frame, saved.folder / "after.zkv", *rig.prompts);
    });
    {
        ProgramRig rig;
        rig.frame->OpenDocumentPath(saved.project);
        before = StateOf(*rig.frame, saved.folder / "before.zkv", *rig.prompts);
    }
    ASSERT_GT(total, 100);
    ASSERT_EQ(after.measuringObjects, 2);
    int made = 0, notMade = 0;
    for (const long n : SweepPoints(total, 60, 40)) {
        SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total));
        merge(n, [&](ProgramRig& rig, long, bool refused) {
            CMainFrame& frame = *rig.frame;
            if (!refused) return;
            const ProjectState state = StateOf(frame, saved.folder / "state.zkv", *rig.prompts);
            if (frame.Data().IsLoaded(other.string())) {
                ++made;
                EXPECT_TRUE(frame.bModified);
                EXPECT_EQ(state.measuringObjects, 2);
                EXPECT_EQ(state.photos, after.photos);
                for (const std::string& line : rig.log.lines)
                    EXPECT_EQ(line.find("Мерный объект не добавлен"), std::string::npos) << line;
            } else {
                ++notMade;
                EXPECT_EQ(state, before);
                EXPECT_FALSE(frame.bModified);
                EXPECT_TRUE(rig.log.Has(std::string("message Мерный объект не добавлен. ") + kNoMemoryReason))
                    << Joined(rig.log.lines);
            }
        });
    }
    EXPECT_GT(notMade, 0);
    RecordProperty("made", made);
    RecordProperty("notMade", notMade);
}

// The memory runs out at one step of loading a chosen photograph: the photograph is
// loaded and listed, or it is not, the set as before, and the message says which.
TEST(OutOfMemory, APhotographLoadThatRunsOutOfMemoryAtAnyStepLoadsItOrLeavesTheSetAsItWas) {
    SavedScene saved;
    auto load = [&](long refuse, const std::function<void(CMainFrame&, BmpPathDlg&, long, bool)>& check) {
        ProgramRig rig;
        CMainFrame& frame = *rig.frame;
        frame.RunCommand(CmdLoadPhotos);
        auto* loading = dynamic_cast<BmpPathDlg*>(frame.ToolDialog(ToolDlg::BmpPathDlg));
        ASSERT_NE(loading, nullptr);
        saved.host.openFilesAnswers.clear();
        saved.host.openFilesAnswers.push_back({saved.scene.leftFile});
        loading->LoadPhotos();
        ASSERT_TRUE(frame.Photos().LeftManag()->picture->IsLoaded());
        saved.host.Clear();
        long counted = 0;
        bool refused = false;
        saved.host.openFilesAnswers.push_back({saved.scene.rightFile});
        {
            const RefusedNthAllocation noMemory(refuse);
            try {
                loading->LoadPhotos();
            } catch (const std::exception& e) {
                ADD_FAILURE() << "the loading let " << e.what() << " out at allocation " << refuse;
            }
            counted = RefusedNthAllocation::Counted();
            refused = RefusedNthAllocation::Refused();
        }
        check(frame, *loading, counted, refused);
        frame.CloseAllTools(false);
    };
    long total = 0;
    load(0, [&](CMainFrame& frame, BmpPathDlg&, long counted, bool) {
        total = counted;
        EXPECT_TRUE(frame.Photos().RightManag()->picture->IsLoaded());
    });
    ASSERT_GT(total, 10);
    const std::string right = saved.scene.rightFile.string();
    const std::vector<long> points = SweepPoints(total, 60, 40);
    int notLoaded = 0;
    for (const long n : points) {
        SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total));
        load(n, [&](CMainFrame& frame, BmpPathDlg& loading, long, bool refused) {
            // Decoded on one thread, each run takes the same steps: every step of the
            // sweep lies within the load and is refused.
            EXPECT_TRUE(refused);
            if (!refused) return;
            const bool loaded = frame.Photos().IsPhotoLoaded(right);
            notLoaded += !loaded;
            const std::string told = Joined(saved.host.Messages());
            EXPECT_EQ(frame.Photos().Count(), 2u);
            EXPECT_EQ(frame.Photos().RightManag()->picture->IsLoaded(), loaded);
            if (loaded) {
                // Loaded whole and listed; a message only when its showing, or what came
                // after it, failed.
                EXPECT_TRUE(told.empty() || told.starts_with(std::string(ManagList::kNotShownMessage) + right) ||
                            told.starts_with(BmpPathDlg::kLoadStoppedMessage))
                    << told;
                EXPECT_EQ(frame.Photos().RightManag()->picture->GetTitle(), saved.scene.rightFile.filename().string());
                EXPECT_EQ(loading.PhotoList()->topLevelItemCount(), 2);
            } else {
                EXPECT_TRUE(told.starts_with(std::string(ManagList::kUnreadableMessage) + right) ||
                            told.starts_with(BmpPathDlg::kLoadStoppedMessage))
                    << told;
                EXPECT_EQ(loading.PhotoList()->topLevelItemCount(), 1);
            }
        });
    }
    EXPECT_GT(notLoaded, 0) << "a refused allocation stops the load";
    RecordProperty("notLoaded", notLoaded);
}

// A picture whose bitmap finds no memory is named as a lack of memory, not as damage: on
// loading a photograph, and on opening a project, whose other photographs and plan open.
TEST(OutOfMemory, APictureWhoseBitmapCannotBeHadIsNamedAsLackOfMemory) {
    SavedScene saved;
    ASSERT_NO_FATAL_FAILURE(saved.Make());
    const QSize size = QImageReader(QString::fromStdString(saved.scene.rightFile.string())).size();
    ASSERT_TRUE(size.isValid());
    const std::size_t bitmapBytes = static_cast<std::size_t>(size.width()) * size.height() * 4;
    ASSERT_NE(bitmapBytes, saved.rightBytes);
    {
        FakeHost host;
        ManagList photos;
        const RefusedAllocations noMemory{bitmapBytes};
        EXPECT_EQ(photos.LoadChosenPhoto(saved.scene.rightFile.string()), ManagList::PhotoLoad::Unreadable);
        EXPECT_GE(RefusedAllocations::Refused(), 1);
        EXPECT_EQ(host.Messages(), std::vector<std::string>{std::string(ManagList::kUnreadableMessage) +
                                                            saved.scene.rightFile.string() + "\n" + kNoMemoryReason});
        EXPECT_FALSE(photos.LeftManag()->picture->IsLoaded());
    }
    FakeHost opening;
    ProgramRig rig;
    CMainFrame& frame = *rig.frame;
    {
        const RefusedAllocations noMemory{bitmapBytes};
        frame.OpenDocumentPath(saved.project);
        EXPECT_GE(RefusedAllocations::Refused(), 1);
    }
    // Both photographs are of that size: one message names them, and nothing else is said
    // of them (no fit of a photograph without its picture).
    EXPECT_EQ(opening.Messages(), std::vector<std::string>{"Файл прочитан не полностью. Не хватает памяти, чтобы "
                                                           "прочитать снимки: 1, 2. Закройте другие программы и "
                                                           "откройте файл снова."})
        << Joined(rig.log.lines);
    EXPECT_EQ(Joined(rig.log.lines).find("Снимок не имеет размера."), std::string::npos) << Joined(rig.log.lines);
    EXPECT_EQ(frame.Caption().toStdString(), saved.project.string());
}

// A picture fragment of the plan whose bitmap finds no memory is named once, as a lack of
// memory and not as an unread plan object; the photographs and the rest of the plan open,
// and the first "Сохранить" over the file asks.
TEST(OutOfMemory, APlanPictureWhoseBitmapCannotBeHadIsNamedAsLackOfMemory) {
    SavedScene saved;
    // A size no photograph of the scene has, so only the fragment's bitmap is refused.
    constexpr int kWidth = 97, kHeight = 61;
    const fs::path sign = saved.folder / "sign.jpg";
    ASSERT_TRUE(SavePicture(GradientBitmap(kWidth, kHeight), sign, "JPG"));
    std::size_t planShapes = 0;
    ASSERT_NO_FATAL_FAILURE(saved.Make([&](CMainFrame& frame) {
        ManagPlan& plan = *frame.Plans()->ShownPlan();
        auto frag = std::make_unique<BmpRectFrag>();
        ASSERT_TRUE(frag->LoadPictureFile(sign.string()));
        frag->orientNumber = plan.orientNumber;
        frag->planFlag = true;
        frag->owner = &plan.list1;
        plan.list2.PushBack(frag.release());
        planShapes = plan.list2.Size();
    }));
    const std::string stored = ReadFileBytes(saved.project);
    FakeHost opening;
    ProgramRig rig;
    CMainFrame& frame = *rig.frame;
    {
        const RefusedAllocations noMemory{static_cast<std::size_t>(kWidth) * kHeight * 4};
        frame.OpenDocumentPath(saved.project);
        EXPECT_GE(RefusedAllocations::Refused(), 1);
    }
    EXPECT_EQ(opening.Messages(), std::vector<std::string>{"Файл прочитан не полностью. Не хватает памяти, чтобы "
                                                           "прочитать рисунки плана. Закройте другие программы и "
                                                           "откройте файл снова."})
        << Joined(rig.log.lines);
    EXPECT_EQ(frame.Photos().Count(), 2u);
    EXPECT_TRUE(frame.Photos().LeftManag()->picture->IsLoaded());
    ASSERT_TRUE(frame.PlanOf(1));
    EXPECT_EQ(frame.PlanOf(1)->list2.Size(), planShapes - 1);
    EXPECT_GT(PlanNodeCount(frame), 0u);

    frame.bModified = true;
    rig.prompts->partlyReadAnswers = {MsgAnswer::Cancel};
    frame.RunCommand(CmdFileSave);
    EXPECT_EQ(rig.log.Count("ask partly read"), 1) << Joined(rig.log.lines);
    EXPECT_EQ(ReadFileBytes(saved.project), stored) << "nothing written over the file";
    frame.bModified = false;
}
