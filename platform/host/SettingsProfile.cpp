/*
 * Keeps small values in one QSettings store, the recent files in one group and everything else in
 * another. Each accessor, const or not, opens its group and closes it before returning, because
 * the group prefix is state of the shared settings_ object and would otherwise be put before the
 * next key. The setters end with a sync, so a change is written out at once.
 */
#include "platform/host/SettingsProfile.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

const QString kRecentGroup = "Recent File List";
const QString kSettingsGroup = "Settings";

// Keys count from 1 while the list counts from 0: index 0 is File1, index 3 is File4.
QString RecentKey(int index) { return QString("File%1").arg(index + 1); }
QString ToolBarKey(int number) { return QString("ToolBarEx%1").arg(number); }
const QString kVideoLessonsServerKey = "VideoLessonsServer";

std::string AbsolutePath(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    // Only the text is normalised, so a symbolic link and its target remain two entries; without a
    // working directory the path is kept as given.
    return ec ? path : absolute.lexically_normal().string();
}

}  // namespace

SettingsProfile::SettingsProfile()
    : settings_(QSettings::NativeFormat, QSettings::UserScope, "Local AppWizard-Generated Applications", "Kalder") {}

std::vector<std::string> SettingsProfile::RecentFiles() const {
    std::vector<std::string> files;
    settings_.beginGroup(kRecentGroup);
    for (int i = 0; i < kRecentFileCount; ++i) {
        const std::string file = settings_.value(RecentKey(i)).toString().toStdString();
        // Empty slots are skipped: with only File1 and File3 stored, the result has two entries.
        if (!file.empty()) files.push_back(file);
    }
    settings_.endGroup();
    return files;
}

void SettingsProfile::AddRecentFile(const std::string& path) {
    if (path.empty()) return;
    const std::string entry = AbsolutePath(path);
    std::vector<std::string> files = RecentFiles();
    // Erasing before inserting keeps a repeat from pushing out another file: adding C to A, B, C,
    // D gives C, A, B, D.
    files.erase(std::remove(files.begin(), files.end(), entry), files.end());
    files.insert(files.begin(), entry);
    if (files.size() > std::size_t(kRecentFileCount)) files.resize(kRecentFileCount);
    StoreRecentFiles(files);
}

void SettingsProfile::StoreRecentFiles(const std::vector<std::string>& files) {
    settings_.beginGroup(kRecentGroup);
    for (int i = 0; i < kRecentFileCount; ++i) {
        if (i < int(files.size())) settings_.setValue(RecentKey(i), QString::fromStdString(files[i]));
        else settings_.remove(RecentKey(i));
    }
    settings_.endGroup();
    settings_.sync();
}

std::optional<std::string> SettingsProfile::ToolBarState(int number) const {
    settings_.beginGroup(kSettingsGroup);
    const QVariant value = settings_.value(ToolBarKey(number));
    settings_.endGroup();
    if (!value.isValid()) return std::nullopt;
    return value.toByteArray().toStdString();
}

void SettingsProfile::SetToolBarState(int number, const std::string& bytes) {
    settings_.beginGroup(kSettingsGroup);
    settings_.setValue(ToolBarKey(number), QByteArray::fromStdString(bytes));
    settings_.endGroup();
    settings_.sync();
}

std::string SettingsProfile::VideoLessonsServer() const {
    settings_.beginGroup(kSettingsGroup);
    const QString server = settings_.value(kVideoLessonsServerKey).toString();
    settings_.endGroup();
    return server.toStdString();
}
