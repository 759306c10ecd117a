#include "app/texts/FileDialogTexts.h"

namespace {

// The kind of a folder, and of the root folder as "Компьютер" lists it. The dialogs list
// no other entry that is not a file.
constexpr CodeText kTexts[] = {
    {"QAbstractFileIconProvider", "Folder", "Папка"},
    {"QAbstractFileIconProvider", "Drive", "Диск"},
};

}  // namespace

FileDialogTexts::FileDialogTexts() : CodeCatalogue(kTexts) {}
