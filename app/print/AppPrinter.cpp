/*
 * Keeps one printer for the session and runs the print dialog on it. While the dialog is open,
 * QuestionWatch records the texts of message boxes as they appear, and RunPrintDialog uses them to
 * note whether replacing the chosen PDF file was asked about. TakeReplaceAgreedInDialog hands that
 * note out once. PrepareAppPrinter opens the dialog only when it finds no usable file output or
 * printer.
 */
#include "app/print/AppPrinter.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<QPrinter>& PrinterSlot() {
    static std::unique_ptr<QPrinter> printer;
    return printer;
}

}  // namespace

QPrinter& AppPrinter() {
    // Taken by reference, so the new printer stays in the slot; after ReleaseAppPrinter the next
    // call makes a fresh one.
    auto& printer = PrinterSlot();
    if (!printer) printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer;
}

void ForceLandscape() {
    AppPrinter().setPageOrientation(QPageLayout::Landscape);
}

namespace {

QString& AgreedInDialog() {
    static QString file;
    return file;
}

// The questions boxes ask while a print dialog runs: the dialog's own question before it
// lets a print replace a file is one of them.
class QuestionWatch final : public QObject {
public:
    QuestionWatch() { qApp->installEventFilter(this); }
    ~QuestionWatch() override { qApp->removeEventFilter(this); }
    QuestionWatch(const QuestionWatch&) = delete;
    QuestionWatch& operator=(const QuestionWatch&) = delete;
    bool Asked(const QString& fileName) const {
        return std::any_of(texts_.begin(), texts_.end(), [&](const QString& t) { return t.contains(fileName); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* box = qobject_cast<QMessageBox*>(watched)) texts_.push_back(box->text());
        // False lets the event go on to the box; the watch only listens.
        return false;
    }

private:
    std::vector<QString> texts_;
};

// Runs the print dialog on the application's printer; notes whether it asked before
// replacing the file it was accepted with.
bool RunPrintDialog(QWidget* parent) {
    QPrinter& printer = AppPrinter();
    // Cleared first, so a cancelled dialog leaves no older agreement behind.
    AgreedInDialog().clear();
    QuestionWatch watch;
    QPrintDialog dialog(&printer, parent);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    const QString file = printer.outputFileName();
    // Checked before any printing, so a file found here existed already. The box texts are
    // searched for the bare name, for example plan.pdf for /out/plan.pdf.
    if (accepted && printer.outputFormat() == QPrinter::PdfFormat && !file.isEmpty() && QFileInfo(file).isFile() &&
        watch.Asked(QFileInfo(file).fileName()))
        AgreedInDialog() = file;
    return accepted;
}

}  // namespace

bool TakeReplaceAgreedInDialog(const QString& file) {
    // Without the empty check an empty name would equal a cleared note. The note is then cleared
    // even when the file differs.
    const bool agreed = !file.isEmpty() && AgreedInDialog() == file;
    AgreedInDialog().clear();
    return agreed;
}

void PrintSetup(QWidget* parent) { RunPrintDialog(parent); }

bool PrepareAppPrinter(QWidget* parent) {
    QPrinter& printer = AppPrinter();
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) return true;
    if (printer.outputFormat() == QPrinter::NativeFormat && printer.isValid() && !printer.printerName().isEmpty())
        return true;
    // Reached when no PDF file is named and the printer set so far is not usable.
    const QPrinterInfo standard = QPrinterInfo::defaultPrinter();
    if (!standard.isNull()) {
        printer.setPrinterName(standard.printerName());
        if (printer.isValid()) return true;
    }
    return RunPrintDialog(parent);
}

void ReleaseAppPrinter() {
    PrinterSlot().reset();
}
