// ParallDlg: the tool window "Построение линий": which line tool the plan runs (new
// lines, parallels, perpendiculars, stretches, fillets, rectangles, deleting and changing
// objects), the colour, thickness and line type of new lines, the colour of new
// rectangles, a typed point of a new line, the parallel's typed distance and the fillet
// radius. Owned by the main frame; one at a time. While open it is the construction tools'
// line panel.
#pragma once

#include <QColor>
#include <array>
#include <optional>

#include "drawing/tools/LineToolPanel.h"
#include "platform/ui/ToolWindow.h"

class ToolFrame;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

class ParallDlg : public ToolWindow, public LineToolPanel {
    Q_OBJECT

public:
    // The construction kinds, as the frame's line tool setting numbers them.
    enum Kind {
        kParallel = 1,
        kPerpendicular = 2,
        kStretch = 3,
        kNewLine = 4,
        kFillet = 5,
        kRectangle = 6,
        kDelete = 7,
        kChange = 8,
    };
    static constexpr int kKindCount = 8;

    explicit ParallDlg(QWidget* frame);
    ~ParallDlg() override;

    // The open line window, or null.
    static ParallDlg* Instance();

    // --- LineToolPanel ---
    void ShowDistance(double v) override;
    void ShowRadius(double r) override;
    void EnableControl(LinePanelControl control, bool on) override;

    // --- handlers ---
    // A radio button clicked (also the checked one again): the kind is stored and its
    // plan tool replaces the running one.
    void OnKindClicked(int kind);
    // "OK" beside the typed point, the distance and the radius.
    void OnTypedPoint();
    void OnTypedDistance();
    void OnTypedRadius();
    // The radius field lost the focus: a number there becomes the fillet setting.
    void OnRadiusLeft();
    // An arrow step: a positive step is the down arrow (-0.01 while the thickness, to two
    // decimals, is above 0.01), a negative one the up arrow (+0.01).
    void StepThickness(int delta);
    // Line type list entries 0, 1, 2 give the line styles 0, 3, 1.
    void OnLineTypeChanged(int entry);
    // The colours chosen for new lines and for new rectangles.
    void SetLineColor(const QColor& color);
    void SetRectColor(const QColor& color);

    // --- members: one per radio button (0 checked, 1 not), by kind 1..8 ---
    std::array<int, kKindCount + 1> radio{};
    double distance = 0.0;
    double x = 0.0;
    double y = 0.0;
    double radius = 1.0;
    double thickness = 0.0;

    // --- controls ---
    std::array<QRadioButton*, kKindCount + 1> kindButtons{};
    QComboBox* lineTypeList = nullptr;
    QPushButton* lineColorButton = nullptr;
    QLineEdit* thicknessEdit = nullptr;
    QToolButton* thicknessUp = nullptr;
    QToolButton* thicknessDown = nullptr;
    QLineEdit* xEdit = nullptr;
    QLineEdit* yEdit = nullptr;
    QPushButton* pointOk = nullptr;
    QLineEdit* distanceEdit = nullptr;
    QPushButton* distanceOk = nullptr;
    QLineEdit* radiusEdit = nullptr;
    QPushButton* radiusOk = nullptr;
    QPushButton* rectColorButton = nullptr;

protected:
    // Enter: the typed fields become the members (a field that holds no number is refused
    // with a message and keeps its member).
    void ApplyControls() override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void ApplyOpeningRule(int kind);
    void ApplyClickRule(int kind);
    void CheckKind(int kind);
    // The members shown in the fields.
    void RefreshControls();
    void ShowColor(QPushButton* button, const QColor& color);
    void ChooseLineColor();
    void ChooseRectColor();
    // The shape under construction is complete: kept as the plan's click handler keeps it,
    // with its undo snapshot, and the next tool of the current mode started.
    void FinishIfComplete();
};

void RegisterParallDlg(ToolFrame& frame);
