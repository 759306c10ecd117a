// CustomizeDialog: the toolbar's customise dialog: the buttons available and those on the
// bar, moved with Add, Remove, Move Up and Move Down, Reset to the initial set, and the
// text and icon options. Changes to the buttons and the text option apply at once; the
// icon option when the dialog closes. Lives on the stack of CToolBarEx::OnCustomize.
#pragma once

#include <QDialog>

class CToolBarEx;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

class CustomizeDialog final : public QDialog {
    Q_OBJECT
public:
    explicit CustomizeDialog(CToolBarEx& bar);

    int TextOption() const { return textOption_; }
    int IconOption() const { return iconOption_; }

    // What the controls do, also reachable for tests.
    void AddButton(int availableRow, int beforeRow);
    void RemoveButton(int currentRow);
    void MoveButton(int currentRow, int delta);
    void Reset();
    void ChooseTextOption(int option);
    void ChooseIconOption(int option);

    QListWidget* Available() const { return available_; }
    QListWidget* Current() const { return current_; }
    QLabel* AvailableLabel() const { return availableLabel_; }
    QLabel* CurrentLabel() const { return currentLabel_; }
    QComboBox* TextList() const { return textList_; }
    QComboBox* IconList() const { return iconList_; }
    QPushButton* HelpButton() const { return help_; }

private:
    void Fill();
    QString EntryText(int command) const;

    CToolBarEx& bar_;
    int textOption_;
    int iconOption_;
    QLabel* availableLabel_ = nullptr;
    QLabel* currentLabel_ = nullptr;
    QListWidget* available_ = nullptr;
    QListWidget* current_ = nullptr;
    QComboBox* textList_ = nullptr;
    QComboBox* iconList_ = nullptr;
    QPushButton* help_ = nullptr;
};
