/*
 * Starts the program: sets up Qt, ends with a message and exit code 1 when calc.dll is absent, and
 * otherwise shows the main window and runs the event loop.
 */
#include "app/ZkvApp.h"

#include <QApplication>
#include <QImageReader>
#include <QMainWindow>
#include <QMessageBox>

#include "platform/host/ModulePath.h"

bool CalcLibraryPresent(const std::filesystem::path& sourceFolder) {
    std::error_code ec;
    // With ec, a check that fails gives false instead of throwing.
    return std::filesystem::is_regular_file(sourceFolder / "calc.dll", ec);
}

int RunZkv(int argc, char** argv) {
    QApplication app(argc, argv);
    // Photographs of 50 megapixels and more must decode; Qt refuses them by default.
    QImageReader::setAllocationLimit(0);

    if (!CalcLibraryPresent(GetSourceFolder())) {
        QMessageBox::critical(nullptr, "ZKV", QString::fromUtf8("calc.dll не найдена, переустановите программу."));
        return 1;
    }

    QMainWindow frame;
    frame.setWindowTitle(QString::fromUtf8("Без Имени.zkv - ZKV"));
    frame.showMaximized();
    return app.exec();
}
