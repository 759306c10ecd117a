// ParamDlg1: the modal "Параметры" dialog of the parameter change tool: a shape's colour
// and layer and, for straight lines and curves, its pen width and dash type. Made on the
// caller's stack.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class Shape;

class ParamDlg1 : public QDialog {
    Q_OBJECT

public:
    // The thickness and layer steps of the up-down arrows.
    static constexpr double kThicknessStep = 0.02;
    static constexpr int kLayerStep = 1;

    explicit ParamDlg1(QWidget* parent = nullptr);

    // Puts the dialog in line mode: the dash list and the thickness edit are enabled.
    // Call before the dialog is shown.
    void EnableLineParams() { lineFlag = 1; }

    // Takes the shape's colour and layer and, for a line or a curve, line mode with its
    // pen width and dash type; ApplyTo writes the dialog's values back after OK.
    void TakeShape(const Shape& shape);
    void ApplyTo(Shape& shape) const;

    // Fills and enables the controls from the members; exec() runs it once before the
    // dialog shows.
    void InitDialog();
    int exec() override;

    // An arrow step: a positive delta is the down arrow, a negative one the up arrow.
    // Thickness: down subtracts 0.02 only while it is at least 0.02, up adds 0.02. Layer:
    // down subtracts 1, up adds 1, without bounds.
    void StepThickness(int delta);
    void StepLayer(int delta);

    // Takes the members from the controls (a text that is not a number, or a thickness
    // below 0, is refused with a message and the dialog stays) and closes with OK.
    void accept() override;

    // The dash type of a list entry (0, 1, 2 give 0, 3, 1), -1 for any other entry; the
    // entry that shows a dash type, -1 for none.
    static int DashOfEntry(int entry);
    static int EntryOfDash(int dash);

    // Members, as the tool fills and reads them.
    int r = 0, g = 0, b = 0;
    int initialDash = 0;
    int lineFlag = 0;
    int chosenDash = 0;
    double thickness = 0.0;
    int layer = 0;

    // Controls.
    QPushButton* colorButton = nullptr;
    QLabel* dashLabel = nullptr;
    QComboBox* dashList = nullptr;
    QLabel* thicknessLabel = nullptr;
    QLineEdit* thicknessEdit = nullptr;
    QToolButton* thicknessUp = nullptr;
    QToolButton* thicknessDown = nullptr;
    QLineEdit* layerEdit = nullptr;
    QToolButton* layerUp = nullptr;
    QToolButton* layerDown = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

private:
    void ChooseColor();
    void ShowColor();
    void ShowThickness();
    void ShowLayer();
    // The edit's number, or false (nothing changed) when its text is not one.
    bool ReadThickness(double& out) const;
    bool ReadLayer(int& out) const;

    bool initialised_ = false;
};

// Runs the dialog for the shape; on OK its values go into the shape, the project is
// marked modified and the views are redrawn. True when it was closed with OK.
bool EditShapeParams(Shape& shape, QWidget* parent);
