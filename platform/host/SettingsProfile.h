// SettingsProfile: the per-user settings kept between runs (the recent-file list, the
// toolbar layout, the video-lessons server), under "Local AppWizard-Generated
// Applications"/"Kalder". Owned by the application.
#pragma once

#include <QSettings>

#include <optional>
#include <string>
#include <vector>

class SettingsProfile {
public:
    static constexpr int kRecentFileCount = 4;

    // The user's profile of the program (QSettings native format, user scope).
    SettingsProfile();

    // The recent files, most recent first, at most kRecentFileCount.
    std::vector<std::string> RecentFiles() const;
    // Puts the path first (made absolute), drops an earlier entry of the same path and
    // the entries past the fourth, and stores the list at once. Paths compare exactly,
    // as Linux file names do (letter case counts). An empty path changes nothing.
    void AddRecentFile(const std::string& path);

    // The stored layout bytes of toolbar `number` (value "ToolBarEx<number>" in the
    // subkey "Settings"); none when it was never saved.
    std::optional<std::string> ToolBarState(int number) const;
    void SetToolBarState(int number, const std::string& bytes);

    // The server the video lessons are downloaded from (value "VideoLessonsServer" in the
    // subkey "Settings"), as the user wrote it; empty when none is set, which is the
    // default. The program only reads it: the user sets it in the profile file.
    std::string VideoLessonsServer() const;

private:
    void StoreRecentFiles(const std::vector<std::string>& files);

    mutable QSettings settings_;
};
