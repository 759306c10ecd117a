#include "app/dialogs/ProgressDlgs.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>

#include "app/frame/MainFrame.h"

namespace {

void MakeFixed(QDialog& dialog, const char* title, QSize size) {
    dialog.setWindowTitle(QString::fromUtf8(title));
    dialog.setModal(false);
    dialog.setFixedSize(size);
}

// Once the controls are in: the template size, grown where the font in use needs more
// room for the texts (a wrapped text takes the height it needs at the template width).
void FitToTexts(QDialog& dialog, QSize size) {
    QLayout* layout = dialog.layout();
    if (!layout) return;
    size = size.expandedTo(layout->minimumSize());
    if (layout->hasHeightForWidth()) size.setHeight(std::max(size.height(), layout->totalHeightForWidth(size.width())));
    dialog.setFixedSize(size);
}

QProgressBar* AddBar(QDialog& dialog) {
    auto* layout = new QVBoxLayout(&dialog);
    auto* bar = new QProgressBar(&dialog);
    bar->setTextVisible(false);
    layout->addWidget(bar);
    return bar;
}

}  // namespace

// Sizes are the templates' dialog units at the usual 1.5 x 1.625 pixels per unit.
LoadProcDlg::LoadProcDlg(QWidget* parent) : QDialog(parent) {
    MakeFixed(*this, "Загрузка снимков", {358, 47});
    progress_ = AddBar(*this);
}

ProcCalcDlg::ProcCalcDlg(QWidget* parent) : QDialog(parent) {
    MakeFixed(*this, "Расчет", {204, 54});
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QString::fromUtf8("Расчет положения мерных объектов. Это может занять некоторое время."), this);
    text->setWordWrap(true);
    layout->addWidget(text);
    FitToTexts(*this, {204, 54});
}

SaveProcDlg::SaveProcDlg(QWidget* parent) : QDialog(parent) {
    MakeFixed(*this, "Сохранение файла", {384, 46});
    progress_ = AddBar(*this);
}

void SaveProcDlg::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (CMainFrame* frame = MainFrame()) frame->FocusActiveView();
            event->accept();
            return;
        case Qt::Key_Escape: event->accept(); return;
        default: QDialog::keyPressEvent(event);
    }
}

QPoint ProgressWindowPosition(QSize mainWindow, QSize window) {
    return {mainWindow.width() / 2 - window.width() / 2, mainWindow.height() / 2 + window.height() / 2};
}

void PlaceAndShowProgress(QWidget& window, const QWidget& mainWindow) {
    // Placed once mapped, when its rectangle includes the window frame.
    window.show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    window.move(ProgressWindowPosition(mainWindow.frameGeometry().size(), window.frameGeometry().size()));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
