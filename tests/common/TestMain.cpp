// Test main: one QApplication for the whole program, on the offscreen platform, so
// widget tests and painting run without a display.
#include <QApplication>
#include <QImageReader>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QImageReader::setAllocationLimit(0);
    return RUN_ALL_TESTS();
}
