/*
 * Keeps one high-resolution QPrinter for the whole program, made on first use, so what the user
 * sets in its dialog holds for later printing.
 */
#include "app/AppPrinter.h"

#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <memory>

namespace {

std::unique_ptr<QPrinter>& PrinterSlot() {
    static std::unique_ptr<QPrinter> printer;
    return printer;
}

bool landscapeForced = false;

}  // namespace

QPrinter& AppPrinter() {
    auto& printer = PrinterSlot();
    if (!printer) printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer;
}

void ForceLandscape() {
    // Only the first call turns the page, so a portrait choice made later in the dialog survives.
    if (landscapeForced) return;
    landscapeForced = true;
    AppPrinter().setPageOrientation(QPageLayout::Landscape);
}

void PrintSetup(QWidget* parent) {
    QPrintDialog dialog(&AppPrinter(), parent);
    dialog.exec();
}

void ReleaseAppPrinter() {
    PrinterSlot().reset();
    landscapeForced = false;
}
