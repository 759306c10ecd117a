#include "PartlyReadSave.h"

#include <gtest/gtest.h>

#include "app/frame/CommandTable.h"
#include "app/frame/FramePrompts.h"
#include "common/PictureFixtures.h"

void ExpectCancelledSaveLeavesFile(ProgramRig& rig, const std::filesystem::path& file, const std::string& original) {
    CMainFrame& frame = *rig.frame;
    frame.bModified = true;
    rig.log.lines.clear();
    rig.prompts->partlyReadAnswers = {MsgAnswer::Cancel};
    frame.RunCommand(CmdFileSave);
    EXPECT_EQ(rig.log.Count("ask partly read"), 1) << Joined(rig.log.lines);
    EXPECT_EQ(ReadFileBytes(file), original) << "nothing written over the file";
}
