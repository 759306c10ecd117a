#include "crater/ui/VoronkaDlg.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "crater/ChargeWeight.h"
#include "crater/Voronka.h"
#include "crater/ui/NumberEdit.h"
#include "crater/ui/Vor2Page1.h"
#include "crater/ui/Vor2Page2.h"
#include "crater/ui/Vor2Page3.h"
#include "crater/ui/VoronkaReportDlg.h"
#include "geometry/Geometry.h"
#include "model/frame/CraterReportOutput.h"
#include "model/frame/ToolFrame.h"
#include "model/manag/ManagPlan.h"
#include "model/xml/XmlValue.h"
#include "platform/host/HostServices.h"

namespace {
VoronkaDlg* gWizard = nullptr;
const char* const kWizardTitle = "Расчет воронки";
}  // namespace


VoronkaDlg::VoronkaDlg(QWidget* frame)
    : ToolWindow(frame, Q(kWizardTitle)), pages_(new QStackedWidget), page1_(new Vor2Page1),
      page2_(new Vor2Page2([this] { return page1_->H; })), page3_(new Vor2Page3(*this)),
      back_(new QPushButton(Q("<<Назад"))), next_(new QPushButton(Q("Далее>>"))) {
    gWizard = this;
    if (!CraterReports().show) {
        CraterReports().show = [](const std::filesystem::path& path) {
            VoronkaReportDlg dialog(VoronkaDlg::Instance());
            dialog.ShowReport(path);
        };
    }
    SetOpenCraterWizard(this);
    auto* layout = new QVBoxLayout(this);
    pages_->addWidget(page1_);
    pages_->addWidget(page2_);
    pages_->addWidget(page3_);
    layout->addWidget(pages_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(back_);
    buttons->addWidget(next_);
    layout->addLayout(buttons);
    back_->setAutoDefault(false);
    next_->setAutoDefault(false);
    connect(back_, &QPushButton::clicked, this, [this] { OnBack(); });
    connect(next_, &QPushButton::clicked, this, [this] { OnNext(); });
    ShowStep(1);
}

VoronkaDlg::~VoronkaDlg() {
    if (OpenCraterWizard() == this) SetOpenCraterWizard(nullptr);
    if (gWizard == this) gWizard = nullptr;
}

VoronkaDlg* VoronkaDlg::Instance() { return gWizard; }

void VoronkaDlg::SetPrompt(const std::string& text) { page1_->SetPrompt(text); }

void VoronkaDlg::ResetPrompt() { page1_->ResetPrompt(); }

// Undo and redo delete the drawing's craters and put copies in their place: the wizard
// lets go at once, says that it holds no crater, and once the plan is whole again takes
// up the copy of its crater when there is one.
void VoronkaDlg::CraterDeleted(const Voronka* crater) {
    if (!crater_ || crater_ != crater) return;
    crater_ = nullptr;
    setWindowTitle(Q(kWizardTitle));
    page3_->ShowNoCrater();
    QTimer::singleShot(0, this, [this] { FindCraterAgain(); });
}

void VoronkaDlg::CraterCopied(const Voronka& copy) {
    if (crater_ || copy.identity != craterIdentity_) return;
    QTimer::singleShot(0, this, [this] { FindCraterAgain(); });
}

void VoronkaDlg::FindCraterAgain() {
    if (crater_ || craterIdentity_ == 0) return;
    ManagPlan* plan = ShownPlan();
    if (!plan) return;
    for (Shape* s : plan->list2) {
        auto* crater = dynamic_cast<Voronka*>(s);
        if (!crater || crater->identity != craterIdentity_ || !crater->HasAllNodes()) continue;
        crater->number = plan->VoronkaIndex(crater);
        LoadCrater(crater->GetNodePoints(), *crater);
        return;
    }
}

void VoronkaDlg::LoadCrater(const std::array<Point3, 5>& nodePoints, Voronka& crater) {
    crater_ = &crater;
    craterIdentity_ = crater.identity;
    setWindowTitle(Q("Воронка №" + FormatInt(crater.number, 0)));
    const CraterSize size = ComputeCraterSize(nodePoints);
    computedDepth_ = size.depth;
    computedRadius_ = size.radius;
    if (crater.bSetParam)
        page1_->ShowCraterSize(size.radius, size.depth, crater.R, crater.H);
    else
        page1_->ShowCraterSize(size.radius, size.depth, Round3(size.radius), Round3(size.depth));
    if (!crater.bSetParam) {
        // Its pages stay for its first calculation, but no weight of another crater, or
        // of a calculation undone, is shown for it.
        page3_->ClearResult();
        return;
    }
    page2_->LoadLayers(crater.layers);
    page3_->ShowStoredChargeDepth(crater.h);
}

// The steps: the layer rule runs when page 2 comes into view and when it leaves it.
void VoronkaDlg::ShowStep(int step) {
    step_ = step;
    pages_->setCurrentIndex(step - 1);
    back_->setEnabled(step > 1);
    next_->setEnabled(step < 3);
}

void VoronkaDlg::OnNext() {
    if (step_ == 1) {
        // A refused radius or depth keeps the wizard on page 1 for the user to mend it.
        if (!page1_->ReadControls()) return;
        ShowStep(2);
        page2_->Entered();
    } else if (step_ == 2) {
        if (page2_->CheckLayerHeights()) return;
        page3_->Calculate();
        ShowStep(3);
        page2_->Left();
    }
}

void VoronkaDlg::OnBack() {
    if (step_ == 3) {
        ShowStep(2);
        page1_->ReadControls();
        page2_->Entered();
    } else if (step_ == 2) {
        ShowStep(1);
        page2_->Left();
    }
}

void VoronkaDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        Host().ShowHelp("::/voronka2.htm");
        event->accept();
        return;
    }
    ToolWindow::keyPressEvent(event);
}

void RegisterVoronkaDlg(ToolFrame& frame) {
    frame.RegisterToolDialog(ToolDlg::VoronkaDlg, {[](QWidget* parent) { return new VoronkaDlg(parent); }, {}});
}
