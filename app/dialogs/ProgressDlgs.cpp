#include "app/dialogs/ProgressDlgs.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <thread>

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

// The frame the window system puts around a top-level window, as it stands around `shown`.
QMargins FrameMargins(const QWidget& shown) {
    const QRect outer = shown.frameGeometry();
    const QRect inner = shown.geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

// The frame a window about to be shown will get: its platform window's, where that is
// known before mapping, else the one around the main window.
QMargins ExpectedFrame(QWidget& window, const QWidget& mainWindow) {
    window.winId();  // makes the platform window
    if (const QWindow* handle = window.windowHandle()) {
        const QMargins own = handle->frameMargins();
        if (!own.isNull()) return own;
    }
    return FrameMargins(mainWindow);
}

// Lets the window system map the window just shown, for at most a second: only an exposed
// window can be painted.
void WaitUntilExposed(QWidget& window) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        const QWindow* handle = window.windowHandle();
        if (!handle || handle->isExposed() || std::chrono::steady_clock::now() >= deadline) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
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
    // Until the window is mapped its frame may not be known: it is placed with the frame
    // its platform window tells, or else with the main window's, so that it appears where
    // it belongs, then placed again once its own frame is known, should that differ.
    const QMargins frame = ExpectedFrame(window, mainWindow);
    const QSize framed(window.width() + frame.left() + frame.right(), window.height() + frame.top() + frame.bottom());
    window.move(ProgressWindowPosition(mainWindow.frameGeometry().size(), framed));
    window.show();
    WaitUntilExposed(window);
    const QPoint place = ProgressWindowPosition(mainWindow.frameGeometry().size(), window.frameGeometry().size());
    if (window.frameGeometry().topLeft() != place) window.move(place);
    // The long operation that follows pumps no messages before its work: its text is
    // painted now, not when the operation next lets the window system in.
    window.repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
