/*
 * Checks the helpers that take the last part of a path, search for files by name or pattern, and
 * widen text.
 */
#include "model/system/SystemHelpers.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>

TEST(SystemHelpers, PathTail) {
    // Both kinds of slash separate, and a path that ends in one has an empty tail.
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\photos\\day1\\img.jpg", "img.jpg"}, {"img.jpg", "img.jpg"}, {"/home/u/фото.jpg", "фото.jpg"},
        {"dir\\", ""},                           {"", ""},
    };
    for (const auto& [path, tail] : cases) EXPECT_EQ(PathTail(path), tail) << path;
}

TEST(SystemHelpers, FileExistsIsAFileSearch) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString();
    // The temporary stream closes at the end of the statement, so the file exists before the
    // searches.
    std::ofstream(folder + "/calc.dll") << "x";
    EXPECT_TRUE(FileExists(folder + "/calc.dll"));
    EXPECT_TRUE(FileExists(folder + "/*.dll"));
    EXPECT_TRUE(FileExists(folder + "/calc.?ll"));
    EXPECT_TRUE(FileExists(folder));  // folders count
    EXPECT_FALSE(FileExists(folder + "/Calc.dll"));
    EXPECT_FALSE(FileExists(folder + "/*.jpg"));
    EXPECT_FALSE(FileExists(""));
    EXPECT_EQ(ToWide("xml3"), L"xml3");
}
