/*
 * Lets the user edit one shape's colour and layer and, in line mode, its pen width and dash type,
 * on a working copy held in the dialog's members. EditShapeParams sets the order: TakeShape copies
 * the shape in, exec fills the controls through InitDialog, accept checks the edits and stores
 * them, and ApplyTo writes them back after OK. The arrows and the colour chooser change the
 * members at once, yet the shape stays as it was until ApplyTo. Two lookups translate between a
 * list position and a dash type.
 */
#include "drawing/ui/ParamDlg1.h"

#include <QColor>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "drawing/constructions/ChangeParam.h"
#include "model/frame/FrameState.h"
#include "model/shape/Shape.h"
#include "platform/host/HostServices.h"
#include "platform/text/Numbers.h"
#include "platform/ui/TypedNumberField.h"

namespace {

// The list entries and the dash type each stands for.
struct DashEntry {
    // UTF-8 bytes, turned into a QString by Q when the list is filled.
    const char* text;
    int dash;
};
// A row's position here is its position in the list, because InitDialog adds the rows in this
// order and both lookups use the same index. Reordering rows is harmless to shapes, which hold the
// dash value and not the position.
constexpr std::array<DashEntry, 3> kDashEntries = {{{"сплошная", 0}, {"осевая", 3}, {"прерывистая", 1}}};

constexpr const char* kNotAnInteger = "Введите целое число.";
// A negative pen width would make the line invisible and impossible to pick again.
constexpr const char* kNegativeThickness = "Толщина не может быть меньше 0.";

// Repeated additions of 0.02 would drift off the decimal values the user sees (0.06 less
// two steps would stop just below 0.02); every step lands on ten decimals.
constexpr int kThicknessDecimals = 10;

// Two small stacked arrow buttons beside an edit, repeating while held.
QWidget* MakeUpDown(QWidget* parent, QToolButton*& up, QToolButton*& down) {
    // The box belongs to parent and the buttons belong to the box, so nothing here is deleted by
    // hand.
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The pairs hold the addresses of the caller's pointers, so assigning through button fills the
    // dialog's own members.
    for (auto [button, arrow] : {std::pair{&up, Qt::UpArrow}, std::pair{&down, Qt::DownArrow}}) {
        *button = new QToolButton(box);
        (*button)->setArrowType(arrow);
        (*button)->setAutoRepeat(true);
        (*button)->setFixedSize(16, 11);
        column->addWidget(*button);
    }
    return box;
}

QString Q(const char* text) { return QString::fromUtf8(text); }

}  // namespace

// Builds and connects the controls but puts no values in them; that waits for InitDialog, so the
// members can still be set after construction.
ParamDlg1::ParamDlg1(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Параметры"));

    colorButton = new QPushButton(this);
    colorButton->setFixedSize(81, 21);
    dashLabel = new QLabel(QStringLiteral("Тип линии"), this);
    dashList = new QComboBox(this);
    thicknessLabel = new QLabel(QStringLiteral("Толщина,пикс."), this);
    thicknessEdit = new QLineEdit(this);
    QWidget* thicknessArrows = MakeUpDown(this, thicknessUp, thicknessDown);
    layerEdit = new QLineEdit(this);
    QWidget* layerArrows = MakeUpDown(this, layerUp, layerDown);
    okButton = new QPushButton(QStringLiteral("OK"), this);
    // Enter in one of the edits presses OK and so runs the checks in accept.
    okButton->setDefault(true);
    cancelButton = new QPushButton(QStringLiteral("Cancel"), this);

    connect(colorButton, &QPushButton::clicked, this, &ParamDlg1::ChooseColor);
    // The sign is the direction of travel down the arrows, not the change in value: +1 lowers the
    // number and -1 raises it.
    connect(thicknessDown, &QToolButton::clicked, this, [this] { StepThickness(1); });
    connect(thicknessUp, &QToolButton::clicked, this, [this] { StepThickness(-1); });
    connect(layerDown, &QToolButton::clicked, this, [this] { StepLayer(1); });
    connect(layerUp, &QToolButton::clicked, this, [this] { StepLayer(-1); });
    connect(okButton, &QPushButton::clicked, this, &ParamDlg1::accept);
    connect(cancelButton, &QPushButton::clicked, this, &ParamDlg1::reject);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Цвет"), this), 0, 0);
    grid->addWidget(colorButton, 0, 1, 1, 2);
    grid->addWidget(dashLabel, 1, 0);
    grid->addWidget(dashList, 1, 1, 1, 2);
    grid->addWidget(thicknessLabel, 2, 0);
    grid->addWidget(thicknessEdit, 2, 1);
    grid->addWidget(thicknessArrows, 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("Номер слоя"), this), 3, 0);
    grid->addWidget(layerEdit, 3, 1);
    grid->addWidget(layerArrows, 3, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(okButton);
    buttons->addStretch();
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

int ParamDlg1::DashOfEntry(int entry) {
    // List code uses -1 for no selection, so the range is tested before the cast, which would turn
    // -1 into a huge index.
    if (entry < 0 || entry >= static_cast<int>(kDashEntries.size())) return -1;
    return kDashEntries[static_cast<std::size_t>(entry)].dash;
}

// The reverse search: dash type 3 gives entry 1, while a dash type missing from the table, such as
// 2, gives -1.
int ParamDlg1::EntryOfDash(int dash) {
    for (std::size_t i = 0; i < kDashEntries.size(); ++i)
        if (kDashEntries[i].dash == dash) return static_cast<int>(i);
    return -1;
}

// Call it before exec, since InitDialog reads these members. For a shape without line parameters,
// thickness, initialDash and lineFlag keep their earlier values.
void ParamDlg1::TakeShape(const Shape& shape) {
    r = shape.r;
    g = shape.g;
    b = shape.b;
    layer = shape.layer;
    if (HasLineParams(shape)) {
        EnableLineParams();
        thickness = shape.LineWidth();
        initialDash = shape.LineDashType();
    }
}

// Meant for after an accepted exec, because chosenDash gets its value in accept and is 0 until
// then.
void ParamDlg1::ApplyTo(Shape& shape) const {
    shape.SetColor(r, g, b);
    shape.layer = layer;
    if (HasLineParams(shape)) {
        shape.SetLineWidth(thickness);
        shape.SetLineDashType(chosenDash);
    }
}

void ParamDlg1::InitDialog() {
    initialised_ = true;
    // The arrows follow the same switch as the edit; otherwise they could still change a thickness
    // that the disabled edit shows.
    const bool lineMode = lineFlag != 0;
    for (QWidget* w : {static_cast<QWidget*>(dashList), static_cast<QWidget*>(thicknessEdit),
                       static_cast<QWidget*>(dashLabel), static_cast<QWidget*>(thicknessLabel),
                       static_cast<QWidget*>(thicknessUp), static_cast<QWidget*>(thicknessDown)})
        w->setEnabled(lineMode);
    {
        const QSignalBlocker blocker(dashList);
        dashList->clear();
        if (lineMode) {
            for (const DashEntry& e : kDashEntries) dashList->addItem(Q(e.text));
        }
        // A dash type the table lacks leaves the list with no selection, and accept then keeps the
        // shape's own type. Outside line mode the list is empty.
        dashList->setCurrentIndex(lineMode ? EntryOfDash(initialDash) : -1);
    }
    ShowColor();
    ShowThickness();
    ShowLayer();
}

// A caller may run InitDialog first and adjust the controls; the flag keeps exec from filling them
// again over those changes.
int ParamDlg1::exec() {
    if (!initialised_) InitDialog();
    return QDialog::exec();
}

void ParamDlg1::ChooseColor() {
    const QColor chosen = QColorDialog::getColor(QColor(r, g, b), this);
    if (!chosen.isValid()) return;  // the colour chooser was cancelled
    r = chosen.red();
    g = chosen.green();
    b = chosen.blue();
    ShowColor();
}

void ParamDlg1::ShowColor() {
    // QColor::name gives the #rrggbb form a style sheet accepts: 255, 0, 0 becomes #ff0000.
    colorButton->setStyleSheet(QStringLiteral("background-color: %1").arg(QColor(r, g, b).name()));
}

void ParamDlg1::ShowThickness() {
    const QSignalBlocker blocker(thicknessEdit);
    // Fifteen significant digits, as the edit always showed numbers, in the C locale.
    thicknessEdit->setText(QString::fromStdString(FormatG(thickness, 15)));
}

void ParamDlg1::ShowLayer() {
    const QSignalBlocker blocker(layerEdit);
    layerEdit->setText(QString::number(layer));
}

// Writes out only when the text parses, so StepThickness can pass the member itself and keep its
// old value on bad text.
bool ParamDlg1::ReadThickness(double& out) const {
    const std::optional<double> typed = ParseTypedNumber(thicknessEdit->text().toStdString());
    if (typed) out = *typed;
    return typed.has_value();
}

bool ParamDlg1::ReadLayer(int& out) const { return ParseInt(layerEdit->text().toStdString(), out); }

void ParamDlg1::StepThickness(int delta) {
    // A step starts from what the edit shows, so a typed value is not thrown away.
    ReadThickness(thickness);
    // Stepping down from 0.06 gives 0.04, 0.02 and 0, then stops. A typed 0.03 goes to 0.01 and
    // stays there, since another step would pass below zero.
    if (delta > 0 && thickness >= kThicknessStep)
        thickness = RoundDecimals(thickness - kThicknessStep, kThicknessDecimals);
    else if (delta < 0)
        thickness = RoundDecimals(thickness + kThicknessStep, kThicknessDecimals);
    ShowThickness();
}

void ParamDlg1::StepLayer(int delta) {
    // Text that is not an integer leaves layer alone, so the step counts from the last good number
    // and ShowLayer replaces the bad text.
    ReadLayer(layer);
    if (delta > 0) layer -= kLayerStep;
    else if (delta < 0) layer += kLayerStep;
    ShowLayer();
}

void ParamDlg1::accept() {
    // The edit is read outside line mode too; it is disabled then but still shows the thickness
    // member, so it parses.
    const std::optional<double> newThickness = ReadNumberField(*thicknessEdit);
    if (!newThickness) return;
    // Both numbers are gathered in locals and stored after the last check, so a refused layer does
    // not leave a new thickness behind.
    int newLayer = layer;
    if (*newThickness < 0.0) {
        Host().MessageBox(kNegativeThickness, "ZKV", MsgButtons::Ok);
        thicknessEdit->setFocus();
        return;
    }
    if (!ReadLayer(newLayer)) {
        Host().MessageBox(kNotAnInteger, "ZKV", MsgButtons::Ok);
        layerEdit->setFocus();
        return;
    }
    thickness = *newThickness;
    layer = newLayer;
    const int entry = dashList->currentIndex();
    // With no selection, a shape of dash type 2, for example, goes back with 2 and not with -1.
    chosenDash = entry >= 0 ? DashOfEntry(entry) : initialDash;
    QDialog::accept();
}

bool EditShapeParams(Shape& shape, QWidget* parent) {
    ParamDlg1 dlg(parent);
    dlg.TakeShape(shape);
    // Leaving here on cancel skips the write, the modified mark and the redraw together.
    if (dlg.exec() != QDialog::Accepted) return false;
    dlg.ApplyTo(shape);
    Frame().MarkModified();
    Frame().RedrawAllViews();
    return true;
}
