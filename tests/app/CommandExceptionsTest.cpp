// The project commands when something other than the program's own error escapes the
// project: memory that could not be had, a fault inside a library. Each command reports
// itself failed in a message, the program goes on, and the project keeps what it had.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "ShellFakes.h"
#include "app/frame/CommandTable.h"
#include "model/manag/CommandFailure.h"
#include "platform/Err.h"

namespace {

struct Thrown {
    const char* what;
    std::exception_ptr error;
    std::string reason;  // what the message says after the command
};

std::vector<Thrown> Exceptions() {
    return {
        {"bad_alloc", std::make_exception_ptr(std::bad_alloc()), kNoMemoryReason},
        {"runtime_error", std::make_exception_ptr(std::runtime_error("decoder fault")),
         std::string(kInternalFaultReason) + "decoder fault"},
    };
}

std::string AllLines(const ShellLog& log) {
    std::string all;
    for (const std::string& line : log.lines) all += line + " | ";
    return all;
}

}  // namespace

TEST(CommandExceptions, OpenAndCommandLineOpenReportAndStartEmpty) {
    for (const Thrown& t : Exceptions()) {
        SCOPED_TRACE(t.what);
        {
            FrameRig rig;
            rig.frame->bPhotosAfterNew = false;
            rig.project->openThrows = t.error;
            rig.prompts->openChoice = "/projects/b.zkv";
            rig.frame->RunCommand(CmdFileOpen);
            EXPECT_TRUE(rig.log.Has("message Проект не открыт. " + t.reason));
            EXPECT_EQ(rig.log.Count("reset"), 2);  // before the open and after its failure
            EXPECT_FALSE(rig.project->hasPhotos);
            EXPECT_EQ(rig.frame->Caption().toStdString(), "Без Имени.zkv");
        }
        {
            FrameRig rig;
            rig.project->openThrows = t.error;
            rig.frame->OpenDocumentPath("x/p.zkv");
            EXPECT_TRUE(rig.log.Has("message Проект не открыт. " + t.reason));
            EXPECT_FALSE(rig.project->hasPhotos);
            EXPECT_TRUE(rig.log.Has("nav buttons"));
        }
    }
}

TEST(CommandExceptions, MergeReportsAndLeavesTheProjectUnmarked) {
    for (const Thrown& t : Exceptions()) {
        SCOPED_TRACE(t.what);
        FrameRig rig;
        rig.project->hasPhotos = true;
        rig.project->path = "/projects/a.zkv";
        rig.project->mergeThrows = t.error;
        rig.prompts->openChoice = "/merged/b.zkv";
        rig.frame->RunCommand(CmdAddMeasuringObject);
        EXPECT_TRUE(rig.log.Has("message Мерный объект не добавлен. " + t.reason));
        EXPECT_FALSE(rig.frame->bModified);
        EXPECT_FALSE(rig.log.Has("reset"));
        EXPECT_TRUE(rig.project->hasPhotos);
        EXPECT_EQ(rig.project->path, "/projects/a.zkv");
    }
}

TEST(CommandExceptions, SaveReportsAndKeepsNameAndModifiedMark) {
    std::vector<Thrown> cases = Exceptions();
    // The program's own error keeps its text.
    cases.push_back({"Err", std::make_exception_ptr(Err("Failed Commit")), ""});
    for (const Thrown& t : cases) {
        SCOPED_TRACE(t.what);
        FrameRig rig;
        rig.project->hasPhotos = true;
        rig.project->path = "/projects/a.zkv";
        rig.frame->bModified = true;
        rig.frame->SetCaption("a.zkv");
        rig.project->saveThrows = t.error;
        rig.frame->RunCommand(CmdFileSave);
        const std::string message = t.reason.empty() ? "message Failed Commit" : "message Проект не сохранен. " + t.reason;
        EXPECT_TRUE(rig.log.Has(message)) << AllLines(rig.log);
        EXPECT_TRUE(rig.frame->bModified);
        EXPECT_EQ(rig.project->path, "/projects/a.zkv");
        EXPECT_EQ(rig.frame->Caption().toStdString(), "a.zkv");
    }
}
