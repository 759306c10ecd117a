// TextDialogRunner: how a text label asks the user for its text, leader, anchor, colour and
// size. The program installs its modal text dialog; tests install their own answers. While
// none is installed every ask is cancelled. The runner is a process-wide setting.
#pragma once

#include <functional>
#include <optional>
#include <string>

// What the text dialog shows and gives back.
struct TextValues {
    std::string text;       // UTF-8, as typed
    bool leader = false;    // framed, with a leader line
    int anchor = 0;         // anchor code 1..6 (0 and other values: none chosen)
    unsigned colref = 0;    // red in the low byte, then green, then blue
    double size = 16.0;     // text size; the label's em size is size x 0.0625 m
};

// The dialog's end: the values at OK, nothing on Cancel; `closedByBox` tells that the close
// box ended it (the caller then closes the tools, once the dialog is gone).
struct TextAnswer {
    std::optional<TextValues> chosen;
    bool closedByBox = false;
};

// `edit` null: new-text mode, which starts from and updates the new-text settings; else
// edit mode, filled with the given label's values.
using TextDialogRunner = std::function<TextAnswer(const TextValues* edit)>;

void SetTextDialogRunner(TextDialogRunner runner);
TextAnswer RunTextDialog(const TextValues* edit);
