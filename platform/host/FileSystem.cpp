/*
 * Finds the user's folders through Qt, converting their names to the file system's encoding, and
 * cuts the folder part off a path.
 */
#include "platform/host/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

std::optional<std::filesystem::path> DocumentsFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder)) return std::nullopt;
    return std::filesystem::path(QFile::encodeName(folder).toStdString());
}

std::filesystem::path ProfileFolder() { return std::filesystem::path(QFile::encodeName(QDir::homePath()).toStdString()); }

std::string PathFolder(std::string_view path) {
    const auto cut = path.find_last_of("/\\");
    // The + 1 keeps the separator: "a/b.txt" gives "a/".
    return cut == std::string_view::npos ? std::string() : std::string(path.substr(0, cut + 1));
}
