/*
 * Edits the settings for new splines and passes changes on to the one being drawn. Values start
 * from the frame's shared data; the handlers for kind, line type, colour and width steps write
 * them back there at once, so there is no OK step, and then update the shown plan or its curve if
 * there is one. The point buttons act through the plan's new-shape tool. A file-level pointer,
 * kept by the constructor and destructor, lets other code find the open window.
 */
#include "drawing/ui/SplineDlg.h"

#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <optional>

#include "drawing/tools/PlanCurveTools.h"
#include "drawing/lines/Spline.h"
#include "drawing/ui/LineTypeList.h"
#include "model/frame/FrameState.h"
#include "model/frame/ToolFrame.h"
#include "model/manag/ManagPlan.h"
#include "model/tools/create/NewShape.h"
#include "platform/host/HostServices.h"
#include "platform/text/Numbers.h"

namespace {

// Not an owner: the constructor sets it and the destructor clears it.
SplineDlg* gInstance = nullptr;

// Null when no plan is shown, no new-shape tool is active, the tool has no shape yet, or the shape
// is not a Spline; dynamic_cast covers the last two. Callers therefore need a single test.
Spline* CurveUnderConstruction() {
    ManagPlan* plan = ShownPlan();
    NewShape* tool = plan ? plan->NewShapeTool() : nullptr;
    return tool ? dynamic_cast<Spline*>(tool->GetShape()) : nullptr;
}

}  // namespace

// Creates the controls, loads them from the frame's data and connects them last; the handlers
// count on that order.
SplineDlg::SplineDlg(QWidget* frame) : ToolWindow(frame, QStringLiteral("Сплайн")) {
    gInstance = this;
    kindList = new QComboBox(this);
    kindList->addItems({QStringLiteral("открытый"), QStringLiteral("замкнутый")});
    lineTypeList = new QComboBox(this);
    FillLineTypeList(*lineTypeList);
    colorButton = new QPushButton(this);
    colorButton->setFixedWidth(72);
    widthEdit = new QLineEdit(this);
    widthUp = new QToolButton(this);
    widthUp->setArrowType(Qt::UpArrow);
    widthDown = new QToolButton(this);
    widthDown->setArrowType(Qt::DownArrow);
    undoButton = new QPushButton(QStringLiteral("<<"), this);
    undoButton->setToolTip(QStringLiteral("Отменить последнюю точку"));
    redoButton = new QPushButton(QStringLiteral(">>"), this);
    redoButton->setToolTip(QStringLiteral("Вернуть предыдущую точку"));
    finishButton = new QPushButton(QStringLiteral("Завершить сплайн"), this);
    finishButton->setToolTip(QStringLiteral("Закончить сплайн и начать новый"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Вид сплайна"), this), 0, 0);
    grid->addWidget(kindList, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Тип линии:"), this), 1, 0);
    grid->addWidget(lineTypeList, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Цвет линии:"), this), 2, 0);
    grid->addWidget(colorButton, 2, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Толщина,пикс."), this), 3, 0);
    grid->addWidget(widthEdit, 3, 1);
    auto* arrows = new QHBoxLayout;
    arrows->addWidget(widthUp);
    arrows->addWidget(widthDown);
    grid->addLayout(arrows, 3, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(undoButton);
    buttons->addWidget(redoButton);
    buttons->addWidget(finishButton);
    grid->addLayout(buttons, 4, 0, 1, 3);

    // Opening: the remembered kind, the current curve style, width and colour.
    const CommonData& data = Frame().Data();
    // A nonzero setting means open, which is entry 0 of the list, so the flag and the index run
    // opposite ways.
    openFlag = data.splineSetting != 0;
    kindList->setCurrentIndex(openFlag ? 0 : 1);
    lineTypeList->setCurrentIndex(LineTypeEntryOfDash(Frame().splineDashStyle));
    width = data.lineWidth;
    ShowWidth();
    ShowColor(QColor(data.splineR, data.splineG, data.splineB));

    // Connected after the initial values are in place. Earlier, selecting the closed kind would
    // call OnKindChanged, whose ApplyControls would read the width edit while it is still empty.
    connect(kindList, &QComboBox::currentIndexChanged, this, &SplineDlg::OnKindChanged);
    connect(lineTypeList, &QComboBox::currentIndexChanged, this, &SplineDlg::OnLineTypeChanged);
    // As with the entry lists, the sign follows the direction on screen: up is -1 and makes the
    // line wider.
    connect(widthUp, &QToolButton::clicked, this, [this] { StepWidth(-1); });
    connect(widthDown, &QToolButton::clicked, this, [this] { StepWidth(1); });
    connect(undoButton, &QPushButton::clicked, this, &SplineDlg::OnUndoPoint);
    connect(redoButton, &QPushButton::clicked, this, &SplineDlg::OnRedoPoint);
    connect(finishButton, &QPushButton::clicked, this, &SplineDlg::OnFinishSpline);
    connect(colorButton, &QPushButton::clicked, this, &SplineDlg::ChooseColor);
}

SplineDlg::~SplineDlg() {
    // If a newer window has already taken the pointer, destroying the older one must not clear it.
    if (gInstance == this) gInstance = nullptr;
}

SplineDlg* SplineDlg::Instance() { return gInstance; }

void SplineDlg::ShowWidth() {
    const QSignalBlocker blocker(widthEdit);
    widthEdit->setText(QString::fromStdString(FormatG(width)));
}

void SplineDlg::ShowColor(const QColor& color) {
    colorButton->setStyleSheet(QStringLiteral("background-color: %1").arg(color.name()));
}

// On bad text the edit goes back to the last good width, so the edit and the member agree on every
// way out.
void SplineDlg::ApplyControls() {
    const std::optional<double> typed = ParseTypedNumber(widthEdit->text().toStdString());
    if (!typed) {
        Host().MessageBox("Введите число.", "ZKV", MsgButtons::Ok);
        ShowWidth();
        return;
    }
    // A typed 0.001 is raised to 0.01, and the ShowWidth that follows lets the user see the value
    // really used.
    width = std::max(*typed, kMinWidth);
    ShowWidth();
}

void SplineDlg::OnKindChanged(int entry) {
    // Width text typed but not yet entered is taken first. If it is refused, the user gets the
    // message and the change of kind still goes ahead.
    ApplyControls();
    openFlag = entry == 0;
    Frame().Data().splineSetting = openFlag ? 1 : 0;
    if (ManagPlan* plan = ShownPlan()) ApplySplineKindToNewSpline(*plan);
}

void SplineDlg::OnLineTypeChanged(int entry) {
    ApplyControls();
    // A negative dash means the entry stands for no line type, and the stored style then stays as
    // it was.
    if (const int dash = DashOfLineTypeEntry(entry); dash >= 0) Frame().splineDashStyle = dash;
    if (ManagPlan* plan = ShownPlan()) ApplyDashStyleToNewSpline(*plan);
}

// Counts from the width member and not from the edit's text. The setting is stored before
// ApplyLineWidth is called on the plan, and the edit is refreshed last: from 0.02, the up arrow
// gives 0.03.
void SplineDlg::StepWidth(int delta) {
    width = StepPenWidth(width, delta);
    Frame().Data().lineWidth = width;
    if (ManagPlan* plan = ShownPlan()) plan->ApplyLineWidth();
    ShowWidth();
}

void SplineDlg::OnUndoPoint() {
    // Through the curve's tool, as the undo key takes it.
    if (CurveUnderConstruction()) ShownPlan()->NewShapeTool()->UndoPoint();
    Frame().RedrawView(ViewSide::Plan);
}

void SplineDlg::OnRedoPoint() {
    // The same guard as in OnUndoPoint covers the plan and the tool.
    if (CurveUnderConstruction()) ShownPlan()->NewShapeTool()->RedoPoint();
    Frame().RedrawView(ViewSide::Plan);
}

void SplineDlg::OnFinishSpline() {
    // The finishing itself is left to FinishSpline, which gets the plan and not a curve.
    if (ManagPlan* plan = ShownPlan()) FinishSpline(*plan);
    Frame().RedrawView(ViewSide::Plan);
}

// The curve being drawn, if there is one, is recoloured along with the setting, so it matches the
// splines that come after it.
void SplineDlg::SetNewColor(const QColor& color) {
    if (Spline* curve = CurveUnderConstruction()) curve->SetColor(color.red(), color.green(), color.blue());
    CommonData& data = Frame().Data();
    data.splineR = color.red();
    data.splineG = color.green();
    data.splineB = color.blue();
    ShowColor(color);
    Frame().RedrawView(ViewSide::Plan);
}

void SplineDlg::ChooseColor() {
    const CommonData& data = Frame().Data();
    // The chooser opens on the stored spline colour. Cancelling returns an invalid QColor, and
    // nothing is then stored or redrawn.
    const QColor chosen = QColorDialog::getColor(QColor(data.splineR, data.splineG, data.splineB), this);
    if (chosen.isValid()) SetNewColor(chosen);
}

void RegisterSplineDlg(ToolFrame& frame) {
    // Registers a factory, not a window: the dialog is created when the factory is called, with
    // the given parent as its Qt owner.
    frame.RegisterToolDialog(ToolDlg::SplineDlg, {[](QWidget* parent) { return new SplineDlg(parent); }, {}});
}
