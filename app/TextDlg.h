// TextDlg: the tool window "Заметки" where the investigator writes free notes about the
// scene; the text belongs to the project settings and can be printed. Owned by the main
// frame, one instance while the tool is open.
#pragma once

#include <filesystem>

#include "platform/ui/ToolWindow.h"

class QPlainTextEdit;
class QPrinter;
class QPushButton;
class ToolFrame;

class TextDlg : public ToolWindow {
    Q_OBJECT

public:
    // `dataFolder` holds "report.txt", the default notes.
    TextDlg(QWidget* frame, std::filesystem::path dataFolder);

    // Copies the editor's text into the project's notes, once per opening.
    void StoreText();
    // "Печать": the text on the application's printer (the print dialog only when there is
    // no default printer).
    void PrintNotes();
    // The close box and Esc: the text is stored, then the frame closes the tool.
    void CloseToolWindow() override;

    QPlainTextEdit* editor = nullptr;
    QPushButton* printButton = nullptr;
    bool stored = false;

protected:
    // Enter belongs to the editor (a line break), not to the tool window's Enter rule.
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The notes on `printer`, page after page: each page is the printable area cut to whole
// inches. Returns the number of pages printed (0 when not even one inch is printable or
// the printer cannot start).
int PrintNotesText(QPrinter& printer, const QString& text);

void RegisterTextDlg(ToolFrame& frame, const std::filesystem::path& dataFolder);
