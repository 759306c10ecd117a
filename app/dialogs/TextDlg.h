// TextDlg: the tool window "Заметки" where the investigator writes free notes about the
// scene; the text belongs to the project settings and can be printed. Owned by the main
// frame, one instance while the tool is open.
#pragma once

#include <QString>
#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/ui/ToolWindow.h"

class QLabel;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class ToolFrame;

// The editor lays a line out whole, and a line without a place to break costs it more than
// linearly (a few hundred KB of one line take seconds, 200 MB exhaust the memory). Notes
// within these bounds are shown whole and can be edited; longer ones are shown in part.
inline constexpr std::size_t kNotesShownBytes = 512 * 1024;  // the notes' UTF-8 bytes
inline constexpr qsizetype kNotesLineShownChars = 16 * 1024;  // one line's UTF-16 units

// What the window shows of `notes`: all of them, or their first kNotesShownBytes with each
// line cut to its first kNotesLineShownChars.
struct ShownNotes {
    QString text;
    bool whole = true;
};
ShownNotes NotesToShow(const std::string& notes);

class TextDlg : public ToolWindow {
    Q_OBJECT

public:
    // `dataFolder` holds "report.txt", the default notes.
    TextDlg(QWidget* frame, std::filesystem::path dataFolder);

    // Copies the editor's text into the project's notes, once per opening, when the user
    // changed it; notes shown in part are never written from the window.
    void StoreText();
    // The window shows only a part of the notes, read-only, with `notice` saying so.
    bool ShowsPart() const { return !shown_.whole; }
    // "Печать": the text on the application's printer (the print dialog only when there is
    // no default printer).
    void PrintNotes();
    // The close box and Esc: the text is stored, then the frame closes the tool.
    void CloseToolWindow() override;

    QPlainTextEdit* editor = nullptr;
    QPushButton* printButton = nullptr;
    QLabel* notice = nullptr;  // only when the notes are shown in part
    bool stored = false;

protected:
    // Enter belongs to the editor (a line break), not to the tool window's Enter rule.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ShownNotes shown_;  // what the editor was given
    QString loaded_;    // the editor's text right after it was given it
};

// The notes on `printer`, page after page: each page is the printable area cut to whole
// inches. Returns the number of pages printed (0 when not even one inch is printable or
// the printer cannot start).
int PrintNotesText(QPrinter& printer, const QString& text);

void RegisterTextDlg(ToolFrame& frame, const std::filesystem::path& dataFolder);
