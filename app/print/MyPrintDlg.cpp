/*
 * Builds the print options window, fills it from the shared settings and starts the printing. Only
 * OnOK writes the check boxes back, so leaving by Cancel or the visibility button drops changed
 * ticks. Closing goes through the frame, which deletes this window, so the handlers touch no
 * members after handing over to it. RegisterMyPrintDlg gives the frame the function that makes the
 * window.
 */
#include "app/print/MyPrintDlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/frame/CommandTable.h"
#include "app/frame/MainFrame.h"
#include "app/print/AppPrinter.h"
#include "model/settings/CommonData.h"

MyPrintDlg::MyPrintDlg(QWidget* parent, CMainFrame& frame) : ToolWindow(parent, QStringLiteral("Печать")), frame_(frame) {
    setupButton = new QPushButton(QStringLiteral("Настройка печати"), this);
    visibilityButton = new QPushButton(QStringLiteral("Видимость объектов при печати"), this);
    auto* photos = new QGroupBox(QStringLiteral("Распечатать снимки"), this);
    leftBox = new QCheckBox(QStringLiteral("Левый снимок"), photos);
    rightBox = new QCheckBox(QStringLiteral("Правый снимок"), photos);
    auto* photoLayout = new QVBoxLayout(photos);
    photoLayout->addWidget(leftBox);
    photoLayout->addWidget(rightBox);
    auto* planGroup = new QGroupBox(QStringLiteral("Распечатать План"), this);
    planBox = new QCheckBox(QStringLiteral("План"), planGroup);
    colourBox = new QCheckBox(QStringLiteral("Печать в цвете"), planGroup);
    auto* planLayout = new QVBoxLayout(planGroup);
    planLayout->addWidget(planBox);
    planLayout->addWidget(colourBox);
    okButton = new QPushButton(QStringLiteral("OK"), this);
    cancelButton = new QPushButton(QStringLiteral("Cancel"), this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(setupButton);
    layout->addWidget(visibilityButton);
    layout->addWidget(photos);
    layout->addWidget(planGroup);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);

    // The options live in the settings for the session only.
    const CommonData& data = frame_.Data();
    leftBox->setChecked(data.printLeft);
    rightBox->setChecked(data.printRight);
    planBox->setChecked(data.printPlan);
    colourBox->setChecked(data.printColor);
    // Runs at each construction, so an orientation picked through the setup button lasts only
    // until the next window is made.
    ForceLandscape();

    connect(okButton, &QPushButton::clicked, this, &MyPrintDlg::OnOK);
    connect(cancelButton, &QPushButton::clicked, this, [this] { frame_.CloseAllTools(false); });
    // Works on the shared application printer, so the choice holds even if this window is then
    // cancelled.
    connect(setupButton, &QPushButton::clicked, this, [this] { PrintSetup(this); });
    connect(visibilityButton, &QPushButton::clicked, this, &MyPrintDlg::OnVisibility);
}

void MyPrintDlg::OnOK() {
    CommonData& data = frame_.Data();
    data.printLeft = leftBox->isChecked();
    data.printRight = rightBox->isChecked();
    data.printPlan = planBox->isChecked();
    data.printColor = colourBox->isChecked();
    // Copied first: closing the tools deletes this window.
    const bool left = data.printLeft, right = data.printRight, plan = data.printPlan;
    // The colour choice is not an argument; it is only left in the settings.
    frame_.PrintSelectedViews(left, right, plan);
}

void MyPrintDlg::OnVisibility() {
    // Set before the command runs, so the new value is already in place while it works.
    frame_.Data().iPageTab1 = 1;
    // The property command closes the tools, this window too; the frame deletes it only
    // once control is back in the event loop.
    frame_.RunCommand(CmdProperties);
}

// The frame is captured by reference and must outlive the registered function. Each call makes a
// new window, whose constructor reads the settings afresh.
void RegisterMyPrintDlg(CMainFrame& frame) {
    frame.RegisterToolDialog(ToolDlg::MyPrintDlg,
                             {[&frame](QWidget* parent) { return new MyPrintDlg(parent, frame); }, {}});
}
