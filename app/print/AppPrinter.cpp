#include "app/print/AppPrinter.h"

#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <memory>

namespace {

std::unique_ptr<QPrinter>& PrinterSlot() {
    static std::unique_ptr<QPrinter> printer;
    return printer;
}

}  // namespace

QPrinter& AppPrinter() {
    auto& printer = PrinterSlot();
    if (!printer) printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer;
}

void ForceLandscape() {
    AppPrinter().setPageOrientation(QPageLayout::Landscape);
}

void PrintSetup(QWidget* parent) {
    QPrintDialog dialog(&AppPrinter(), parent);
    dialog.exec();
}

bool PrepareAppPrinter(QWidget* parent) {
    QPrinter& printer = AppPrinter();
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) return true;
    if (printer.outputFormat() == QPrinter::NativeFormat && printer.isValid() && !printer.printerName().isEmpty())
        return true;
    const QPrinterInfo standard = QPrinterInfo::defaultPrinter();
    if (!standard.isNull()) {
        printer.setPrinterName(standard.printerName());
        if (printer.isValid()) return true;
    }
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

void ReleaseAppPrinter() {
    PrinterSlot().reset();
}
