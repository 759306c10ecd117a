// SaveDialogShot: with ZKV_TEST_DIALOG_SHOTS=<folder> set, a dialog test saves the window it
// has open as <folder>/<name>.png (the screenshots of docs/ are made this way); otherwise
// nothing happens.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QPixmap>
#include <QWidget>

inline void SaveDialogShot(QWidget& window, const char* name) {
    const QByteArray folder = qgetenv("ZKV_TEST_DIALOG_SHOTS");
    if (folder.isEmpty()) return;
    window.grab().save(QDir(QString::fromLocal8Bit(folder)).filePath(QString::fromUtf8(name) + ".png"));
}
