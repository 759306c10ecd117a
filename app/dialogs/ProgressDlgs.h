// The three small progress windows of the long operations (photograph loading,
// calculation, saving). Modeless, parented to the main window; the caller owns each.
#pragma once

#include <QDialog>

class QProgressBar;

class LoadProcDlg final : public QDialog {
    Q_OBJECT
public:
    explicit LoadProcDlg(QWidget* parent);
    QProgressBar* Progress() const { return progress_; }

private:
    QProgressBar* progress_;
};

class ProcCalcDlg final : public QDialog {
    Q_OBJECT
public:
    explicit ProcCalcDlg(QWidget* parent);
};

// Neither Enter nor Esc closes it: Enter gives the focus back to the active view.
class SaveProcDlg final : public QDialog {
    Q_OBJECT
public:
    explicit SaveProcDlg(QWidget* parent);
    QProgressBar* Progress() const { return progress_; }

    void reject() override {}

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QProgressBar* progress_;
};

// Top-left corner of a progress window of size (w, h) over a main window of size (W, H):
// (⌊W/2⌋ − ⌊w/2⌋, ⌊H/2⌋ + ⌊h/2⌋) in screen coordinates.
QPoint ProgressWindowPosition(QSize mainWindow, QSize window);
// Moves the window there (with the frame the main window has, then with its own once it
// is mapped), shows it and paints it.
void PlaceAndShowProgress(QWidget& window, const QWidget& mainWindow);
