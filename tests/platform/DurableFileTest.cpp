// The durable write every file of the program goes through: whole content replaced, mode
// kept, nothing left behind on failure, the old file untouched when the write fails.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "common/PictureFixtures.h"
#include "common/TempFolder.h"
#include "platform/host/DurableFile.h"

namespace {

int EntriesIn(const std::filesystem::path& folder) {
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++n;
    return n;
}

TEST(DurableFile, WritesNewAndReplacesOldFilesWhole) {
    TempFolder dir{"durable"};
    const auto file = dir / "a.txt";
    ASSERT_TRUE(WriteFileDurably(file, std::string("x\0y", 3)));
    EXPECT_EQ(ReadFileBytes(file), std::string("x\0y", 3));
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    ASSERT_TRUE(WriteFileDurably(file, ""));
    EXPECT_EQ(ReadFileBytes(file), "");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(EntriesIn(dir.Path()), 1);
}

TEST(DurableFile, AFailedWriteLeavesTheOldStateAndNoTemporary) {
    TempFolder dir{"durable"};
    EXPECT_FALSE(WriteFileDurably(dir / "no" / "such" / "folder.txt", "x"));
    EXPECT_FALSE(WriteFileDurably(dir.Path() / "", "x"));  // no file name
    const auto folder = dir / "taken";
    std::filesystem::create_directory(folder);
    EXPECT_FALSE(WriteFileDurably(folder, "x"));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(EntriesIn(dir.Path()), 1);
}

}  // namespace
