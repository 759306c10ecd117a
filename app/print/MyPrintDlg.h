// MyPrintDlg: the tool window "Печать": which views to print (left and right photograph,
// plan), colour or black, the printer set-up and the way to the visibility page. Owned by
// the main frame while the print tool is open.
#pragma once

#include "platform/ui/ToolWindow.h"

class CMainFrame;
class QCheckBox;
class QPushButton;

class MyPrintDlg : public ToolWindow {
    Q_OBJECT

public:
    MyPrintDlg(QWidget* parent, CMainFrame& frame);

    // OK: the options are stored for the session and the chosen views print.
    void OnOK();
    // "Видимость объектов при печати": the property sheet on its visibility page.
    void OnVisibility();

    QCheckBox* leftBox = nullptr;
    QCheckBox* rightBox = nullptr;
    QCheckBox* planBox = nullptr;
    QCheckBox* colourBox = nullptr;
    QPushButton* setupButton = nullptr;
    QPushButton* visibilityButton = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

private:
    CMainFrame& frame_;
};

void RegisterMyPrintDlg(CMainFrame& frame);
