// The two platform helpers the crater dialogs and report lean on, as they use them: the
// durable whole-file write and the reading of numbers typed with '.' or ','.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "common/TempFolder.h"
#include "platform/host/DurableFile.h"
#include "platform/text/Numbers.h"

TEST(TypedNumber, PointOrCommaAndNothingElse) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"1.5", true, 1.5}, {"1,5", true, 1.5},   {" -2,25 ", true, -2.25}, {"3", true, 3.0},
        {"1e2", true, 100}, {"", false, 0},       {"abc", false, 0},        {"1,5,2", false, 0},
        {"1.5,2", false, 0}, {"1.5x", false, 0},  {"1e999", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<double> v = ParseTypedNumber(c.text);
        EXPECT_EQ(v.has_value(), c.ok);
        if (v && c.ok) EXPECT_EQ(*v, c.value);
    }
}

TEST(DurableFile, ReplacesWholeAndLeavesNoTemporary) {
    TempFolder dir;
    const auto target = dir / "out.txt";
    ASSERT_TRUE(WriteFileDurably(target, "first"));
    ASSERT_TRUE(WriteFileDurably(target, std::string("sec\0ond", 7)));
    std::ifstream f(target, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    EXPECT_EQ(s.str(), std::string("sec\0ond", 7));
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path())) ++files;
    EXPECT_EQ(files, 1);
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);  // not the private mode of a temporary file
}

TEST(DurableFile, MissingFolderFails) {
    TempFolder dir;
    EXPECT_FALSE(WriteFileDurably(dir / "none" / "out.txt", "x"));
    EXPECT_FALSE(std::filesystem::exists(dir / "none"));
}
