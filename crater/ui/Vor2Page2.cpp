/*
 * Lets the user build the crater's soil layers as tabs and gives the first layer whatever depth
 * the lower ones leave. The tab widget itself is the list: count, order and pages are read back
 * from it, so there is no second copy to keep in step. The wizard calls Entered once page 1's
 * depth has been read, CheckLayerHeights before going on to page 3, and Left when the step changes
 * away. Layers hands the result to the charge calculation.
 */
#include "crater/ui/Vor2Page2.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "crater/ui/NumberEdit.h"
#include "crater/ui/VoronkaPage1.h"
#include "platform/host/HostServices.h"

Vor2Page2::Vor2Page2(std::function<double()> acceptedDepth, QWidget* parent)
    : QWidget(parent), acceptedDepth_(std::move(acceptedDepth)), count_(new QLineEdit), up_(new QPushButton),
      down_(new QPushButton), tabs_(new QTabWidget) {
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(Q("Количество слоев:")));
    count_->setReadOnly(true);
    count_->setMaximumWidth(50);
    row->addWidget(count_);
    // Two arrow buttons rather than a spin box, so that one more than ten is told.
    up_->setText(Q("▲"));
    down_->setText(Q("▼"));
    up_->setMaximumWidth(30);
    down_->setMaximumWidth(30);
    row->addWidget(up_);
    row->addWidget(down_);
    row->addStretch();
    auto* help = new QPushButton(Q("?"));
    help->setMaximumWidth(30);
    row->addWidget(help);
    layout->addLayout(row);
    layout->addWidget(tabs_);
    connect(up_, &QPushButton::clicked, this, [this] { OnLayerCountSpin(-1); });
    connect(down_, &QPushButton::clicked, this, [this] { OnLayerCountSpin(1); });
    connect(help, &QPushButton::clicked, this, [] { Host().ShowHelp("::/voronka3.htm"); });
    // Only the user's change of tab runs the layer rule; the tabs the page selects itself
    // are selected with the signals blocked.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int) { ApplyLayerRule(); });
    AddLayer();
}

// The first tab added to an empty QTabWidget becomes current and emits currentChanged, so signals
// are blocked here to keep the layer rule off a page not yet filled.
VoronkaPage1* Vor2Page2::AppendPage() {
    const int k = tabs_->count();
    auto* page = new VoronkaPage1;
    const QSignalBlocker block(tabs_);
    // Titles count from 1: with two tabs present k is 2 and the new tab is "3 слой".
    tabs_->addTab(page, Q(std::to_string(k + 1) + " слой"));
    return page;
}

void Vor2Page2::SelectLast() {
    const QSignalBlocker block(tabs_);
    tabs_->setCurrentIndex(tabs_->count() - 1);
}

void Vor2Page2::AddLayer() {
    AppendPage();
    SelectLast();
    ShowCount();
}

void Vor2Page2::InsertLayerPage(const CraterLayer& layer) {
    AppendPage()->SetLayer(layer);
    SelectLast();
    ShowCount();
}

void Vor2Page2::RemoveLastLayer() {
    const int k = tabs_->count();
    // One layer must remain, since the rule and LoadLayers rely on page 0.
    if (k < 2) return;
    QWidget* page = tabs_->widget(k - 1);
    {
        const QSignalBlocker block(tabs_);
        tabs_->setCurrentIndex(k - 2);
        tabs_->removeTab(k - 1);
    }
    // removeTab takes the page out of the tabs without deleting it.
    delete page;
    ShowCount();
}

void Vor2Page2::OnLayerCountSpin(int delta) {
    if (delta > 0) {
        if (LayerCount() > 1) {
            RemoveLastLayer();
            // The removed layer's share of the depth goes back to the first layer.
            ApplyLayerRule();
        }
    } else if (delta < 0) {
        if (LayerCount() >= kMaxCraterLayers)
            Host().MessageBox("Максимальное количество слоев - 10");
        else
            AddLayer();
    }
    ShowCount();
}

// A single layer takes the whole depth. Otherwise, with H = 5 and lower layers of 1.5 and 2, the
// first gets 1.5. Lower layers that reach H leave nothing for it, so the user is told and its
// height stays as it was.
void Vor2Page2::ApplyLayerRule() {
    if (LayerCount() == 0) return;
    const double H = acceptedDepth_();
    if (LayerCount() < 2) {
        LayerPage(0)->SetHeight(H);
        return;
    }
    double lower = 0.0;
    for (int i = 0; i < LayerCount(); ++i) {
        // GetLayer reads the fields first, so a height just typed counts.
        const double t = LayerPage(i)->GetLayer().height;
        if (i > 0) lower += t;
    }
    if (lower >= H) {
        Host().MessageBox("Суммарный размер слоев превышает высоту воронки.");
        return;
    }
    LayerPage(0)->SetHeight(H - lower);
}

bool Vor2Page2::CheckLayerHeights() {
    // A field that refuses what it holds keeps the wizard here, its layer on show.
    for (int i = 0; i < LayerCount(); ++i)
        if (!LayerPage(i)->ReadControls()) {
            const QSignalBlocker block(tabs_);
            tabs_->setCurrentIndex(i);
            return true;
        }
    // A single layer has no height check: its height is H, set by the layer rule.
    if (LayerCount() < 2) return false;
    for (int i = 0; i < LayerCount(); ++i) {
        const double t = LayerPage(i)->Height();
        if (t == 0.0) {
            Host().MessageBox("Высота одного из слоев равна нулю. Измените значение.");
            return true;
        }
        // A layer below zero would lift the first layer above the crater's rim.
        if (t < 0.0) {
            Host().MessageBox(kNegativeLayerMessage);
            return true;
        }
    }
    return false;
}

// Replaces all tabs. The rule is not run here, so the stored heights show as they were saved until
// the next tab change, arrow removal or step.
void Vor2Page2::LoadLayers(const std::vector<CraterLayer>& layers) {
    {
        const QSignalBlocker block(tabs_);
        while (tabs_->count() > 0) {
            QWidget* page = tabs_->widget(0);
            tabs_->removeTab(0);
            delete page;
        }
    }
    for (const CraterLayer& l : layers) InsertLayerPage(l);
    if (layers.empty()) AddLayer();  // a crater stored without layers still has one
    // The pages are new, so the lock Entered put on the earlier first page has to be set again.
    if (shown_) LayerPage(0)->EnableHeight(false);
    ShowCount();
}

// Page 1's fields must have been read before this, because the rule takes H from there. The first
// height is locked as it is computed, not typed.
void Vor2Page2::Entered() {
    shown_ = true;
    if (LayerCount() > 0) LayerPage(0)->EnableHeight(false);
    ApplyLayerRule();
}

void Vor2Page2::Left() {
    shown_ = false;
    ApplyLayerRule();
}

std::vector<CraterLayer> Vor2Page2::Layers() {
    std::vector<CraterLayer> out;
    for (int i = 0; i < LayerCount(); ++i) out.push_back(LayerPage(i)->GetLayer());
    return out;
}

int Vor2Page2::LayerCount() const { return tabs_->count(); }

VoronkaPage1* Vor2Page2::LayerPage(int i) const { return dynamic_cast<VoronkaPage1*>(tabs_->widget(i)); }

void Vor2Page2::ShowCount() { count_->setText(QString::number(LayerCount())); }
