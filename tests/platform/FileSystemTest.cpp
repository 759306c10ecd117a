#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "common/TempFolder.h"
#include "platform/host/FileSystem.h"

namespace {

TEST(FileSystem, FileExistsSearchesWithWildcardsAndCountsFolders) {
    TempFolder dir("zkv-fs");
    std::ofstream(dir / "fotoBase1.xml").close();
    std::ofstream(dir / "снимок 1.JPG").close();
    std::ofstream(dir / "back\\slash").close();
    std::filesystem::create_directory(dir / "шаблоны");
    const std::string d = dir.Path().string() + "/";
    struct Case {
        std::string pattern;
        bool found;
    };
    const Case cases[] = {
        {d + "fotoBase1.xml", true},
        {d + "fotobase1.xml", false},  // names keep their case
        {d + "missing.xml", false},
        {d + "*.xml", true},
        {d + "*.frag", false},
        {d + "снимок ?.JPG", true},
        {d + "[fg]oto*", true},
        {d + "шаблоны", true},
        {d + "шаб*", true},
        {d + "back\\slash", true},
        {d, true},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(FileExists(c.pattern), c.found) << c.pattern;
}

TEST(FileSystem, PathsSplitAtEitherSeparator) {
    struct Case {
        std::string path, folder, name;
    };
    const Case cases[] = {
        {"/home/u/project.zkv", "/home/u/", "project.zkv"},
        {"C:\\Фото\\снимок.jpg", "C:\\Фото\\", "снимок.jpg"},
        {"a/b\\c.txt", "a/b\\", "c.txt"},
        {"a\\b/c.txt", "a\\b/", "c.txt"},
        {"plain.txt", "", "plain.txt"},
        {"folder/", "folder/", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PathFolder(c.path), c.folder) << c.path;
        EXPECT_EQ(PathFileName(c.path), c.name) << c.path;
        EXPECT_EQ(PathFolder(c.path) + PathFileName(c.path), c.path);
    }
}

// Sets an environment variable for one test and puts the old value back.
class EnvGuard {
public:
    EnvGuard(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~EnvGuard() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(FileSystem, DocumentsFolderIsCreatedInTheProfileWhenMissing) {
    TempFolder home("zkv-home");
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
