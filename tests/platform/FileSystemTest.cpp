/*
 * Checks that a path is cut after its last separator, with slash and backslash counting alike, and
 * that the documents folder is made, then found again, inside a profile redirected to a temporary
 * folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "common/EnvGuard.h"
#include "common/TempFolder.h"
#include "platform/host/FileSystem.h"

namespace {

TEST(FileSystem, FolderPartEndsAtEitherSeparator) {
    struct Case {
        std::string path, folder;
    };
    const Case cases[] = {
        {"/home/u/project.zkv", "/home/u/"},
        {"C:\\Фото\\снимок.jpg", "C:\\Фото\\"},
        {"a/b\\c.txt", "a/b\\"},
        {"a\\b/c.txt", "a\\b/"},
        {"plain.txt", ""},
        {"folder/", "folder/"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(PathFolder(c.path), c.folder) << c.path;
}

TEST(FileSystem, DocumentsFolderIsCreatedInTheProfileWhenMissing) {
    TempFolder home("zkv-home");
    // Both variables are set before the first lookup, so it resolves inside the empty temporary
    // profile and not in the real account's.
    EnvGuard homeVar("HOME", home.Path().string());
    EnvGuard configVar("XDG_CONFIG_HOME", (home / ".config").string());
    EXPECT_EQ(ProfileFolder(), home.Path());
    const auto documents = DocumentsFolder();
    ASSERT_TRUE(documents);
    EXPECT_EQ(documents->parent_path(), home.Path());
    EXPECT_TRUE(std::filesystem::is_directory(*documents));
    EXPECT_EQ(DocumentsFolder(), documents);  // an existing folder is simply found
}

}  // namespace
