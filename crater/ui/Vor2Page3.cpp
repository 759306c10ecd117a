#include "crater/ui/Vor2Page3.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "crater/ChargeWeight.h"
#include "crater/CraterReport.h"
#include "crater/Voronka.h"
#include "crater/ui/CraterSketch.h"
#include "crater/ui/NumberEdit.h"
#include "crater/ui/Vor2Page1.h"
#include "crater/ui/Vor2Page2.h"
#include "crater/ui/VoronkaDlg.h"
#include "model/frame/CraterReportOutput.h"
#include "model/frame/FrameState.h"
#include "model/manag/DrawingHolder.h"
#include "model/manag/Manag.h"
#include "model/manag/ManagList.h"
#include "model/xml/XmlValue.h"
#include "platform/host/HostServices.h"
#include "platform/host/ModulePath.h"

namespace {

constexpr int kSliderMax = 100;

std::string ChargeDepthLine(double h) { return "Глубина заложения заряда: " + FormatDouble(h, 3) + " м."; }

// The slider position of depth h in a crater of depth H; 0 when H gives no share.
int SliderPosition(double h, double H) {
    const double share = h / H * kSliderMax;
    if (!std::isfinite(share)) return 0;
    return static_cast<int>(std::clamp(std::round(share), 0.0, static_cast<double>(kSliderMax)));
}

}  // namespace

Vor2Page3::Vor2Page3(VoronkaDlg& wizard, QWidget* parent)
    : QWidget(parent), wizard_(wizard), slider_(new QSlider(Qt::Vertical)), sketch_(new CraterSketch(*slider_)),
      depthText_(new QLabel(Q("Глубина заложения заряда: 0 м"))), result_(new QLabel),
      report_(new QPushButton(Q("Отчет"))) {
    slider_->setRange(0, kSliderMax);
    // 0 (the surface) at the top, as the sketch beside it.
    slider_->setInvertedAppearance(true);
    slider_->setInvertedControls(true);
    slider_->setMinimumHeight(220);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(slider_);
    row->addWidget(sketch_, 1);
    layout->addLayout(row);
    layout->addWidget(depthText_);
    result_->setWordWrap(true);
    layout->addWidget(result_);
    layout->addWidget(report_);
    connect(slider_, &QSlider::valueChanged, this, [this](int position) { OnSliderMoved(position); });
    connect(slider_, &QSlider::sliderReleased, this, [this] { OnSliderReleased(); });
    connect(report_, &QPushButton::clicked, this, [this] { WriteReport(); });
}

// The depth line and the sketch's charge mark follow h.
void Vor2Page3::ShowChargeDepth() {
    depthText_->setText(Q(ChargeDepthLine(h)));
    sketch_->update();
}

void Vor2Page3::OnSliderMoved(int position) {
    h = position / static_cast<double>(kSliderMax) * wizard_.Page1().H;
    ShowChargeDepth();
    Calculate(slider_->isSliderDown() ? Keep::OnPageOnly : Keep::InCrater);
}

void Vor2Page3::OnSliderReleased() { OnSliderMoved(slider_->value()); }

void Vor2Page3::SetChargeDepth(double depth) {
    h = depth;
    ShowChargeDepth();
    Calculate();
}

void Vor2Page3::ShowStoredChargeDepth(double depth) {
    h = depth;
    ShowChargeDepth();
    Calculate(Keep::OnPageOnly);
}

bool Vor2Page3::Calculate() { return Calculate(Keep::InCrater); }

bool Vor2Page3::Calculate(Keep keep) {
    Voronka* crater = wizard_.Crater();
    if (!crater) {
        ShowNoCrater();
        return false;
    }
    Vor2Page1& page1 = wizard_.Page1();
    {
        // Set from here, the slider must not feed h back rounded to its steps.
        const QSignalBlocker block(slider_);
        slider_->setValue(SliderPosition(h, page1.H));
    }
    ShowChargeDepth();
    ChargeInput in{page1.R, page1.H, h, wizard_.Page2().Layers()};
    const ChargeResult r = CalculateCharge(in);
    if (!r.computed) {
        // No weight of an earlier calculation may stand beside a refused one.
        ClearResult();
        Host().MessageBox(kChargeTooDeepMessage);
        return false;
    }
    if (keep == Keep::InCrater) StoreInCrater(*crater, in);
    C = r.C;
    V = r.V;
    P = r.P;
    shownSolved_ = r.solved;
    shownInput_ = std::move(in);
    result_->setText(Q(r.text));
    return true;
}

// The crater is marked calculated only together with the values it then keeps; values
// that change it are one step of its plan's history, so undo gives back the crater as it
// was and a later step's undo keeps them.
void Vor2Page3::StoreInCrater(Voronka& crater, const ChargeInput& in) {
    if (crater.bSetParam && crater.R == in.R && crater.H == in.H && crater.h == in.h && crater.layers == in.layers)
        return;
    crater.bSetParam = true;
    crater.R = in.R;
    crater.H = in.H;
    crater.h = in.h;
    crater.layers = in.layers;
    if (Manag* plan = DrawingHolderOf(&crater)) plan->PushUndoSnapshot();
    Frame().MarkModified();
}

void Vor2Page3::ClearResult() {
    C = V = P = 0.0;
    shownInput_.reset();
    shownSolved_ = false;
    result_->clear();
}

void Vor2Page3::ShowNoCrater() {
    ClearResult();
    result_->setText(Q(kPickCraterPrompt));
}

void Vor2Page3::WriteReport() {
    if (!wizard_.Crater()) {
        Host().MessageBox(kPickCraterPrompt);
        return;
    }
    Vor2Page1& page1 = wizard_.Page1();
    if (page1.R == 0.0 || page1.H == 0.0) {
        Host().MessageBox(kNoDataMessage);
        return;
    }
    // The report states this crater's own result as the page shows it: the calculation
    // runs once more on the pages as they stand, and the report takes what it gave.
    if (!Calculate() || !shownInput_) return;
    const ChargeInput& used = *shownInput_;
    CraterReportInput in;
    in.number = wizard_.Crater()->number;
    in.computedRadius = wizard_.ComputedRadius();
    in.computedDepth = wizard_.ComputedDepth();
    in.R = used.R;
    in.H = used.H;
    in.layers = used.layers;
    if (shownSolved_) in.C = C;
    in.h = used.h;
    in.V = V;
    in.P = P;
    if (const ManagList* photos = Frame().PhotoSet()) in.photoText = photos->CameraReportText();
    in.dataFolder = GetSourceFolder();
    in.decimalSeparator = CraterReports().decimalSeparator();
    const CraterReportWritten written = WriteCraterReport(in, CraterReports().folder());
    if (!written.path) {
        Host().MessageBox(written.message);
        return;
    }
    Host().ShellOpen(written.path->string());
    if (CraterReports().show) CraterReports().show(*written.path);
}
