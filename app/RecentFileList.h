// The recent-file list of 4 entries in the settings profile (group "Recent File List",
// values "File1".."File4", most recent first). Read and written on demand, never cached.
#pragma once

#include <QString>
#include <QStringList>

class RecentFileList {
public:
    static QStringList Load();
    // Puts the absolute form of the path first, dropping an older copy and the fifth entry.
    static void Add(const QString& path);
};
