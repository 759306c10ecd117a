// Commands of the real main window on a machine that cannot give the memory of a
// photograph: the open, the merge and the photograph loading say so and stop; the program
// goes on, and what was in memory before the command stays.
#include <QImageReader>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "FailingAllocator.h"
#include "ProgramRig.h"
#include "SceneShots.h"
#include "app/BmpPathDlg.h"
#include "app/CommandTable.h"
#include "common/FakeHost.h"
#include "common/TempFolder.h"
#include "model/manag/CommandFailure.h"
#include "model/manag/ManagList.h"
#include "model/manag/ManagPlan.h"
#include "model/picture/BmpRect.h"
#include "model/settings/CommonData.h"

namespace fs = std::filesystem;

namespace {

// A measured scene saved as a project, with the byte counts of its two photographs: each
// photograph's stored picture stream holds its file's bytes, read into one block.
struct SavedScene {
    TempFolder folder{"zkv-out-of-memory"};
    HomeFolder home{folder.Path()};
    SceneShots scene = MakeSceneShots(folder.Path());
    FakeHost host;
    fs::path project = folder / "scene.zkv";
    std::size_t leftBytes = 0, rightBytes = 0;

    void Make() {
        ProgramRig rig;
        ASSERT_NO_FATAL_FAILURE(MeasureScene(rig, scene, host));
        rig.prompts->saveChoice = project;
        rig.frame->RunCommand(CmdFileSaveAs);
        ASSERT_TRUE(fs::exists(project));
        leftBytes = fs::file_size(scene.leftFile);
        rightBytes = fs::file_size(scene.rightFile);
    }
};

std::size_t PlanNodeCount(CMainFrame& frame) { return frame.PlanOf(1)->list1.Size(); }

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
