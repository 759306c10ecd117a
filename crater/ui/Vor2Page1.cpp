/*
 * Builds the wizard page where a crater is created or picked and its accepted radius and depth are
 * edited. The two buttons only switch the plan to a tool and set the prompt; the clicks on the
 * plan are handled by that tool. Sizes come in through ShowCraterSize and go back into R and H
 * through ReadControls, so edited text counts only after that call succeeds.
 */
#include "crater/ui/Vor2Page1.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "crater/ui/NumberEdit.h"
#include "model/frame/FrameState.h"
#include "model/manag/Manag.h"
#include "model/shape/ShapeFactory.h"
#include "model/tools/edit/EditVoronka.h"
#include "model/xml/XmlValue.h"

namespace {

const char* const kComputedText = "Расчетное значение:";

QGroupBox* SizeGroup(const char* title, QLabel* computed, QLineEdit* accepted) {
    auto* group = new QGroupBox(Q(title));
    auto* form = new QFormLayout(group);
    form->addRow(computed);
    form->addRow(Q("Принятое значение, м"), accepted);
    return group;
}

}  // namespace

Vor2Page1::Vor2Page1(QWidget* parent)
    : QWidget(parent), prompt_(new QLabel), create_(new QPushButton(Q("Создать воронку"))),
      pick_(new QPushButton(Q("Выбрать на Плане"))), radiusText_(new QLabel(Q(kComputedText))),
      depthText_(new QLabel(Q(kComputedText))), radiusEdit_(new QLineEdit), depthEdit_(new QLineEdit) {
    auto* layout = new QVBoxLayout(this);
    prompt_->setWordWrap(true);
    prompt_->setMinimumHeight(40);
    layout->addWidget(prompt_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(create_);
    buttons->addWidget(pick_);
    layout->addLayout(buttons);
    layout->addWidget(SizeGroup("Радиус воронки", radiusText_, radiusEdit_));
    layout->addWidget(SizeGroup("Глубина воронки", depthText_, depthEdit_));
    layout->addStretch();
    ShowNumber(radiusEdit_, R);
    ShowNumber(depthEdit_, H);
    connect(create_, &QPushButton::clicked, this, [this] { OnCreateCrater(); });
    connect(pick_, &QPushButton::clicked, this, [this] { OnPickOnPlan(); });
}

void Vor2Page1::SetPrompt(const std::string& text) { prompt_->setText(Q(text)); }

// Undoes the disabling done by OnCreateCrater, so it has to be called once placing ends or both
// buttons stay grey.
void Vor2Page1::ResetPrompt() {
    prompt_->clear();
    create_->setEnabled(true);
    pick_->setEnabled(true);
}

void Vor2Page1::ShowCraterSize(double computedRadius, double computedDepth, double R_, double H_) {
    R = R_;
    H = H_;
    radiusText_->setText(Q(std::string(kComputedText) + "   " + FormatDouble(computedRadius, 3) + " м."));
    depthText_->setText(Q(std::string(kComputedText) + "   " + FormatDouble(computedDepth, 3) + " м."));
    // The accepted values are shown with 15 significant digits, unlike the three-decimal computed
    // texts, because these fields are read back into R and H.
    ShowNumber(radiusEdit_, R);
    ShowNumber(depthEdit_, H);
}

bool Vor2Page1::ReadControls() {
    // Both fields are read before the results are joined. Joining the calls directly with && would
    // skip the depth after a bad radius and lose a valid edit there.
    const bool radius = ReadPositiveNumber(radiusEdit_, R, kRadiusNotPositiveMessage);
    const bool depth = ReadPositiveNumber(depthEdit_, H, kDepthNotPositiveMessage);
    return radius && depth;
}

// The plan's crater tool: a new crater takes the next five clicks on plan nodes.
void Vor2Page1::OnCreateCrater() {
    FrameState& frame = Frame();
    Manag* plan = frame.ViewManag(ViewSide::Plan);
    if (!plan) return;
    frame.SwitchToolMode(ToolCrater);
    plan->StartNewShape(ToolCrater);
    // Neither button can interrupt the placing of the five nodes.
    create_->setEnabled(false);
    pick_->setEnabled(false);
    SetPrompt("Укажите 1 верхнюю точку воронки");
}

// The plan's crater-pick tool: a click on a crater loads it; the tool stays.
void Vor2Page1::OnPickOnPlan() {
    FrameState& frame = Frame();
    Manag* plan = frame.ViewManag(ViewSide::Plan);
    if (!plan) return;
    // Both buttons stay enabled here, so the user can pick another crater or start a new one at
    // any time.
    plan->SetCurrentTool(plan->EditVoronkaTool());
    frame.SwitchToolMode(ToolPickCrater);
    SetPrompt(kPickCraterPrompt);
}
