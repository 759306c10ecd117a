// The size column of the toolkit's own file dialogs in Russian units ("кБ", "МБ"): the
// toolkit writes sizes with the binary-prefix units of its locale data ("KiB", "MiB"),
// which no catalogue reaches. The dialog owns the model it is given.
#pragma once

class QFileDialog;

// Puts a model over the dialog's file list that writes file sizes in Russian units and
// passes everything else through unchanged.
void ShowFileSizesInRussian(QFileDialog& dialog);
