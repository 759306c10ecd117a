// "zkv.txt", the side lengths kept between sessions: created in a new Documents folder,
// read when it holds three numbers, silently rewritten when it does not, and written in
// the C locale with CR LF whatever the user's locale. A FIFO or a device in its place is
// neither waited on nor replaced.
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "common/ChildRun.h"
#include "common/FileBytes.h"
#include "common/LocaleGuard.h"
#include "common/TempHome.h"
#include "photogrammetry/SideLengthFile.h"
#include "platform/text/Numbers.h"

TEST(SideLengthFile, MissingFileIsCreatedWithTheDocumentsFolder) {
    TempHome home;
    ASSERT_FALSE(std::filesystem::exists(home.Documents()));
    EnsureSideLengthFile();
    EXPECT_EQ(ReadFileBytes(home.Documents() / "zkv.txt"), "1.7\r\n1.7\r\n1.7\r\n");

    // An existing file is left as it is.
    WriteFileBytes(home.Documents() / "zkv.txt", "2 3 4");
    EnsureSideLengthFile();
    EXPECT_EQ(ReadFileBytes(home.Documents() / "zkv.txt"), "2 3 4");
}

TEST(SideLengthFile, DialogSidesFromTheFileOrTheEnteredOnes) {
    const MeasuringSides entered{2.0, 2.5, 3.0};
    const std::string enteredText = "2\r\n2.5\r\n3\r\n";
    struct Case {
        const char* why;
        std::optional<std::string> content;  // none: no file
        MeasuringSides sides;
        std::string fileAfter;
    } cases[] = {
        {"no file", std::nullopt, entered, enteredText},
        {"three lines", "2.5\r\n3\r\n4.1\r\n", {2.5, 3, 4.1}, "2.5\r\n3\r\n4.1\r\n"},
        {"one line, LF, more after", "2.5 3 4.1 extra\n", {2.5, 3, 4.1}, "2.5 3 4.1 extra\n"},
        {"two numbers", "2.5\r\n3\r\n", entered, enteredText},
        {"text", "длина\r\n", entered, enteredText},
        {"text after two numbers", "1 2 x", entered, enteredText},
        {"a number beyond doubles", "1e999 1 1", entered, enteredText},
        {"one beyond doubles at the end", "1 1 -1e400", entered, enteredText},
        // Numbers that make no triangle are sides all the same: applying them refuses them.
        {"no triangle", "-1 0 5", {-1, 0, 5}, "-1 0 5"},
        {"empty", "", entered, enteredText},
    };
    for (const auto& c : cases) {
        TempHome home;
        const auto file = home.Documents() / "zkv.txt";
        if (c.content) {
            std::filesystem::create_directories(home.Documents());
            WriteFileBytes(file, *c.content);
        }
        EXPECT_EQ(SideLengthsForDialog(entered), c.sides) << c.why;
        EXPECT_EQ(ReadFileBytes(file), c.fileAfter) << c.why;
    }
}

TEST(SideLengthFile, WrittenInTheCLocaleWithSixDigits) {
    for (const char* locale : kNumberTestLocales) {
        LocaleGuard guard(locale);
        if (!guard.Active()) continue;
        TempHome home;
        SaveSideLengths({12.3456789, 1e-05, 1700000});
        EXPECT_EQ(ReadFileBytes(home.Documents() / "zkv.txt"), "12.3457\r\n1e-05\r\n1.7e+06\r\n") << locale;
        EXPECT_EQ(ParseSideLengths("12.3457\r\n1e-05\r\n1.7e+06\r\n"), (MeasuringSides{12.3457, 1e-05, 1.7e+06}))
            << locale;
    }
}

namespace {

// The dialog's sides over the file at the path given, with the sides 2, 2.5 and 3 entered,
// and whether the file itself reads.
const ChildBody kDialogSides("SideLengthFile.DialogSides", [](const std::string& file) {
    const MeasuringSides got = SideLengthsForDialog({2.0, 2.5, 3.0});
    return std::string(ReadSideLengthFile(file) ? "read" : "none") + " " + FormatFixed(got.AB, 6) + " " +
           FormatFixed(got.BC, 6) + " " + FormatFixed(got.CA, 6);
});

}  // namespace

// The dialog's reading runs in a guarded child: a FIFO or a link to /dev/zero standing as
// the file gives the entered sides at once and stays as it was.
TEST(SideLengthFile, AFifoOrADeviceInItsPlaceIsNeitherReadNorReplaced) {
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "FIFO" : "link to /dev/zero");
        TempHome home;
        std::filesystem::create_directories(home.Documents());
        const auto file = home.Documents() / "zkv.txt";
        if (fifo)
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        else
            std::filesystem::create_symlink("/dev/zero", file);
        // The child has the test's home: it inherits HOME.
        const std::optional<std::string> sides = RunInChild(kDialogSides, file.string(), std::chrono::seconds(10));
        EXPECT_EQ(sides.value_or("did not end"), "none 2.000000 2.500000 3.000000");
        EXPECT_EQ(std::filesystem::symlink_status(file).type(),
                  fifo ? std::filesystem::file_type::fifo : std::filesystem::file_type::symlink);
    }
}
