// PdfFileOutput: a print into a PDF file is written as every file of the program is. For
// the length of one print job the printer draws into a private staging file; once the job
// has ended and the document is whole, it replaces the chosen file through the durable
// write. Until then, and whenever anything fails, the chosen file stays as it was.
// Owned by the print command for the length of its job; a printer that prints on paper
// passes through untouched.
#pragma once

#include <QString>
#include <memory>
#include <string>

class QPrinter;
class QTemporaryFile;

class PdfFileOutput {
public:
    explicit PdfFileOutput(QPrinter& printer);
    // Gives the printer back the file name that was chosen.
    ~PdfFileOutput();
    PdfFileOutput(const PdfFileOutput&) = delete;
    PdfFileOutput& operator=(const PdfFileOutput&) = delete;

    // Empty when the job may run; otherwise the message to show instead of printing (no
    // staging file could be made, so nothing would reach the chosen file).
    std::string Refusal() const { return refusal_; }
    // True when the job may go on to replace the chosen file: no such file exists yet (or
    // it is no regular file, which Commit refuses with its reason), or the user answers Yes
    // to the question the save choosers ask before they replace a file, or the print dialog
    // that chose the file asked that question itself. A printer that prints on paper needs
    // no answer.
    bool ReplaceAgreed() const;
    // After the job's painter has ended: puts the document in place when the job drew at
    // least one sheet (`printed`). Empty when that is done or nothing was to be written,
    // otherwise the message to show, with the reason; the chosen file is then unchanged.
    std::string Commit(bool printed);

private:
    QPrinter& printer_;
    QString chosen_;
    std::unique_ptr<QTemporaryFile> staging_;
    std::string refusal_;
};
