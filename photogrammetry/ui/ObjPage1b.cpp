/*
 * Switches the vertical case of the measured object on and off and lets the user pick among the
 * solution pairs found for it. A click on the box stores the flag in the project data, recomputes
 * the solver, refreshes the views and, when switched on, searches for the best pair and fills the
 * combo. Choosing a sum applies that record and then rebuilds the gap list and summary. The
 * records and the applied index are pointers into the project data, so that data must outlive the
 * page.
 */
#include "photogrammetry/ui/ObjPage1b.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "model/frame/FrameState.h"
#include "model/frame/ToolFrame.h"
#include "model/settings/CommonData.h"
#include "photogrammetry/CalibErrors.h"
#include "photogrammetry/OrientSolver.h"
#include "photogrammetry/VerticalCase.h"
#include "photogrammetry/ui/CalibGapList.h"
#include "platform/host/HostServices.h"

namespace {

constexpr const char* kHelpTopic = "::/svva.htm";

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// The index is saved before the popup opens because the combo has already moved to the new entry
// when activated arrives; OnSumChosen needs the old one to compare with.
void VerticalSumCombo::showPopup() {
    remembered = currentIndex();
    QComboBox::showPopup();
}

ObjPage1b::ObjPage1b(QWidget* parent)
    : QWidget(parent), records_(&Frame().Data().verticalPairs), recordIndex_(&Frame().Data().ivtoch) {
    BuildControls();
    OnInitDialog();
}

QString ObjPage1b::Summary() const { return summary_->text(); }

void ObjPage1b::BuildControls() {
    auto* column = new QVBoxLayout(this);
    verticalBox_ = new QCheckBox(QStringLiteral("Мерный объект установлен вертикально"), this);
    column->addWidget(verticalBox_);
    auto* sums = new QHBoxLayout;
    sums->addWidget(new QLabel(QStringLiteral("Точность расчета"), this));
    sumCombo_ = new VerticalSumCombo(this);
    sums->addWidget(sumCombo_, 1);
    column->addLayout(sums);
    errorList_ = new CalibGapList(this);
    column->addWidget(errorList_, 1);
    summary_ = new QLabel(this);
    column->addWidget(summary_);

    // Both signals come from user actions alone, so setting the box or the combo from code does
    // not start a recompute.
    connect(verticalBox_, &QCheckBox::clicked, this, &ObjPage1b::OnVerticalClicked);
    connect(sumCombo_, &QComboBox::activated, this, &ObjPage1b::OnSumChosen);
}

void ObjPage1b::OnInitDialog() {
    const bool vertical = Frame().Data().bVert;
    {
        const QSignalBlocker quiet(verticalBox_);
        verticalBox_->setChecked(vertical);
    }
    UpdateErrorList();
    if (vertical) FillSums(static_cast<int>(*recordIndex_));
}

void ObjPage1b::FillSums(int selected) {
    const QSignalBlocker quiet(sumCombo_);
    sumCombo_->clear();
    for (const VerticalSolutionRecord& record : *records_) sumCombo_->addItem(Q(VerticalRecordText(record)));
    // An index past the end leaves nothing selected: with 4 records, 3 selects the last and 5
    // gives -1. An empty list gives -1 even for 0.
    sumCombo_->setCurrentIndex(selected < sumCombo_->count() ? selected : -1);
}

void ObjPage1b::OnVerticalClicked(bool checked) {
    CommonData& data = Frame().Data();
    // Tested on switching off as well as on. Without a shared node the box and the flag are both
    // forced off, so they cannot disagree, and no recompute runs.
    if (!ShownPhotosShareNode()) {
        {
            const QSignalBlocker quiet(verticalBox_);
            verticalBox_->setChecked(false);
        }
        data.bVert = false;
        Host().MessageBox(kVerticalNeedsNode);
        return;
    }
    data.bVert = checked;
    if (OrientSolver* solver = OrientSolver::Current()) solver->Recompute(true);
    if (ToolFrame* frame = MainToolFrame()) frame->OnViewAll();
    if (data.bVert) FindBestVerticalPair();
}

void ObjPage1b::FindBestVerticalPair() {
    OrientSolver* solver = OrientSolver::Current();
    if (!solver) return;
    // The leading :: reaches the free function; the bare name would find this member. A failed
    // search leaves the list as it was.
    if (!::FindBestVerticalPair(Frame().Data(), *solver)) return;
    FillSums(0);
}

void ObjPage1b::OnSumChosen(int index) {
    // Picking the entry already selected applies nothing: opened at 2, choosing 2 returns here,
    // choosing 0 goes on. Negative indexes must stop here, before the cast to an unsigned type.
    // FillSums adds one item per record in order, so a combo index is also a record index.
    if (index < 0 || index == sumCombo_->remembered) return;
    OrientSolver* solver = OrientSolver::Current();
    if (!solver || !ApplyVerticalRecord(Frame().Data(), *solver, static_cast<std::size_t>(index))) return;
    UpdateErrorList();
}

void ObjPage1b::UpdateErrorList() {
    const std::vector<double> gaps = ShownPairRayGaps();
    std::vector<std::string> texts;
    for (double gap : gaps) texts.push_back(VerticalGapText(gap));
    errorList_->Fill(texts);
    summary_->setText(Q(VerticalSummary(gaps)));
}

void ObjPage1b::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        Host().ShowHelp(kHelpTopic);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

ObjPage1b* ShowVerticalPageAlone(QWidget* parent) {
    auto* page = new ObjPage1b(parent);  // owned by its parent; deleted when closed
    // A widget with a parent would otherwise be drawn inside it; the flag makes it a separate
    // window and must be set before show.
    page->setWindowFlags(Qt::Window);
    page->setAttribute(Qt::WA_DeleteOnClose);
    page->setWindowTitle(QStringLiteral("Верт.ориентир"));
    page->show();
    return page;
}
