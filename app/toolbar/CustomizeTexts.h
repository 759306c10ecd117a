// CustomizeTexts: the Russian texts of the toolbar customisation, a catalogue in code. The
// customisation stands in for the desktop's own toolbar dialog, so it speaks the language
// of the desktop's dialogs: installed beside the toolkit's Russian catalogue, it answers
// for the menu entry "&Customize...", the dialog's title, its two lists' labels, its
// buttons and "Separator". The text and icon options the program adds to the dialog are
// the program's own texts and are not in it.
#pragma once

#include "app/texts/CodeCatalogue.h"

class CustomizeTexts final : public CodeCatalogue {
public:
    CustomizeTexts();
};
