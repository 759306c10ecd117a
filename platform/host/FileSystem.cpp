#include "platform/host/FileSystem.h"

#include <glob.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

bool FileExists(const std::string& pattern) {
    if (pattern.empty()) return false;
    glob_t found{};
    const int result = ::glob(pattern.c_str(), GLOB_NOSORT | GLOB_NOESCAPE, nullptr, &found);
    const bool any = result == 0 && found.gl_pathc > 0;
    ::globfree(&found);
    return any;
}

std::optional<std::filesystem::path> DocumentsFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder)) return std::nullopt;
    return std::filesystem::path(QFile::encodeName(folder).toStdString());
}

std::filesystem::path ProfileFolder() { return std::filesystem::path(QFile::encodeName(QDir::homePath()).toStdString()); }

std::string PathFileName(std::string_view path) {
    const auto cut = path.find_last_of("/\\");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string PathFolder(std::string_view path) {
    const auto cut = path.find_last_of("/\\");
    return cut == std::string_view::npos ? std::string() : std::string(path.substr(0, cut + 1));
}
