/*
 * Lets the user tune the camera values of the current OrientSolver and shows the ray gaps that
 * result. A slider change goes through OnHScroll, which writes the value into the solver; the
 * refit and the new gap list follow at once if the scroll box is ticked, and in any case when the
 * mouse lets the slider go. In the other direction ShowValue sets the sliders from the solver with
 * their signals blocked, so showing a value does not count as an edit. The solver is looked up
 * anew on use and may be absent.
 */
#include "photogrammetry/ui/CalibDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <optional>

#include "model/camera/CameraBase.h"
#include "model/frame/FrameState.h"
#include "model/frame/ToolFrame.h"
#include "model/manag/Manag.h"
#include "model/settings/CommonData.h"
#include "photogrammetry/CalibCamera.h"
#include "photogrammetry/CalibErrors.h"
#include "photogrammetry/CalibPrintout.h"
#include "photogrammetry/CalibTarget.h"
#include "photogrammetry/OrientSolver.h"
#include "photogrammetry/ui/CalibGapList.h"
#include "photogrammetry/ui/CalibSlider.h"
#include "platform/host/FileSystem.h"
#include "platform/host/HostServices.h"

namespace {

// Points at the window constructed last, until that window is destroyed.
CalibDlg* g_instance = nullptr;

constexpr const char* kHelpTopic = "::/Calib.htm";

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The slider that shares a read-back with the moved one (diagonal and focal length,
// xf and yf); the others stand alone.
std::optional<CalibValue> PartnerOf(CalibValue which) {
    // The pairing is symmetric: moving Xf reads Yf back and moving Yf reads Xf back, while Distor,
    // Xm and Ym have no partner.
    switch (which) {
        case CalibValue::Diag: return CalibValue::Focus;
        case CalibValue::Focus: return CalibValue::Diag;
        case CalibValue::Xf: return CalibValue::Yf;
        case CalibValue::Yf: return CalibValue::Xf;
        default: return std::nullopt;
    }
}

}  // namespace

CalibDlg::CalibDlg(QWidget* frame) : ToolWindow(frame, QStringLiteral("Калибровка фотоаппарата")) {
    g_instance = this;
    BuildControls();
    OnInitDialog();
}

CalibDlg::~CalibDlg() {
    // An older window destroyed after a newer one was built must not clear the newer one's
    // pointer.
    if (g_instance == this) g_instance = nullptr;
}

CalibDlg* CalibDlg::Instance() { return g_instance; }

QString CalibDlg::Summary() const { return summary_->text(); }

void CalibDlg::BuildControls() {
    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    outer->addLayout(left, 6);

    auto* top = new QGridLayout;
    calibrationBox_ = new QCheckBox(QStringLiteral("Поставить при калибровке"), this);
    numberCombo_ = new QComboBox(this);
    label1066_ = new QLabel(this);
    targetButton_ = new QPushButton(QStringLiteral("Проставить размеры"), this);
    top->addWidget(calibrationBox_, 0, 0);
    top->addWidget(numberCombo_, 0, 1);
    top->addWidget(label1066_, 1, 0);
    top->addWidget(targetButton_, 1, 1);
    top->setColumnStretch(2, 1);
    left->addLayout(top);

    for (CalibValue which : kCalibValues) {
        auto* slider = new CalibSlider(Qt::Horizontal, this);
        const CalibSliderRange& range = SliderRange(which);
        // ranges_ mirrors the range given to the slider. Positions are turned into values with
        // this copy, so the two must change together.
        ranges_[static_cast<int>(which)] = range;
        slider->SetRangeQuietly(range.minimum, range.maximum);
        sliders_[static_cast<int>(which)] = slider;
        labels_[static_cast<int>(which)] = new QLabel(this);
        // The quiet setters of CalibSlider block this signal, so a value shown by the program does
        // not come back as a user change.
        connect(slider, &QSlider::valueChanged, this, [this, which](int) { OnHScroll(which); });
        connect(slider, &CalibSlider::mouseReleased, this, [this, which] { OnSliderReleased(which); });
    }
    auto addSlider = [this](QBoxLayout* to, CalibValue which) {
        to->addWidget(ValueLabel(which));
        to->addWidget(Slider(which));
    };
    for (CalibValue which : {CalibValue::Diag, CalibValue::Focus, CalibValue::Distor}) addSlider(left, which);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    left->addWidget(line);
    auto* offsets = new QHBoxLayout;
    auto* projection = new QVBoxLayout;
    auto* image = new QVBoxLayout;
    for (CalibValue which : {CalibValue::Xf, CalibValue::Yf}) addSlider(projection, which);
    for (CalibValue which : {CalibValue::Xm, CalibValue::Ym}) addSlider(image, which);
    offsets->addLayout(projection);
    offsets->addLayout(image);
    left->addLayout(offsets);

    auto* bottom = new QHBoxLayout;
    resolveBox_ = new QCheckBox(QStringLiteral("Изм. параметров при прокрутке"), this);
    printButton_ = new QPushButton(QStringLiteral("Печать"), this);
    bottom->addWidget(resolveBox_);
    bottom->addWidget(printButton_);
    bottom->addStretch(1);
    left->addLayout(bottom);

    auto* right = new QVBoxLayout;
    errorList_ = new CalibGapList(this);
    summary_ = new QLabel(this);
    right->addWidget(errorList_, 1);
    right->addWidget(summary_);
    outer->addLayout(right, 1);

    // activated and clicked are not sent by setCurrentIndex or setChecked, so setting these
    // controls from code runs no handler.
    connect(numberCombo_, &QComboBox::activated, this, &CalibDlg::OnCameraNumberChanged);
    connect(calibrationBox_, &QCheckBox::clicked, this, &CalibDlg::OnCalibrationModeClicked);
    connect(targetButton_, &QPushButton::clicked, this, &CalibDlg::OnPlaceTarget);
    connect(printButton_, &QPushButton::clicked, this, &CalibDlg::OnPrint);
}

// The order matters: the database camera goes into the solver first, the refit then works with it,
// and the sliders and gaps are shown last, from the fitted state.
void CalibDlg::OnInitDialog() {
    CommonData& data = Frame().Data();
    OrientSolver* solver = OrientSolver::Current();
    const CameraBase* base = Frame().CameraDatabase();
    if (base && !data.marka.empty() && !data.model.empty()) {
        {
            const QSignalBlocker quiet(numberCombo_);
            for (const std::string& number : CalibCameraNumbers(*base, data.marka, data.model))
                numberCombo_->addItem(Q(number));
        }
        std::string chosen = data.nomer;
        // Without a stored number the first one in the list is taken; if the list is empty too,
        // chosen stays empty and no database camera is applied.
        if (chosen.empty() && numberCombo_->count() > 0) chosen = numberCombo_->itemText(0).toStdString();
        const QSignalBlocker quiet(numberCombo_);
        // findText gives -1 for a number that is not in the list, which leaves the combo box
        // without a selection.
        numberCombo_->setCurrentIndex(numberCombo_->findText(Q(chosen)));
        // The database values replace the current ones unless they were tuned by hand.
        if (!chosen.empty() && solver && !solver->changedByHand)
            ApplyDatabaseCamera(*base, data.marka, data.model, chosen, *solver);
    }
    // Runs whether or not a database camera was applied, so values tuned by hand are refitted too.
    Solve(true);
    ShowAllValues();
    if (solver) solver->calibration = data.bCalib;
    {
        const QSignalBlocker quiet(calibrationBox_);
        calibrationBox_->setChecked(data.bCalib);
    }
    UpdateErrorList();
}

void CalibDlg::Solve(bool refit) {
    if (OrientSolver* solver = OrientSolver::Current()) solver->Recompute(refit);
}

void CalibDlg::ShowValue(CalibValue which) {
    OrientSolver* solver = OrientSolver::Current();
    if (!solver) return;
    const double value = CameraValue(*solver, which);
    // The range follows the value shown (the focal length's holds the camera's own).
    CalibSliderRange& range = ranges_[static_cast<int>(which)];
    range = SliderRangeFor(which, value);
    // The new range has to reach the slider before the position, because QSlider clamps a position
    // to the range it holds at that moment.
    Slider(which)->SetRangeQuietly(range.minimum, range.maximum);
    Slider(which)->SetPositionQuietly(SliderPosition(range, value));
    ValueLabel(which)->setText(Q(SliderLabel(which, value)));
}

void CalibDlg::ShowAllValues() {
    for (CalibValue which : kCalibValues) ShowValue(which);
}

// Converts the slider's whole-number position with the range last stored for it; the assignment
// through CameraValue writes straight into the solver.
void CalibDlg::ReadBack(CalibValue which) {
    if (OrientSolver* solver = OrientSolver::Current())
        CameraValue(*solver, which) = SliderValue(RangeOf(which), Slider(which)->value());
}

void CalibDlg::ReadBackIfShown(CalibValue which) {
    OrientSolver* solver = OrientSolver::Current();
    // A value the slider shows only at its end stays itself until that slider is moved.
    if (solver && InSliderRange(RangeOf(which), CameraValue(*solver, which))) ReadBack(which);
}

void CalibDlg::OnHScroll(CalibValue which) {
    OrientSolver* solver = OrientSolver::Current();
    if (!solver) return;
    ReadBack(which);
    // The partner takes the value of its own slider position as well, unless that value lies
    // outside its range. Moving Diag thus also rewrites Focus from where the Focus slider stands.
    if (const std::optional<CalibValue> partner = PartnerOf(which)) ReadBackIfShown(*partner);
    ValueLabel(which)->setText(Q(SliderLabel(which, CameraValue(*solver, which))));
    // With the box unticked the solver holds the new value without a refit, and the gap list still
    // shows the earlier state until the mouse is released.
    if (resolveBox_->isChecked()) {
        Solve(true);
        UpdateErrorList();
    }
    // While this flag is set, a newly opened window keeps the solver's values instead of loading
    // the database camera over them.
    solver->changedByHand = true;
}

void CalibDlg::OnSliderReleased(CalibValue which) {
    OrientSolver* solver = OrientSolver::Current();
    if (!solver) return;
    // A press that left the slider where the value puts it keeps the value (one the
    // slider shows only at its end included).
    if (Slider(which)->value() != SliderPosition(RangeOf(which), CameraValue(*solver, which))) {
        ReadBack(which);
        ValueLabel(which)->setText(Q(SliderLabel(which, CameraValue(*solver, which))));
    }
    // The refit runs even if the value was kept just now, since OnHScroll may have stored values
    // during the drag without one.
    Solve(true);
    UpdateErrorList();
}

void CalibDlg::OnCameraNumberChanged(int index) {
    CommonData& data = Frame().Data();
    OrientSolver* solver = OrientSolver::Current();
    const CameraBase* base = Frame().CameraDatabase();
    const std::string chosen = numberCombo_->itemText(index).toStdString();
    if (!solver || !base || data.marka.empty() || data.model.empty()) return;
    // A camera that cannot be applied ends the change here, so data.nomer keeps the earlier number
    // and neither the sliders nor the gap list are refreshed.
    if (!ApplyDatabaseCamera(*base, data.marka, data.model, chosen, *solver)) return;
    data.nomer = chosen;
    ShowAllValues();
    Solve(true);
    UpdateErrorList();
}

// The mode is kept in two places. The frame's data is what OnInitDialog reads when a window opens,
// and it copies the flag into the solver from there, so both have to be set here.
void CalibDlg::OnCalibrationModeClicked(bool checked) {
    Frame().Data().bCalib = checked;
    if (OrientSolver* solver = OrientSolver::Current()) solver->calibration = checked;
}

void CalibDlg::OnPlaceTarget() {
    Manag* left = Frame().ViewManag(ViewSide::Left);
    Manag* right = Frame().ViewManag(ViewSide::Right);
    // If either view has no photograph, nothing is placed and the user gets the message for wrong
    // nodes.
    const CalibTargetResult result =
        left && right ? PlaceCalibrationTarget(*left, *right) : CalibTargetResult::WrongNodes;
    if (result != CalibTargetResult::Placed) Host().MessageBox(CalibTargetMessage(result));
}

void CalibDlg::OnPrint() {
    OrientSolver* solver = OrientSolver::Current();
    if (!solver) return;
    const std::optional<std::filesystem::path> folder = DocumentsFolder();
    if (!folder) {
        Host().MessageBox(std::string("Не удается записать файл ") + kCalibPrintoutName + ".");
        return;
    }
    std::string error;
    // An empty result means failure, and the text left in error is then what the user sees.
    const std::optional<std::filesystem::path> written = WriteCalibPrintout(*solver, *folder, error);
    if (!written) {
        Host().MessageBox(error);
        return;
    }
    // The path is made absolute so that opening it does not depend on the current directory.
    Host().ShellOpen(std::filesystem::absolute(*written).string());
}

// One set of gaps feeds both the rows and the summary, so the two describe the same state of the
// pair. The list shows what the last solve left; this method does not solve.
void CalibDlg::UpdateErrorList() {
    const std::vector<double> gaps = ShownPairRayGaps();
    std::vector<std::string> texts;
    for (double gap : gaps) texts.push_back(CalibGapText(gap));
    errorList_->Fill(texts);
    summary_->setText(Q(CalibSummary(gaps)));
}

void CalibDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        Host().ShowHelp(kHelpTopic);
        event->accept();
        return;
    }
    ToolWindow::keyPressEvent(event);
}

// Hands over a factory instead of a window, so the frame decides when one is built and passes in
// its parent.
void RegisterCalibDlg(ToolFrame& frame) {
    frame.RegisterToolDialog(ToolDlg::CalibDlg, {[](QWidget* parent) { return new CalibDlg(parent); }, {}});
}
