// SplineDlg: the tool window of the curve tool: open or closed curve, line type, colour and
// width of new curves, point undo and redo, and finishing a curve to start the next one.
// Owned by the main frame; one at a time.
#pragma once

#include <QColor>

#include "drawing/ui/LineTypeList.h"
#include "platform/ui/ToolWindow.h"

class ToolFrame;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

class SplineDlg : public ToolWindow {
    Q_OBJECT

public:
    // The smallest width the arrows and a typed value leave.
    static constexpr double kMinWidth = kMinPenWidth;

    explicit SplineDlg(QWidget* frame);
    ~SplineDlg() override;

    // The open spline dialog, or null.
    static SplineDlg* Instance();

    // "Вид сплайна": entry 0 open, 1 closed; kept for the next opening.
    void OnKindChanged(int entry);
    // "Тип линии:": entries 0, 1, 2 give the curve styles 0, 3, 1.
    void OnLineTypeChanged(int entry);
    // An arrow step: a negative delta is the up arrow (+0.01), a positive one the down
    // arrow (-0.01 while the width, to two decimals, is above 0.01).
    void StepWidth(int delta);
    void OnUndoPoint();
    void OnRedoPoint();
    void OnFinishSpline();
    // The colour chosen for new curves.
    void SetNewColor(const QColor& color);

    bool openFlag = true;
    double width = 0.02;

    QComboBox* kindList = nullptr;
    QComboBox* lineTypeList = nullptr;
    QPushButton* colorButton = nullptr;
    QLineEdit* widthEdit = nullptr;
    QToolButton* widthUp = nullptr;
    QToolButton* widthDown = nullptr;
    QPushButton* undoButton = nullptr;
    QPushButton* redoButton = nullptr;
    QPushButton* finishButton = nullptr;

protected:
    // Enter: the typed width becomes the dialog's width (a text that is not a number is
    // refused with a message; a width below 0.01 becomes 0.01).
    void ApplyControls() override;

private:
    void ShowWidth();
    void ShowColor(const QColor& color);
    void ChooseColor();
};

void RegisterSplineDlg(ToolFrame& frame);
