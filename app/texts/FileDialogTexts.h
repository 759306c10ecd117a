// FileDialogTexts: the Russian texts the toolkit's file dialogs show that its own Russian
// catalogue lacks, a catalogue in code installed after the toolkit's. The toolkit names
// the kind of an entry ("Folder", "Drive") under a context its catalogue does not
// know yet, so the type column of "Открыть", "Сохранить как" and the photograph dialogs
// would read "Folder". The words are the ones the toolkit's catalogue gives these kinds
// under its older context. File kinds come from the desktop's type database in the
// desktop's language, and sizes from the locale; neither passes through a catalogue.
#pragma once

#include "app/texts/CodeCatalogue.h"

class FileDialogTexts final : public CodeCatalogue {
public:
    FileDialogTexts();
};
