/*
 * Shows view settings as check boxes and radio buttons and passes the user's choices on to the
 * views. The height and delta controls act on the views at once, while the settings for the height
 * box and the leg height field are written later, when the page closes or, for the leg, also when
 * it is hidden or its OK button is pressed. The visibility boxes are disabled, so storing them
 * writes back what was last loaded. Loading on show and storing on hide therefore belong together
 * as a pair.
 */
#include "app/props/ObjPage2.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/props/PageTargets.h"
#include "model/frame/FrameState.h"
#include "model/manag/Manag.h"
#include "platform/host/HostServices.h"
#include "platform/text/Numbers.h"

namespace {

struct VisibilityEntry {
    const char* text;
    const char* control;
    bool CommonData::*setting;
};
// The position in this table is the index used by the check box array and by both the load and the
// store loop, so a new row needs all of them extended.
constexpr VisibilityEntry kVisibility[6] = {
    {"Точки съемки", "10240", &CommonData::bShowTsNode}, {"Мерный обект", "1095", &CommonData::bShowOrient},
    {"Ситуационные точки", "1096", &CommonData::bShowNode}, {"Размерные линии", "1097", &CommonData::bShowDimLine},
    {"Текст", "10126", &CommonData::bShowText},          {"Линии", "10242", &CommonData::bShowLine},
};
// Indexed like the radio buttons; the stored choice is this index plus one, so 1 is the left view
// and 3 the plan.
constexpr ViewSide kRadioViews[3] = {ViewSide::Left, ViewSide::Right, ViewSide::Plan};

}  // namespace

ObjPage2::ObjPage2(QWidget* parent) : QWidget(parent) {
    setObjectName("ObjPage2");
    auto* column = new QVBoxLayout(this);
    for (int i = 0; i < 6; ++i) {
        visibility_[i] = new QCheckBox(QString::fromUtf8(kVisibility[i].text), this);
        visibility_[i]->setObjectName(kVisibility[i].control);
        // Shown, never changed here.
        visibility_[i]->setEnabled(false);
        column->addWidget(visibility_[i]);
    }
    heights_ = new QCheckBox(QStringLiteral("Показать высоту точки Z на:"), this);
    heights_->setObjectName("10249");
    column->addWidget(heights_);
    const char* radioTexts[3] = {"1 снимке", "2 снимке", "Плане"};
    const char* radioIds[3] = {"10272", "10267", "10273"};
    auto* radios = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        radios_[i] = new QRadioButton(QString::fromUtf8(radioTexts[i]), this);
        radios_[i]->setObjectName(radioIds[i]);
        // Exclusivity is kept by hand in OnRadio, which lets all three stay unchecked when the
        // stored choice is outside 1 to 3.
        radios_[i]->setAutoExclusive(false);
        radios->addWidget(radios_[i]);
        connect(radios_[i], &QRadioButton::clicked, this, [this, i] { OnRadio(i); });
    }
    column->addLayout(radios);
    delta_ = new QCheckBox(QStringLiteral("Показать delta для узлов"), this);
    delta_->setObjectName("10330");
    column->addWidget(delta_);
    auto* legRow = new QHBoxLayout;
    legRow->addWidget(new QLabel(QStringLiteral("Высота ножки мерн.объекта, м"), this));
    leg_ = new QLineEdit(this);
    leg_->setObjectName("10345");
    legRow->addWidget(leg_);
    legOk_ = new QPushButton(QStringLiteral("OK"), this);
    legOk_->setObjectName("10346");
    legRow->addWidget(legOk_);
    column->addLayout(legRow);
    column->addStretch(1);

    // The clicked signal comes from the user and not from setChecked, so filling the controls
    // below does not run these handlers.
    connect(heights_, &QCheckBox::clicked, this, [this] { ApplyHeightDisplay(); });
    connect(delta_, &QCheckBox::clicked, this, [this] { OnDelta(); });
    connect(legOk_, &QPushButton::clicked, this, [this] {
        // A text that is no number leaves both the setting and the height display as they were.
        if (StoreLegHeight()) ApplyHeightDisplay();
    });

    const CommonData& data = Frame().Data();
    LoadVisibility();
    heights_->setChecked(data.b3dcoord);
    delta_->setChecked(data.bDeltaNode);
    for (int i = 0; i < 3; ++i) radios_[i]->setChecked(data.iRadio3d == i + 1);
    const bool oneRadio = data.iRadio3d >= 1 && data.iRadio3d <= 3;
    // With the heights off or no valid view stored, opening the page leaves the views untouched;
    // the line below then still sets whether the radios can be used.
    if (data.b3dcoord && oneRadio) ApplyHeightDisplay();
    for (QRadioButton* radio : radios_) radio->setEnabled(data.b3dcoord);
}

void ObjPage2::LoadVisibility() {
    const CommonData& data = Frame().Data();
    for (int i = 0; i < 6; ++i) visibility_[i]->setChecked(data.*kVisibility[i].setting);
    // This text is parsed back into the setting when the page is hidden, so fewer digits would
    // round the stored height even if nobody edited it.
    leg_->setText(QString::fromStdString(FormatG(data.zMoLeg, 15)));
}

void ObjPage2::StoreVisibility() {
    CommonData& data = Frame().Data();
    for (int i = 0; i < 6; ++i) data.*kVisibility[i].setting = visibility_[i]->isChecked();
}

bool ObjPage2::StoreLegHeight() {
    const std::optional<double> value = ParseTypedNumber(leg_->text().toStdString());
    if (!value) {
        Host().MessageBox("Введите число.");
        return false;
    }
    Frame().Data().zMoLeg = *value;
    return true;
}

void ObjPage2::ApplyHeightDisplay() {
    const bool on = heights_->isChecked();
    for (QRadioButton* radio : radios_) radio->setEnabled(on);
    // Switching off clears the heights in all three views but keeps the radio choice, so switching
    // on again returns to the same view.
    if (!on) {
        for (ViewSide view : kRadioViews) Frame().ShowNodeHeights(view, false);
        return;
    }
    for (int i = 0; i < 3; ++i) {
        // If no radio is checked the loop ends without touching a view, and the heights wait for a
        // click on one. With the second checked, the views get false, true, false.
        if (!radios_[i]->isChecked()) continue;
        for (int j = 0; j < 3; ++j) Frame().ShowNodeHeights(kRadioViews[j], j == i);
        return;
    }
}

void ObjPage2::OnRadio(int index) {
    // A click on a radio already checked would uncheck it, as the buttons are not exclusive;
    // setting all three here checks it again.
    for (int i = 0; i < 3; ++i) radios_[i]->setChecked(i == index);
    for (int j = 0; j < 3; ++j) Frame().ShowNodeHeights(kRadioViews[j], j == index);
    Frame().Data().iRadio3d = index + 1;
}

void ObjPage2::OnDelta() {
    const bool on = delta_->isChecked();
    // A side without a photograph is skipped, and the setting is stored all the same.
    for (bool left : {true, false})
        if (Manag* m = PageShownPhoto(left)) m->ShowNodeDeltas(on);
    Frame().Data().bDeltaNode = on;
    Frame().RedrawAllViews();
}

void ObjPage2::OnHidden() {
    StoreVisibility();
    const std::optional<double> value = ParseTypedNumber(leg_->text().toStdString());
    // Leaving the page shows no message: a text that is no number is dropped, and the next OnShown
    // puts the stored height back in its place.
    if (value) Frame().Data().zMoLeg = *value;
}

void ObjPage2::OnShown() { LoadVisibility(); }

void ObjPage2::StoreOnClose() {
    // Closing may come without a tab change before it, so the hide step runs here too. The chosen
    // view needs no store, since OnRadio wrote it at the click.
    OnHidden();
    CommonData& data = Frame().Data();
    data.b3dcoord = heights_->isChecked();
    data.bDeltaNode = delta_->isChecked();
}
