/*
 * Builds the line tool window and carries changes of its controls to the frame's settings and the
 * running plan tool. The constructor creates the controls, loads the stored settings into them and
 * then connects the signals. Handlers store a new setting first and pass it on afterwards to the
 * main tool frame, the shown plan or the registered fillet tool, whichever is there. In the other
 * direction, construction tools show values and switch controls through the LineToolPanel
 * functions, for which the window registers itself while it is open.
 */
#include "drawing/ui/ParallDlg.h"

#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "drawing/tools/PlanCurveTools.h"
#include "drawing/tools/ParallelTool.h"
#include "drawing/ui/LineTypeList.h"
#include "model/frame/FrameState.h"
#include "model/frame/ToolFrame.h"
#include "model/manag/ManagPlan.h"
#include "model/tools/create/NewShape.h"
#include "platform/host/HostServices.h"
#include "platform/text/Numbers.h"
#include "platform/ui/TypedNumberField.h"

namespace {

ParallDlg* gInstance = nullptr;

constexpr const char* kHelpTopic = "::/LineCreate.htm";

// The plan's new-shape tool when it is the current one.
NewShape* RunningNewShape(ManagPlan& plan) {
    NewShape* tool = plan.NewShapeTool();
    // A new-shape tool that exists but is not the current one counts as none, so the two helpers
    // below give null for it as well.
    return tool && plan.CurrentTool() == tool ? tool : nullptr;
}

// The shape that tool is building, and the construction tool driving it.
Shape* ShapeUnderConstruction(ManagPlan& plan) {
    NewShape* tool = RunningNewShape(plan);
    return tool ? tool->GetShape() : nullptr;
}
ConstructionTool* ConstructionUnderWay(ManagPlan& plan) {
    NewShape* tool = RunningNewShape(plan);
    return tool ? tool->Construction() : nullptr;
}

// Which controls a kind switches on, at opening and on a radio click. Each is applied to
// the controls it names; `std::nullopt` leaves a control as it is.
struct EnableRule {
    std::optional<bool> typedPoint;  // 1012, the X and Y fields
    std::optional<bool> lineColor;   // the colour of new lines
    std::optional<bool> radius;      // the radius field and its "OK"
};

// At opening, after the typed point, the line colour and the radius were switched off.
EnableRule OpeningRule(int kind) {
    switch (kind) {
        case ParallDlg::kPerpendicular:
        case ParallDlg::kStretch: return {std::nullopt, true, std::nullopt};
        case ParallDlg::kNewLine: return {true, true, std::nullopt};
        case ParallDlg::kFillet: return {std::nullopt, std::nullopt, true};
        // Parallel, rectangle, delete and change end here, as does a stored value outside the
        // kinds: the three groups stay switched off.
        default: return {};
    }
}

// On a radio click.
EnableRule ClickRule(int kind) {
    // A click can follow any other kind, so the typed point and the colour are given an explicit
    // false where they must go off. At opening they are off already and nullopt is enough.
    switch (kind) {
        case ParallDlg::kParallel:
        case ParallDlg::kPerpendicular: return {false, true, std::nullopt};
        case ParallDlg::kStretch: return {false, false, std::nullopt};
        case ParallDlg::kNewLine: return {true, true, std::nullopt};
        case ParallDlg::kFillet:
        case ParallDlg::kRectangle: return {false, false, true};
        case ParallDlg::kDelete:
        case ParallDlg::kChange: return {false, false, std::nullopt};
        default: return {};
    }
}

QString Number(double v) { return QString::fromStdString(FormatG(v)); }

QFrame* Separator(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

}  // namespace

ParallDlg::ParallDlg(QWidget* frame) : ToolWindow(frame, QStringLiteral("Построение линий")) {
    gInstance = this;
    BuildControls();

    // Opening.
    const CommonData& data = Frame().Data();
    // OpeningRule holds true or nullopt and never false, so it can switch on but not off.
    // Everything it governs has to be off before it is applied.
    for (QWidget* w : {static_cast<QWidget*>(pointOk), static_cast<QWidget*>(xEdit), static_cast<QWidget*>(yEdit),
                       static_cast<QWidget*>(lineColorButton), static_cast<QWidget*>(radiusEdit),
                       static_cast<QWidget*>(radiusOk)})
        w->setEnabled(false);
    CheckKind(data.lineToolKind);
    ApplyOpeningRule(data.lineToolKind);
    // The parallel tool switches these on at its pick.
    distanceEdit->setEnabled(false);
    distanceOk->setEnabled(false);
    ShowColor(lineColorButton, QColor(data.lineR, data.lineG, data.lineB));
    ShowColor(rectColorButton, QColor(data.rectR, data.rectG, data.rectB));
    thickness = data.lineWidth;
    radius = data.filletValue;
    {
        const QSignalBlocker blocker(lineTypeList);
        // This shows the stored style and must not count as a choice by the user, hence the
        // blocker. A dash type that is not in the table gives -1, which leaves the list with no
        // entry selected.
        lineTypeList->setCurrentIndex(LineTypeEntryOfDash(Frame().lineDashStyle));
    }
    // Comes after thickness and radius are loaded, otherwise the fields would show the members'
    // defaults. The point and the distance do start from their defaults, 0.
    RefreshControls();

    // Kinds start at 1, so kindButtons[0] stays null and must not be used. The clicked signal is
    // not sent by setChecked, so CheckKind can set the buttons without coming back to
    // OnKindClicked.
    for (int kind = 1; kind <= kKindCount; ++kind)
        connect(kindButtons[kind], &QRadioButton::clicked, this, [this, kind] { OnKindClicked(kind); });
    connect(lineTypeList, &QComboBox::currentIndexChanged, this, &ParallDlg::OnLineTypeChanged);
    // The sign is that of StepPenWidth, where a negative step thickens: the up arrow takes 0.05 to
    // 0.06, the down arrow takes it to 0.04.
    connect(thicknessUp, &QToolButton::clicked, this, [this] { StepThickness(-1); });
    connect(thicknessDown, &QToolButton::clicked, this, [this] { StepThickness(1); });
    connect(pointOk, &QPushButton::clicked, this, &ParallDlg::OnTypedPoint);
    connect(distanceOk, &QPushButton::clicked, this, &ParallDlg::OnTypedDistance);
    connect(radiusOk, &QPushButton::clicked, this, &ParallDlg::OnTypedRadius);
    connect(lineColorButton, &QPushButton::clicked, this, &ParallDlg::ChooseLineColor);
    connect(rectColorButton, &QPushButton::clicked, this, &ParallDlg::ChooseRectColor);
    // Registered last, when the controls that ShowDistance, ShowRadius and EnableControl work on
    // exist and are filled.
    SetOpenLineToolPanel(this);
}

ParallDlg::~ParallDlg() {
    ClearOpenLineToolPanel(this);
    // Cleared only if it still points here: should a newer window have taken the place, the end of
    // the older one must not erase it.
    if (gInstance == this) gInstance = nullptr;
}

ParallDlg* ParallDlg::Instance() { return gInstance; }

// The controls get this window as parent, so Qt deletes them with it. The radio buttons are
// created while the grid is being filled, so kindButtons is complete only when this returns. In
// the grid part the last widget of a row carries the row++; a widget added to a row must go before
// that one.
void ParallDlg::BuildControls() {
    auto radioButton = [this](int kind, const char* text) {
        kindButtons[kind] = new QRadioButton(QString::fromUtf8(text), this);
        return kindButtons[kind];
    };
    // The number fields take any text: a field that does not hold a number is told when
    // its "OK" is pressed (ReadNumberField). Keystrokes refused without a word would leave
    // the old number in the field and send it as if it had been typed.
    auto numberEdit = [this] { return new QLineEdit(this); };
    lineTypeList = new QComboBox(this);
    FillLineTypeList(*lineTypeList);
    lineColorButton = new QPushButton(this);
    thicknessEdit = new QLineEdit(this);
    thicknessEdit->setReadOnly(true);
    thicknessUp = new QToolButton(this);
    thicknessUp->setArrowType(Qt::UpArrow);
    thicknessDown = new QToolButton(this);
    thicknessDown->setArrowType(Qt::DownArrow);
    xEdit = numberEdit();
    yEdit = numberEdit();
    pointOk = new QPushButton(QStringLiteral("OK"), this);
    distanceEdit = numberEdit();
    distanceOk = new QPushButton(QStringLiteral("OK"), this);
    radiusEdit = numberEdit();
    // Lets eventFilter see the field lose the focus, which is what calls OnRadiusLeft.
    radiusEdit->installEventFilter(this);
    radiusOk = new QPushButton(QStringLiteral("OK"), this);
    rectColorButton = new QPushButton(this);

    auto* grid = new QGridLayout(this);
    int row = 0;
    grid->addWidget(radioButton(kNewLine, "Новая линия"), row, 0);
    grid->addWidget(lineTypeList, row++, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Цвет:"), this), row, 1);
    grid->addWidget(lineColorButton, row++, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Толщина,\nпикс."), this), row, 1);
    grid->addWidget(thicknessEdit, row, 2);
    // Created without a parent; addLayout below gives it to the grid, which owns it from then on.
    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    arrows->addWidget(thicknessUp);
    arrows->addWidget(thicknessDown);
    grid->addLayout(arrows, row++, 3);
    grid->addWidget(new QLabel(QStringLiteral("Координата, XY"), this), row, 0);
    grid->addWidget(xEdit, row, 1);
    grid->addWidget(yEdit, row, 2);
    grid->addWidget(pointOk, row++, 3);
    grid->addWidget(Separator(this), row++, 0, 1, 4);
    grid->addWidget(radioButton(kParallel, "Параллельная линия или кривая"), row, 0, 1, 2);
    grid->addWidget(distanceEdit, row, 2);
    grid->addWidget(distanceOk, row++, 3);
    grid->addWidget(Separator(this), row++, 0, 1, 4);
    grid->addWidget(radioButton(kPerpendicular, "Перпендикулярная линия"), row++, 0, 1, 4);
    grid->addWidget(Separator(this), row++, 0, 1, 4);
    grid->addWidget(radioButton(kStretch, "Растянуть линию"), row++, 0, 1, 4);
    grid->addWidget(Separator(this), row++, 0, 1, 4);
    grid->addWidget(radioButton(kFillet, "Скруглить пересечение"), row, 0);
    grid->addWidget(new QLabel(QStringLiteral("Радиус"), this), row, 1);
    grid->addWidget(radiusEdit, row, 2);
    grid->addWidget(radiusOk, row++, 3);
    grid->addWidget(Separator(this), row++, 0, 1, 4);
    grid->addWidget(radioButton(kRectangle, "Прямоугольник"), row, 0);
    grid->addWidget(new QLabel(QStringLiteral("Цвет:"), this), row, 1);
    grid->addWidget(rectColorButton, row++, 2, 1, 2);
    grid->addWidget(Separator(this), row++, 0, 1, 4);
    grid->addWidget(radioButton(kDelete, "Удалить объект"), row++, 0, 1, 4);
    grid->addWidget(radioButton(kChange, "Изменить объект"), row++, 0, 1, 4);
}

// --- enabling and showing ---

void ParallDlg::CheckKind(int kind) {
    for (int k = 1; k <= kKindCount; ++k) {
        // Here 0 means checked: kind 4 gives radio[4] = 0 and 1 for the other kinds, and a kind
        // outside 1 to 8 gives 1 for all eight.
        radio[k] = k == kind ? 0 : 1;
        // Another stored value checks nothing: the buttons may all be off.
        kindButtons[k]->setAutoExclusive(false);
        kindButtons[k]->setChecked(radio[k] == 0);
        // Qt does not let setChecked(false) clear the checked button of an exclusive group, so
        // exclusivity is off during the call. It is put back so that a user's click still clears
        // the other buttons.
        kindButtons[k]->setAutoExclusive(true);
    }
}

namespace {

void Apply(const std::optional<bool>& on, std::initializer_list<QWidget*> widgets) {
    // Testing the optional itself, not its value, keeps "leave as it is" apart from "switch off".
    if (!on) return;
    for (QWidget* w : widgets) w->setEnabled(*on);
}

}  // namespace

void ParallDlg::ApplyOpeningRule(int kind) {
    const EnableRule rule = OpeningRule(kind);
    Apply(rule.typedPoint, {pointOk, xEdit, yEdit});
    Apply(rule.lineColor, {lineColorButton});
    Apply(rule.radius, {radiusEdit, radiusOk});
}

void ParallDlg::ApplyClickRule(int kind) {
    const EnableRule rule = ClickRule(kind);
    Apply(rule.typedPoint, {pointOk, xEdit, yEdit});
    Apply(rule.lineColor, {lineColorButton});
    Apply(rule.radius, {radiusEdit, radiusOk});
}

void ParallDlg::RefreshControls() {
    thicknessEdit->setText(Number(thickness));
    xEdit->setText(Number(x));
    yEdit->setText(Number(y));
    distanceEdit->setText(Number(distance));
    radiusEdit->setText(Number(radius));
}

void ParallDlg::ShowColor(QPushButton* button, const QColor& color) {
    button->setStyleSheet(QStringLiteral("background-color: %1").arg(color.name()));
}

void ParallDlg::ShowDistance(double v) {
    // The member takes the rounded value too, so that field and member agree: 2.34567 becomes
    // 2.346 in both.
    distance = RoundDecimals(v, 3);
    distanceEdit->setText(Number(distance));
}

void ParallDlg::ShowRadius(double r) {
    // Member and field change here, but not the stored filletValue, which follows a radius typed
    // by the user.
    radius = RoundDecimals(r, 3);
    radiusEdit->setText(Number(radius));
}

void ParallDlg::EnableControl(LinePanelControl control, bool on) {
    QWidget* widget = nullptr;
    switch (control) {
        case LinePanelControl::DistanceEdit: widget = distanceEdit; break;
        case LinePanelControl::DistanceOk: widget = distanceOk; break;
        case LinePanelControl::RadiusEdit: widget = radiusEdit; break;
        case LinePanelControl::RadiusOk: widget = radiusOk; break;
        case LinePanelControl::ParallelRadio: widget = kindButtons[kParallel]; break;
        case LinePanelControl::PerpendicularRadio: widget = kindButtons[kPerpendicular]; break;
        case LinePanelControl::StretchRadio: widget = kindButtons[kStretch]; break;
    }
    // A control that has no case above leaves the pointer null, and the request is passed over.
    if (widget) widget->setEnabled(on);
}

// --- handlers ---

void ParallDlg::OnKindClicked(int kind) {
    CheckKind(kind);
    ApplyClickRule(kind);
    // Puts the members back into the fields, so a point or distance that was typed but not
    // confirmed gives way to the last value taken.
    RefreshControls();
    // The kind is stored even without a main tool frame; the running tool changes only when there
    // is one.
    Frame().Data().lineToolKind = kind;
    if (ToolFrame* frame = MainToolFrame()) frame->SwitchLineTool(kind);
    Frame().RedrawView(ViewSide::Plan);
}

void ParallDlg::OnTypedPoint() {
    // Both fields are read before either member is written. With 3 in X and a text in Y that is no
    // number, x keeps its old value and no point is added.
    const std::optional<double> typedX = ReadNumberField(*xEdit);
    if (!typedX) return;
    const std::optional<double> typedY = ReadNumberField(*yEdit);
    if (!typedY) return;
    x = *typedX;
    y = *typedY;
    if (ToolFrame* frame = MainToolFrame()) frame->AddTypedLinePoint(PointD(x, y));
}

void ParallDlg::FinishIfComplete() {
    ManagPlan* plan = ShownPlan();
    if (!plan) return;
    // A shape is found only when the new-shape tool exists and is current, so NewShapeTool() is
    // not null in this call. The redraw below does not depend on it.
    if (ShapeUnderConstruction(*plan)) plan->NewShapeTool()->EndIfComplete();
    Frame().RedrawView(ViewSide::Plan);
}

void ParallDlg::OnTypedDistance() {
    const std::optional<double> typed = ReadNumberField(*distanceEdit);
    if (!typed) return;
    distance = *typed;
    ManagPlan* plan = ShownPlan();
    if (!plan) return;
    // Null when no construction is under way and also when another tool than the parallel one
    // drives it. The typed number is then just remembered in the member.
    auto* tool = dynamic_cast<ParallelTool*>(ConstructionUnderWay(*plan));
    if (!tool) return;
    tool->ApplyTypedDistance(distance, plan->LastShape());
    FinishIfComplete();
}

void ParallDlg::OnTypedRadius() {
    const std::optional<double> typed = ReadNumberField(*radiusEdit);
    if (!typed) return;
    radius = *typed;
    // Stored before the tool is told, because ApplyTypedRadius is given no number. The setting is
    // kept also when no fillet tool is registered.
    Frame().Data().filletValue = radius;
    if (TypedRadiusTarget* fillet = RegisteredFilletTool()) {
        fillet->ApplyTypedRadius();
        FinishIfComplete();
    }
}

void ParallDlg::OnRadiusLeft() {
    // Leaving the field asks nothing: a text that is not a number is put back.
    const std::optional<double> typed = ParseTypedNumber(radiusEdit->text().toStdString());
    if (typed) {
        // Unlike "OK", leaving the field changes the setting without applying it to a fillet under
        // way.
        radius = *typed;
        Frame().Data().filletValue = radius;
    } else {
        radiusEdit->setText(Number(radius));
    }
}

void ParallDlg::StepThickness(int delta) {
    thickness = StepPenWidth(thickness, delta);
    // Written ahead of ApplyLineWidth, which is passed no width. Without a shown plan the new
    // width still stays in the settings.
    Frame().Data().lineWidth = thickness;
    if (ManagPlan* plan = ShownPlan()) plan->ApplyLineWidth();
    thicknessEdit->setText(Number(thickness));
}

void ParallDlg::OnLineTypeChanged(int entry) {
    const int dash = DashOfLineTypeEntry(entry);
    // An entry outside the list, such as -1 for no selection, has no dash type; the frame keeps
    // the style it had.
    if (dash < 0) return;
    // Has to be set before the call below, which gives the new line the frame's current style.
    Frame().lineDashStyle = dash;
    if (ManagPlan* plan = ShownPlan()) ApplyLineTypeToNewSline(*plan);
    Frame().RedrawView(ViewSide::Plan);
}

void ParallDlg::SetLineColor(const QColor& color) {
    if (ToolFrame* frame = MainToolFrame()) frame->SetNewShapeColor(color.red(), color.green(), color.blue());
    CommonData& data = Frame().Data();
    data.lineR = color.red();
    data.lineG = color.green();
    data.lineB = color.blue();
    ShowColor(lineColorButton, color);
}

void ParallDlg::SetRectColor(const QColor& color) {
    // The same call as for a line colour; it is the settings stored below that keep the two
    // colours apart.
    if (ToolFrame* frame = MainToolFrame()) frame->SetNewShapeColor(color.red(), color.green(), color.blue());
    CommonData& data = Frame().Data();
    data.rectR = color.red();
    data.rectG = color.green();
    data.rectB = color.blue();
    ShowColor(rectColorButton, color);
}

void ParallDlg::ChooseLineColor() {
    const CommonData& data = Frame().Data();
    const QColor chosen = QColorDialog::getColor(QColor(data.lineR, data.lineG, data.lineB), this);
    // The dialog returns an invalid colour when it is cancelled, and the present colour then
    // stays.
    if (chosen.isValid()) SetLineColor(chosen);
}

void ParallDlg::ChooseRectColor() {
    const CommonData& data = Frame().Data();
    const QColor chosen = QColorDialog::getColor(QColor(data.rectR, data.rectG, data.rectB), this);
    if (chosen.isValid()) SetRectColor(chosen);
}

void ParallDlg::ApplyControls() {
    struct Field {
        QLineEdit* edit;
        double* member;
    };
    // The order matters when a field is refused, since the pass stops there. These assignments
    // reach the members alone: neither the stored fillet radius nor the plan is changed.
    const Field fields[] = {{xEdit, &x}, {yEdit, &y}, {distanceEdit, &distance}, {radiusEdit, &radius}};
    for (const Field& f : fields) {
        // A switched-off field is passed over, so the user gets no message about a text that
        // cannot be edited at the moment.
        if (!f.edit->isEnabled()) continue;
        const std::optional<double> typed = ReadNumberField(*f.edit);
        // Fields earlier in the list have been taken by now, later ones keep their members. With 5
        // in X and no number in Y, x becomes 5 while y, distance and radius stay.
        if (!typed) return;
        *f.member = *typed;
    }
}

void ParallDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        Host().ShowHelp(kHelpTopic);
        // Accepting the event keeps Qt from passing the key on to the parent widget.
        event->accept();
        return;
    }
    ToolWindow::keyPressEvent(event);
}

bool ParallDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == radiusEdit && event->type() == QEvent::FocusOut) OnRadiusLeft();
    // The filter only watches: the event goes on to the base class, so the field still handles its
    // own loss of focus.
    return ToolWindow::eventFilter(watched, event);
}

void RegisterParallDlg(ToolFrame& frame) {
    // Hands over a factory, so a window is built when the factory is called, under the parent
    // passed to it.
    frame.RegisterToolDialog(ToolDlg::ParallDlg, {[](QWidget* parent) { return new ParallDlg(parent); }, {}});
}
