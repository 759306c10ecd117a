// MakeFileDialog: the toolkit's own file dialog as every chooser of the program shows it.
// The toolkit writes sizes with the binary-prefix units of its locale data ("KiB", "MiB"),
// which no catalogue reaches, so each dialog made here lists sizes in Russian units ("кБ",
// "МБ"), over the options given; the kinds of folders and drives ("Папка", "Диск") come from the catalogue the
// application installs. The caller owns the dialog and sets its mode, filters and folder.
#pragma once

#include <QFileDialog>
#include <QString>
#include <memory>

std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* parent, const QString& title, QFileDialog::Options options = {});
