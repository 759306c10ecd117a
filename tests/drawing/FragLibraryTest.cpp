// The fragment library as the tree lists it: every entry at the top, below it folders and
// paths holding ".frag", sorted, symbolic-link loops not entered; item paths and files.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <unistd.h>

#include "common/TempFolder.h"
#include "drawing/fragments/FragLibrary.h"
#include "model/xml/StgFile.h"
#include "platform/host/DurableFile.h"

namespace {

namespace fs = std::filesystem;

void Touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "x";
}

// "name[child child ...]" for a quick look at the whole tree.
std::string Shape(const std::vector<LibraryItem>& items) {
    std::string out;
    for (const LibraryItem& item : items) {
        if (!out.empty()) out += " ";
        out += item.name;
        if (!item.children.empty()) out += "[" + Shape(item.children) + "]";
    }
    return out;
}

TEST(FragLibrary, ListsByTheTreeRules) {
    TempFolder dir("zkv-lib");
    const fs::path lib = dir / u8"библиотека";
    Touch(lib / "readme.txt");
    Touch(lib / u8"Стрелка север.frag");
    Touch(lib / "a" / "x.frag.bak");
    Touch(lib / "a" / "y.png");
    Touch(lib / "a" / "A.FRAG");
    Touch(lib / "a" / "b" / "q.frag");
    Touch(lib / u8"Знаки" / u8"стоп.frag");
    Touch(lib / u8"Знаки" / u8"Пешеходный переход.frag");
    fs::create_directories(lib / "empty");
    fs::create_directory_symlink("..", lib / "a" / "loop");
    const std::vector<LibraryItem> items = ListFragmentLibrary(lib);
    // A top-level file of any kind is listed; "A.FRAG" and "y.png" are not; the loop is
    // listed but not entered; nothing is lost to a skipped first entry. The Russian order
    // puts Cyrillic names before Latin ones and ignores case.
    EXPECT_EQ(Shape(items), std::string("Знаки[Пешеходный переход.frag стоп.frag] Стрелка север.frag ") +
                                "a[b[q.frag] loop x.frag.bak] empty readme.txt");
    EXPECT_TRUE(ListFragmentLibrary(dir / "missing").empty());
}

// A fragment save cut off before its rename: the compound file part written into its
// temporary, which a killed program never removes.
fs::path LeaveCutOffFragmentSave(const fs::path& target) {
    fs::path temporary;
    const int fd = CreateTemporaryBeside(target, temporary);
    EXPECT_GE(fd, 0);
    std::ofstream(temporary, std::ios::binary) << std::ifstream(target, std::ios::binary).rdbuf();
    if (fd >= 0) ::close(fd);
    return temporary;
}

void SaveFragmentFile(const fs::path& file) {
    StgFile stg;
    stg.Create(file);
    stg.WriteStream("<?xml version=\"1.0\"?>\n<name>\n</name>\n", "xml");
    stg.Commit();
}

TEST(FragLibrary, TheTemporariesOfACutOffSaveAreNoItems) {
    TempFolder dir("zkv-lib");
    const fs::path lib = dir / u8"библиотека";
    fs::create_directories(lib / "cars");
    SaveFragmentFile(lib / "wheel.frag");
    SaveFragmentFile(lib / "cars" / "wheel.frag");
    const fs::path top = LeaveCutOffFragmentSave(lib / "wheel.frag");
    const fs::path below = LeaveCutOffFragmentSave(lib / "cars" / "wheel.frag");
    ASSERT_TRUE(fs::exists(top));
    ASSERT_TRUE(fs::exists(below));
    Touch(lib / "cars" / ".wheel.frag.old");  // a hidden file of the user's own is listed as before
    EXPECT_EQ(Shape(ListFragmentLibrary(lib)), "cars[.wheel.frag.old wheel.frag] wheel.frag");

    // The next save of the same fragment clears what the cut-off one left.
    SaveFragmentFile(lib / "cars" / "wheel.frag");
    EXPECT_FALSE(fs::exists(below));
    EXPECT_TRUE(fs::exists(top));
}

TEST(FragLibrary, ItemPathsJoinWithBackslashAndNameTheFile) {
    EXPECT_EQ(LibraryItemPath({}), "");
    EXPECT_EQ(LibraryItemPath({"top.frag"}), "top.frag");
    EXPECT_EQ(LibraryItemPath({"Знаки", "стоп.frag"}), "Знаки\\стоп.frag");
    EXPECT_EQ(LibraryFilePath("/lib", "Знаки\\стоп.frag"), fs::path("/lib") / u8"Знаки" / u8"стоп.frag");
    struct Case {
        const char* path;
        bool opens;
    } cases[] = {{"a\\x.frag", true}, {"fragments", true}, {"readme.txt", false}, {"A.FRAG", false}};
    for (const Case& c : cases) EXPECT_EQ(IsFragmentItemPath(c.path), c.opens) << c.path;
}

}  // namespace
