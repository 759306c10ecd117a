/*
 * Edits one soil layer: height, soil type, explosive charge per cubic metre and whether the ground
 * is frozen. height_ and q_ hold the values while the fields show them: ReadControls carries
 * fields to values, the setters go the other way. Choosing a soil replaces the charge with that
 * soil's default, whereas loading a stored layer keeps its own.
 */
#include "crater/ui/VoronkaPage1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "crater/ChargeWeight.h"
#include "crater/ui/NumberEdit.h"

VoronkaPage1::VoronkaPage1(QWidget* parent)
    : QWidget(parent), heightEdit_(new QLineEdit), soil_(new QComboBox), range_(new QLabel), chargeEdit_(new QLineEdit),
      frozen_(new QCheckBox(Q("Мерзлый грунт"))) {
    auto* layout = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    top->addRow(Q("Высота слоя, м"), heightEdit_);
    layout->addLayout(top);
    for (int i = 0; i < kSoilCount; ++i) soil_->addItem(Q(SoilTypeName(i)));
    soil_->setMinimumContentsLength(30);
    soil_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    layout->addWidget(soil_);
    range_->setWordWrap(true);
    layout->addWidget(range_);
    auto* group = new QGroupBox(Q("Удельный расход взрывчатого вещества, кг/м^3"));
    auto* form = new QFormLayout(group);
    form->addRow(Q("Принятое значение, кг/м^3"), chargeEdit_);
    layout->addWidget(group);
    layout->addWidget(frozen_);
    layout->addStretch();
    // Only the user's choice replaces q; a programmatic selection does not.
    connect(soil_, &QComboBox::activated, this, [this](int index) { OnSoilChange(index); });
    // Selecting in code does not emit activated, so the first soil's range, charge and frost state
    // are filled in directly.
    OnSoilChange(0);
    ShowNumber(heightEdit_, height_);
}

void VoronkaPage1::OnSoilChange(int index) {
    range_->setText(Q(SoilRangeText(index)));
    q_ = SoilDefaultCharge(index);
    ShowNumber(chargeEdit_, q_);
    if (SoilCanFreeze(index)) {
        frozen_->setEnabled(true);
    } else {
        // The tick is cleared as well as disabled, because GetLayer reads it even when the box is
        // disabled.
        frozen_->setChecked(false);
        frozen_->setEnabled(false);
    }
}

bool VoronkaPage1::ReadControls() {
    // A height of 0 or less is told by page 2's check of the layers as a whole.
    const bool height = ReadNumber(heightEdit_, height_);
    // Read in its own statement, so a refused height does not skip the charge.
    const bool charge = ReadPositiveNumber(chargeEdit_, q_, kChargeNotPositiveMessage);
    return height && charge;
}

// The read's outcome is ignored: the layer is built from what height_ and q_ hold after it.
CraterLayer VoronkaPage1::GetLayer() {
    ReadControls();
    return {soil_->currentIndex(), height_, q_, frozen_->isChecked()};
}

void VoronkaPage1::SetLayer(const CraterLayer& layer) {
    height_ = layer.height;
    q_ = layer.q;
    {
        const QSignalBlocker block(soil_);
        soil_->setCurrentIndex(layer.soil);
    }
    // Set here instead of through OnSoilChange, which would overwrite the stored q with the
    // default.
    range_->setText(Q(SoilRangeText(layer.soil)));
    ShowNumber(heightEdit_, height_);
    ShowNumber(chargeEdit_, q_);
    frozen_->setChecked(layer.frozen);
}

// Value and field change together, since the next ReadControls takes the height back from the
// field.
void VoronkaPage1::SetHeight(double t) {
    height_ = t;
    ShowNumber(heightEdit_, height_);
}

void VoronkaPage1::EnableHeight(bool on) { heightEdit_->setEnabled(on); }
