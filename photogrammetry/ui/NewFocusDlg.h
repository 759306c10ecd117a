// NewFocusDlg: the modeless tool window "Уточнение фокуса объектива": the focal length by
// hand on a slider 2.5 mm either side, the default one, or the search for the focal length
// with the least mean ray gap of the shown pair. The main frame owns the one instance.
#pragma once

#include <QString>

#include "platform/ui/ToolWindow.h"

class ToolFrame;
class CalibGapList;
class CalibSlider;
class QLabel;
class QPushButton;

class NewFocusDlg : public ToolWindow {
    Q_OBJECT

public:
    explicit NewFocusDlg(QWidget* frame);
    ~NewFocusDlg() override;

    // Refills the error list (mm) and the mean in the summary from the shown pair.
    void UpdateErrorList();
    // The search of the "Уточнение фокуса" button.
    void SearchFocus();

    CalibSlider* FocusSlider() const { return slider_; }
    QString FocusText() const;
    QString Summary() const;
    CalibGapList* ErrorList() const { return errorList_; }
    QPushButton* DefaultButton() const { return defaultButton_; }
    QPushButton* SearchButton() const { return searchButton_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildControls();
    // Centres the slider's range on the focal length and shows it.
    void CentreOnFocus();
    void ShowFocus();
    void OnScroll();
    void OnReleased();
    void OnDefaultFocus();

    CalibSlider* slider_ = nullptr;
    CalibGapList* errorList_ = nullptr;
    QLabel* summary_ = nullptr;
    QLabel* focusText_ = nullptr;
    QPushButton* defaultButton_ = nullptr;
    QPushButton* searchButton_ = nullptr;
};

// Makes the focus window known to the frame as its tool dialog.
void RegisterNewFocusDlg(ToolFrame& frame);
