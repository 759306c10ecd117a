/*
 * Runs SettingsProfile against a QSettings store redirected into a temporary folder, and checks
 * both what it returns and what lands on disk. The fixture redirects the path before a test body
 * builds a profile, and that order matters because QSettings::setPath does not affect QSettings
 * objects that already exist. Tests look at the stored values from three sides: through the same
 * profile, through a second one, and through a plain QSettings or a hand-written file.
 */
#include <gtest/gtest.h>

#include <QSettings>
#include <QStandardPaths>

#include <filesystem>
#include <fstream>

#include "common/TempFolder.h"
#include "platform/host/SettingsProfile.h"

namespace {

// Points the user-scope settings at a temporary folder, never at the real profile.
class SettingsProfileTest : public ::testing::Test {
protected:
    // The path set here holds for the whole process, so the usual location is kept to be put back.
    // The destructor body restores it before dir_ is destroyed.
    SettingsProfileTest() : previous_(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)) {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(dir_.Path().string()));
    }
    ~SettingsProfileTest() override { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, previous_); }

    TempFolder dir_{"zkv-settings"};
    QString previous_;
};

TEST_F(SettingsProfileTest, RecentFilesKeepFourMostRecentFirstWithoutRepeats) {
    SettingsProfile profile;
    EXPECT_TRUE(profile.RecentFiles().empty());
    // Five paths go into a list of four: each new one takes the front, so /p/a.zkv, the oldest,
    // drops off the end.
    for (const char* path : {"/p/a.zkv", "/p/b.zkv", "/p/c.zkv", "/p/d.zkv", "/p/e.zkv"}) profile.AddRecentFile(path);
    EXPECT_EQ(profile.RecentFiles(), (std::vector<std::string>{"/p/e.zkv", "/p/d.zkv", "/p/c.zkv", "/p/b.zkv"}));

    profile.AddRecentFile("/p/c.zkv");  // an entry already listed moves to the front
    EXPECT_EQ(profile.RecentFiles(), (std::vector<std::string>{"/p/c.zkv", "/p/e.zkv", "/p/d.zkv", "/p/b.zkv"}));
    // The path reduces to /p/C.zkv, which differs from /p/c.zkv and so counts as new; /p/b.zkv is
    // pushed out.
    profile.AddRecentFile("/p/./sub/../C.zkv");  // letter case counts; the path is normalised
    EXPECT_EQ(profile.RecentFiles(), (std::vector<std::string>{"/p/C.zkv", "/p/c.zkv", "/p/e.zkv", "/p/d.zkv"}));
    profile.AddRecentFile("");
    EXPECT_EQ(profile.RecentFiles().size(), 4u);
}

TEST_F(SettingsProfileTest, ValuesLieWhereTheProgramKeepsThemAndSurviveARestart) {
    {
        // This profile is destroyed before the checks, so the values have to come from the
        // settings store and not from its members.
        SettingsProfile profile;
        profile.AddRecentFile("/p/Проект 1.zkv");
        profile.AddRecentFile("/p/b.zkv");
        // The length is given because the bytes hold NULs: 4 + 4 + 6 letters = 14. Without it the
        // string would end after the first byte.
        profile.SetToolBarState(1, std::string("\x01\0\0\0\x02\0\0\0layout", 14));
    }
    QSettings raw(QSettings::NativeFormat, QSettings::UserScope, "Local AppWizard-Generated Applications", "Kalder");
    EXPECT_EQ(raw.value("Recent File List/File1").toString(), "/p/b.zkv");
    EXPECT_EQ(raw.value("Recent File List/File2").toString(), "/p/Проект 1.zkv");
    EXPECT_FALSE(raw.contains("Recent File List/File3"));
    EXPECT_EQ(raw.value("Settings/ToolBarEx1").toByteArray(), QByteArray("\x01\0\0\0\x02\0\0\0layout", 14));

    SettingsProfile again;
    EXPECT_EQ(again.RecentFiles(), (std::vector<std::string>{"/p/b.zkv", "/p/Проект 1.zkv"}));
    EXPECT_EQ(again.ToolBarState(1), std::string("\x01\0\0\0\x02\0\0\0layout", 14));
    EXPECT_FALSE(again.ToolBarState(2));
}

TEST_F(SettingsProfileTest, TheVideoLessonsServerIsEmptyUntilTheUserSetsItInTheProfileFile) {
    EXPECT_EQ(SettingsProfile().VideoLessonsServer(), "");
    // The file and the line the README tells the user to write.
    const std::filesystem::path file = dir_ / "Local AppWizard-Generated Applications" / "Kalder.conf";
    std::filesystem::create_directories(file.parent_path());
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // next profile reads it.
    std::ofstream(file) << "[Settings]\nVideoLessonsServer=https://help.example.org\n";
    EXPECT_EQ(SettingsProfile().VideoLessonsServer(), "https://help.example.org");
}

TEST_F(SettingsProfileTest, RelativePathsAreStoredAbsolute) {
    SettingsProfile profile;
    profile.AddRecentFile("project.zkv");
    ASSERT_EQ(profile.RecentFiles().size(), 1u);
    EXPECT_EQ(profile.RecentFiles()[0], (std::filesystem::current_path() / "project.zkv").string());
}

}  // namespace
