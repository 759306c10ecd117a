/*
 * Stores the recent files in QSettings as separate numbered values, which Add reads, reorders and
 * writes back whole.
 */
#include "app/RecentFileList.h"

#include <QFileInfo>
#include <QSettings>

#include "app/CommandTable.h"

namespace {

QSettings Profile() { return QSettings("Local AppWizard-Generated Applications", "Kalder"); }

QString Key(int i) { return QString("Recent File List/File%1").arg(i + 1); }

}  // namespace

QStringList RecentFileList::Load() {
    QSettings settings = Profile();
    QStringList list;
    for (int i = 0; i < kRecentFileCount; ++i) {
        QString path = settings.value(Key(i)).toString();
        // An empty slot is skipped, so the list closes up over gaps.
        if (!path.isEmpty()) list << path;
    }
    return list;
}

void RecentFileList::Add(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList list = Load();
    list.removeAll(absolute);
    list.prepend(absolute);
    QSettings settings = Profile();
    for (int i = 0; i < kRecentFileCount; ++i) {
        // Slots past the end of the list are removed, so no old path stays behind a shorter list.
        if (i < list.size()) settings.setValue(Key(i), list[i]);
        else settings.remove(Key(i));
    }
}
