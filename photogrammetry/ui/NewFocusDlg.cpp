/*
 * Lets the user change the focal length held by the current OrientSolver and shows how well the
 * rays of the shown pair then meet. The solver owns the value: the slider and the label are only
 * views of it, refreshed after each change. Dragging alters the value at once, but the costly
 * recomputation waits for the mouse release. The default button and the search set the value by
 * other means and end with the same refresh of the error list. Handlers that need the solver do
 * nothing while there is none.
 */
#include "photogrammetry/ui/NewFocusDlg.h"

#include <QGridLayout>
#include <algorithm>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "model/frame/FrameState.h"
#include "model/frame/ToolFrame.h"
#include "model/settings/CommonData.h"
#include "photogrammetry/CalibErrors.h"
#include "photogrammetry/FocusSearch.h"
#include "photogrammetry/OrientSolver.h"
#include "photogrammetry/ui/CalibGapList.h"
#include "photogrammetry/ui/CalibSlider.h"
#include "platform/host/HostServices.h"

namespace {

constexpr const char* kHelpTopic = "::/NewFocus.htm";
// Slider steps per unit of focal length: the solver holds metres and the slider whole micrometres,
// so 0.05 corresponds to position 50000.
constexpr double kMicrometres = 1e6;

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

NewFocusDlg::NewFocusDlg(QWidget* frame) : ToolWindow(frame, QStringLiteral("Уточнение фокуса объектива")) {
    // Has to run first, as the next two calls use the slider, labels and list made here.
    BuildControls();
    CentreOnFocus();
    UpdateErrorList();
}

NewFocusDlg::~NewFocusDlg() = default;

QString NewFocusDlg::FocusText() const { return focusText_->text(); }
QString NewFocusDlg::Summary() const { return summary_->text(); }

void NewFocusDlg::BuildControls() {
    auto* grid = new QGridLayout(this);
    focusText_ = new QLabel(QStringLiteral("Фокус:"), this);
    defaultButton_ = new QPushButton(QStringLiteral("Фокус по умолчанию"), this);
    // The minimum at the top, Down raising the position, as the program's vertical sliders go.
    slider_ = new CalibSlider(Qt::Vertical, this);
    slider_->setInvertedAppearance(true);
    slider_->setInvertedControls(true);
    summary_ = new QLabel(this);
    errorList_ = new CalibGapList(this);
    searchButton_ = new QPushButton(QStringLiteral("Уточнение фокуса"), this);
    grid->addWidget(focusText_, 0, 0, 1, 2);
    grid->addWidget(defaultButton_, 1, 0, 1, 2);
    grid->addWidget(slider_, 2, 0, 3, 1);
    grid->addWidget(summary_, 2, 1);
    grid->addWidget(errorList_, 3, 1);
    grid->addWidget(searchButton_, 4, 1);
    grid->setRowStretch(3, 1);

    connect(slider_, &QSlider::valueChanged, this, [this](int) { OnScroll(); });
    connect(slider_, &CalibSlider::mouseReleased, this, &NewFocusDlg::OnReleased);
    connect(defaultButton_, &QPushButton::clicked, this, &NewFocusDlg::OnDefaultFocus);
    connect(searchButton_, &QPushButton::clicked, this, &NewFocusDlg::SearchFocus);
}

void NewFocusDlg::CentreOnFocus() {
    const OrientSolver* solver = OrientSolver::Current();
    if (!solver) return;
    const int centre = FocusSliderCentre(solver->focus);
    // With a centre of 50000 and a half span of 2.5 mm the range is 47500 to 52500. The quiet
    // setters are used here and in ShowFocus because an ordinary change would emit valueChanged,
    // and OnScroll would write the whole-micrometre position back into the solver.
    slider_->SetRangeQuietly(centre - kFocusSliderHalfSpan, centre + kFocusSliderHalfSpan);
    ShowFocus();
}

void NewFocusDlg::ShowFocus() {
    const OrientSolver* solver = OrientSolver::Current();
    if (!solver) return;
    // A focal length beyond the range sits at the nearer end; it is never read back from there.
    slider_->SetPositionQuietly(FocusSliderCentre(solver->focus));
    focusText_->setText(Q(::FocusText(solver->focus)));
}

// Runs for each position during a drag, so it only stores the value and updates the label; the
// errors stay as they were until OnReleased recomputes.
void NewFocusDlg::OnScroll() {
    OrientSolver* solver = OrientSolver::Current();
    if (!solver) return;
    solver->focus = slider_->value() / kMicrometres;
    focusText_->setText(Q(::FocusText(solver->focus)));
    solver->changedByHand = true;
}

void NewFocusDlg::OnReleased() {
    OrientSolver* solver = OrientSolver::Current();
    if (!solver) return;
    // A press that left the slider where the focal length puts it keeps the focal length.
    if (slider_->value() != std::clamp(FocusSliderCentre(solver->focus), slider_->minimum(), slider_->maximum()))
        solver->focus = slider_->value() / kMicrometres;
    focusText_->setText(Q(::FocusText(solver->focus)));
    solver->Recompute(true);
    CommonData& data = Frame().Data();
    // Records in the common data that the focal length was modified, together with its value.
    // OnDefaultFocus clears only the flag and leaves the old number in fmod.
    data.bfmod = true;
    data.fmod = solver->focus;
    UpdateErrorList();
}

void NewFocusDlg::OnDefaultFocus() {
    OrientSolver* solver = OrientSolver::Current();
    if (!solver) return;
    solver->focus = DefaultFocus(*solver);
    // Moves the whole range around the default value, so the slider stands in the middle again.
    CentreOnFocus();
    solver->Recompute(true);
    Frame().Data().bfmod = false;
    UpdateErrorList();
}

void NewFocusDlg::SearchFocus() {
    OrientSolver* solver = OrientSolver::Current();
    if (!solver) return;
    // The search's last fit, with the focal length found, redraws every view.
    ::SearchFocus(*solver);
    // Only the position is updated and the range stays, so a result outside it shows the slider at
    // an end while the label gives the true value.
    ShowFocus();
    UpdateErrorList();
}

// The rows and the summary come from one set of gaps and so always agree. Callers recompute first,
// otherwise the list would show the errors of the previous focal length.
void NewFocusDlg::UpdateErrorList() {
    const std::vector<double> gaps = ShownPairRayGaps();
    std::vector<std::string> texts;
    for (double gap : gaps) texts.push_back(FocusGapText(gap));
    errorList_->Fill(texts);
    summary_->setText(Q(FocusSummary(gaps)));
}

void NewFocusDlg::keyPressEvent(QKeyEvent* event) {
    // F1 is accepted here so that it does not travel on to the parent; other keys keep the base
    // window's handling.
    if (event->key() == Qt::Key_F1) {
        Host().ShowHelp(kHelpTopic);
        event->accept();
        return;
    }
    ToolWindow::keyPressEvent(event);
}

void RegisterNewFocusDlg(ToolFrame& frame) {
    // The closing function is left empty because each change is stored as it is made, leaving
    // nothing to hand back at the end.
    frame.RegisterToolDialog(ToolDlg::NewFocusDlg, {[](QWidget* parent) { return new NewFocusDlg(parent); }, {}});
}
