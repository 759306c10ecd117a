// TextInsDlg: the modal "Тект" dialog in which the user types a plan label's text and
// chooses its size, colour, anchor position and leader line; in new-text mode it starts
// from and updates the new-text settings, in edit mode from the label. Made on the
// caller's stack.
#pragma once

#include <QDialog>
#include <array>
#include <string>

#include "model/frame/TextDialogRunner.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class TextInsDlg : public QDialog {
    Q_OBJECT

public:
    explicit TextInsDlg(QWidget* parent = nullptr);

    // Edit mode, filled with a label's values (its size as text size, scale x 16).
    void SetFromText(const TextValues& label);

    // Fills the controls from the members and the settings; exec() runs it once before
    // the dialog shows.
    void InitDialog();
    int exec() override;

    // The size list's choice: the size member and the new-text size follow (both modes).
    void OnSizeChange();
    // A colour chosen with the colour button: the colour member and the new-text colour.
    void OnColorChosen(const QColor& colour);
    // Takes the text, the anchor choice and the leader check and closes with OK.
    void accept() override;

    // The values after OK: new-text mode takes its anchor from the settings' textAnchor.
    TextValues Result() const;
    // The close box ended the dialog (Esc and Cancel do not set it).
    bool ClosedByBox() const { return closedByBox_; }

    // Controls.
    QPlainTextEdit* textBox = nullptr;
    QComboBox* sizeList = nullptr;
    QPushButton* colorButton = nullptr;
    std::array<QRadioButton*, 6> anchorRadios{};  // anchor codes 1..6
    QCheckBox* leaderCheck = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    // F1 opens the program's help, as the help command does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ChooseColor();
    void ShowColor();
    void OnTextUpdate();
    void SelectSize(double size);

    std::string text_;
    unsigned colref_ = 0;
    int anchor_ = 0;
    double size_ = 16.0;
    double givenSize_ = 16.0;  // the label's own size, kept when the list has no choice
    bool newTextMode_ = true;
    bool leader_ = false;
    QButtonGroup* anchorGroup_ = nullptr;
    bool initialised_ = false;
    bool closedByBox_ = false;
};

// Runs the dialog for the text labels (the program's text dialog runner).
TextAnswer RunTextInsDlg(const TextValues* edit, QWidget* parent);
// Installs RunTextInsDlg, parented to the active window, as the labels' dialog.
void RegisterTextInsDlg();
