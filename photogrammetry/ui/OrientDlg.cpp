/*
 * Takes the kind and side lengths of the measuring triangle, shows whether the left and right
 * photographs have their object, and refits the orientation on closing. Typed text goes through
 * TakeTypedValues into the side members, ApplyTriangleRule derives the dependent sides, and valid
 * ones reach the photo set's enteredSides and are saved. ShowValues runs the other way and
 * overwrites the fields, so typed text has to be taken first. CloseToolWindow and ApplyAndFinish
 * are two ways to close; the shared applied flag keeps the second from refitting again.
 */
#include "photogrammetry/ui/OrientDlg.h"

#include <QComboBox>
#include <cmath>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/frame/FrameState.h"
#include "model/frame/OrientRecompute.h"
#include "model/frame/MeasuringObjectSet.h"
#include "model/frame/ToolFrame.h"
#include "model/manag/Manag.h"
#include "model/manag/ManagList.h"
#include "model/manag/ManagPlan.h"
#include "model/nodes/Orientir.h"
#include "model/settings/CommonData.h"
#include "model/tools/create/NewShape.h"
#include "photogrammetry/SideLengthFile.h"
#include "platform/host/HostServices.h"
#include "platform/text/Numbers.h"
#include "platform/ui/FrameKeys.h"
#include "platform/ui/TypedNumberField.h"

namespace {

// Set by the constructor and cleared by the destructor, without ownership; Instance hands it out.
OrientDlg* g_instance = nullptr;

constexpr int kKindCount = 3;
// The position in this table is the value kept in iMoType, so the order must match the cases in
// ShowSideFields and ApplyTriangleRule.
const char* const kKindTexts[kKindCount] = {
    "Треугольник равносторонний",
    "Треугольник прямоугольный",
    "Треугольник произвольный",
};

// The fields show a double as the dialog data exchange of the program always did.
QString FieldText(double value) { return QString::fromStdString(FormatG(value, 15)); }

// A side field takes any text: one that is not a number is told when the sides are taken
// (ReadNumberField). Keystrokes refused without a word would leave the old number in the
// field and apply it as if it had been typed.
QLineEdit* MakeSideEdit(QWidget* parent) { return new QLineEdit(parent); }

}  // namespace

OrientDlg::OrientDlg(QWidget* frame, ManagList& photos, CommonData& data, OrientDlgActions actions)
    : ToolWindow(frame, QString::fromUtf8(kTitle)), photos_(photos), data_(data), actions_(std::move(actions)) {
    // The handler captures this, so the destructor has to withdraw it. Controls are built before
    // the opening step, which writes into them.
    g_instance = this;
    SetMeasuringObjectSetHandler([this] { OnMeasuringObjectSet(); });
    BuildControls();
    OnInitDialog();
}

OrientDlg::~OrientDlg() {
    // If a later dialog has taken over, its pointer and its handler are left alone.
    if (g_instance == this) {
        g_instance = nullptr;
        SetMeasuringObjectSetHandler({});
    }
}

OrientDlg* OrientDlg::Instance() { return g_instance; }

void OrientDlg::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    kindBox_ = new QComboBox(this);
    layout->addWidget(kindBox_);

    auto* sidesBox = new QGroupBox(QString::fromUtf8("Размеры сторон"), this);
    auto* grid = new QGridLayout(sidesBox);
    editAB_ = MakeSideEdit(sidesBox);
    editBC_ = MakeSideEdit(sidesBox);
    editCA_ = MakeSideEdit(sidesBox);
    const char* labels[3] = {"A --> B", "B --> C", "C --> A"};
    QLineEdit* edits[3] = {editAB_, editBC_, editCA_};
    for (int row = 0; row < 3; ++row) {
        grid->addWidget(new QLabel(QString::fromUtf8(labels[row]), sidesBox), row, 0);
        grid->addWidget(edits[row], row, 1);
    }
    layout->addWidget(sidesBox);

    // The label and button come back through reference parameters, so one call fills both members
    // for a photograph. Auto-default is off because in a Qt dialog such a button can answer Enter,
    // and Enter in a side field must not take back a point.
    auto addPhotoBox = [&](const char* title, const char* initial, QLabel*& status, QPushButton*& undo) {
        auto* box = new QGroupBox(QString::fromUtf8(title), this);
        auto* row = new QHBoxLayout(box);
        status = new QLabel(QString::fromUtf8(initial), box);
        undo = new QPushButton("<<", box);
        undo->setToolTip(QString::fromUtf8(kUndoTip));
        undo->setAutoDefault(false);
        row->addWidget(status, 1);
        row->addWidget(undo);
        layout->addWidget(box);
    };
    // The initial texts do not last: RefreshStatus replaces both while the constructor is still
    // running.
    addPhotoBox("Левый снимок", "Static", leftStatusLabel_, undoLeft_);
    addPhotoBox("Правый снимок", "Снимок 2", rightStatusLabel_, undoRight_);

    // The activated signal reports user choices, so setCurrentIndex in ShowSideFields does not
    // come back into OnTypeChanged.
    connect(kindBox_, &QComboBox::activated, this, [this](int index) { OnTypeChanged(index); });
    connect(undoLeft_, &QPushButton::clicked, this, [this] { OnUndoPoint(ViewSide::Left); });
    connect(undoRight_, &QPushButton::clicked, this, [this] { OnUndoPoint(ViewSide::Right); });
}

void OrientDlg::OnInitDialog() {
    applied = false;
    RefreshStatus();
    sideAB = photos_.enteredSides.AB;
    sideBC = photos_.enteredSides.BC;
    sideCA = photos_.enteredSides.CA;
    // A project whose photographs carry a measuring object keeps its own sides.
    if (!photos_.AnyOrientir()) {
        const MeasuringSides opened = SideLengthsForDialog(photos_.enteredSides);
        sideAB = opened.AB;
        sideBC = opened.BC;
        sideCA = opened.CA;
    }
    // The entries must exist before ShowSideFields selects one by index; in an empty box there
    // would be nothing to select.
    for (const char* text : kKindTexts) kindBox_->addItem(QString::fromUtf8(text));
    ShowSideFields();
    ShowValues();
}

// Needs both a left and a right photograph, as each is used without a null test. A photograph
// lacking its object gets the tool started and its undo button enabled; one that has it gets the
// button disabled.
void OrientDlg::RefreshStatus() {
    for (ViewSide side : {ViewSide::Left, ViewSide::Right}) {
        const bool left = side == ViewSide::Left;
        Manag* m = left ? photos_.LeftManag() : photos_.RightManag();
        std::string& status = left ? leftStatus : rightStatus;
        QPushButton* undo = left ? undoLeft_ : undoRight_;
        if (m->FindOrientir()) {
            status = kStatusSet;
            undo->setEnabled(false);
        } else {
            if (actions_.startOrientirTool) actions_.startOrientirTool(side);
            status = kStatusNotSet;
            undo->setEnabled(true);
        }
    }
    ShowValues();
}

void OrientDlg::ShowSideFields() {
    editBC_->show();
    editCA_->show();
    // A stored kind outside 0 to 2 is shown as entry 0, so the box is not left without a
    // selection.
    const int kind = data_.iMoType >= 0 && data_.iMoType < kKindCount ? data_.iMoType : 0;
    kindBox_->setCurrentIndex(kind);
    // Only independent sides stay visible: AB for the equilateral kind, AB and BC for the
    // right-angled one, all three otherwise.
    if (kind == 0) {
        editBC_->hide();
        editCA_->hide();
    } else if (kind == 1) {
        editCA_->hide();
    }
}

void OrientDlg::OnTypeChanged(int index) {
    // Taken while the old kind's fields are still visible. After ShowSideFields a newly hidden
    // field would be skipped and its typed number lost.
    TakeTypedValues();
    if (index >= 0 && index < kKindCount) data_.iMoType = index;
    ShowSideFields();
}

bool OrientDlg::ValidSides(const MeasuringSides& s) { return MeasurableSides(s); }

// Kind 0 copies AB, so 2 gives 2, 2, 2. Kind 1 treats AB and BC as the legs: 3 and 4 give CA =
// sqrt(9 + 16) = 5. The derived sides are shown before the check, so after a refusal the user sees
// the values that were refused, while enteredSides keeps the last accepted ones.
bool OrientDlg::ApplyTriangleRule() {
    switch (data_.iMoType) {
        case 0: sideBC = sideCA = sideAB; break;
        case 1: sideCA = std::sqrt(sideAB * sideAB + sideBC * sideBC); break;
        default: break;
    }
    const MeasuringSides sides{sideAB, sideBC, sideCA};
    ShowValues();
    if (!ValidSides(sides)) {
        Host().MessageBox(kBadSidesMessage);
        return false;
    }
    photos_.enteredSides = sides;
    return true;
}

void OrientDlg::SaveSideLengths() const { ::SaveSideLengths(MeasuringSides{sideAB, sideBC, sideCA}); }

bool OrientDlg::ApplyAndRefit() {
    // The short circuit matters: when a field holds no number, the rule must not run on the old
    // members, as its ShowValues would wipe out what was typed.
    const bool accepted = TakeTypedValues() && ApplyTriangleRule();
    if (accepted) SaveSideLengths();
    return accepted;
}

void OrientDlg::CloseToolWindow() {
    if (!applied) {
        // Sides that make no triangle are refused here, and the dialog stays open for
        // the user to mend them.
        if (!ApplyAndRefit()) return;
        // Set only once the sides are accepted, so a refused close can be tried again. It precedes
        // the base close, so if the frame's closing step follows, ApplyAndFinish returns at once.
        applied = true;
        // Uses enteredSides, which ApplyAndRefit has just replaced with the accepted sides.
        data_.DefaultNodeSize(photos_.enteredSides);
        // The refit and what it tells come after the dialog has gone from the screen.
        hide();
        RecomputeOrientation(true);
        if (actions_.viewAll) actions_.viewAll();
    }
    ToolWindow::CloseToolWindow();
}

void OrientDlg::ApplyAndFinish() {
    if (applied) return;
    // Raised before the work, unlike in CloseToolWindow, because this route does not stay open on
    // refusal; a repeated call does nothing.
    applied = true;
    // The frame closes the dialog whatever happens: refused sides leave the entered
    // sides as they were, and the photographs are refitted with those.
    ApplyAndRefit();
    hide();
    RecomputeOrientation(true);
    if (actions_.viewAll) actions_.viewAll();
    photos_.LeftManag()->CancelTool();
    photos_.RightManag()->CancelTool();
}

void OrientDlg::OnMeasuringObjectSet() {
    const bool typed = TakeTypedValues();
    if (typed && ApplyTriangleRule()) SaveSideLengths();
    const std::optional<ViewSide> active = actions_.activeView ? actions_.activeView() : std::nullopt;
    // An empty optional compares unequal to both sides, so the dereference below is reached only
    // with a value. With the plan active, no status changes.
    if (active == ViewSide::Left || active == ViewSide::Right) {
        const bool left = *active == ViewSide::Left;
        (left ? photos_.LeftManag() : photos_.RightManag())->CancelTool();
        (left ? leftStatus : rightStatus) = kStatusSet;
        (left ? undoLeft_ : undoRight_)->setEnabled(false);
    }
    // Comes after the sides are applied, since the plan triangles are made from enteredSides; if
    // the new sides were refused, the earlier ones serve.
    if (actions_.ensurePlanTriangles) actions_.ensurePlanTriangles();
    // A field refused as no number keeps what was typed, for the user to mend.
    if (typed) ShowValues();
    else ShowStatuses();
}

void OrientDlg::OnUndoPoint(ViewSide side) {
    Manag* m = side == ViewSide::Left ? photos_.LeftManag() : photos_.RightManag();
    // Through the measuring object's tool, as the undo key takes it.
    if (dynamic_cast<Orientir*>(m->NewShapeTool()->GetShape())) m->NewShapeTool()->UndoPoint();
    // The view is redrawn even when no point was taken back.
    if (actions_.redrawView) actions_.redrawView(side);
}

// Fills the members and the fields alone, for example 2.34567 becomes 2.3457; enteredSides changes
// only when the sides are next applied. Whatever was typed in the fields is replaced.
void OrientDlg::LoadFittedSides() {
    // Printed with four decimals and read back: the fields show the rounded values.
    sideAB = RoundDecimals(photos_.fittedSides.AB, 4);
    sideBC = RoundDecimals(photos_.fittedSides.BC, 4);
    sideCA = RoundDecimals(photos_.fittedSides.CA, 4);
    ShowValues();
}

// All or nothing: values gather in a local array and reach the members after the last field has
// been read. With "5" in AB and "abc" in BC it returns false and sideAB keeps its old value.
bool OrientDlg::TakeTypedValues() {
    // The fields the kind hides hold what was last shown and are not read.
    QLineEdit* const edits[3] = {editAB_, editBC_, editCA_};
    double* const members[3] = {&sideAB, &sideBC, &sideCA};
    double typed[3] = {sideAB, sideBC, sideCA};
    for (int i = 0; i < 3; ++i) {
        // Tests for a field hidden on its own account. One whose whole window is off the screen is
        // still read, which a test of isVisible would prevent.
        if (edits[i]->isHidden()) continue;
        const std::optional<double> value = ReadNumberField(*edits[i]);
        if (!value) return false;
        typed[i] = *value;
    }
    for (int i = 0; i < 3; ++i) *members[i] = typed[i];
    return true;
}

// Hidden fields are written too, so one revealed by a change of kind already shows its member's
// value.
void OrientDlg::ShowValues() {
    editAB_->setText(FieldText(sideAB));
    editBC_->setText(FieldText(sideBC));
    editCA_->setText(FieldText(sideCA));
    ShowStatuses();
}

void OrientDlg::ShowStatuses() {
    leftStatusLabel_->setText(QString::fromStdString(leftStatus));
    rightStatusLabel_->setText(QString::fromStdString(rightStatus));
}

bool OrientDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* target = static_cast<QWidget*>(watched);
        // Keys bound for widgets outside this window go straight to the base class.
        if (target == this || isAncestorOf(target)) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (ClassifyKey(*key) == FrameKey::R) {
                // The key asks for the fitted sides, and then goes on as any key does: the
                // focused field still receives it.
                LoadFittedSides();
            } else if (key->key() == Qt::Key_F1) {
                Host().ShowHelp("::/begin.htm");
                // Returning true ends the key here, whereas R falls through to the base filter.
                return true;
            }
        }
    }
    return ToolWindow::eventFilter(watched, event);
}

// --- registration ---

void RegisterOrientDlg(ToolFrame& tools) {
    ToolDialogKind kind;
    kind.create = [&tools](QWidget* parent) -> QWidget* {
        FrameState& frame = tools.State();
        ManagList* photos = frame.PhotoSet();
        // Without a photo set no dialog is made, since the dialog holds it by reference.
        if (!photos) return nullptr;
        OrientDlgActions actions;
        actions.viewAll = [&tools] { tools.OnViewAll(); };
        actions.startOrientirTool = [&tools](ViewSide side) {
            if (side == ViewSide::Left) tools.StartOrientirToolOnLeft();
            else tools.StartOrientirToolOnRight();
        };
        // Capturing the reference frame reaches the FrameState itself, so the action remains
        // usable after create has returned; the FrameState must outlive the dialog.
        actions.activeView = [&frame] { return frame.ActiveView(); };
        actions.ensurePlanTriangles = [&frame, photos] {
            CommonData& data = frame.Data();
            // Plan numbers start at 1; a number with no plan is skipped, as the cast of null gives
            // null. Sides and angles are read at call time, so later changes count. zAngRot is in
            // degrees while xAngRot and yAngRot are in radians, as RotAxisDlg stores them.
            for (int n = 1; n <= 6; ++n)
                if (auto* plan = dynamic_cast<ManagPlan*>(frame.PlanOf(n)))
                    plan->EnsureOrientir(*photos, photos->enteredSides, data.zAngRot, data.xAngRot, data.yAngRot);
            frame.RedrawView(ViewSide::Plan);
        };
        actions.redrawView = [&frame](ViewSide side) { frame.RedrawView(side); };
        return new OrientDlg(parent, *photos, frame.Data(), std::move(actions));
    };
    // Lets the frame finish the dialog without knowing its type; a widget of another class is
    // passed over.
    kind.closingStep = [](QWidget& dialog) {
        if (auto* dlg = qobject_cast<OrientDlg*>(&dialog)) dlg->ApplyAndFinish();
    };
    tools.RegisterToolDialog(ToolDlg::OrientDlg, std::move(kind));
}
