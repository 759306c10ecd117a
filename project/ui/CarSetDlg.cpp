/*
 * Runs the vehicle window: the three lists choose a template folder and a view, the template
 * loaded from there sets the sizes and goes to the preview, and the four fields resize it. The
 * sizes array is the state all steps share; the fields show its slots 0, 1, 4 and 5, while slots 2
 * and 3 hold the default width for each view. A choice in a list is first stored in the settings
 * and then reaches OnViewChanged, which reloads the template. Setting the fragment moves the
 * vehicle out of the preview to the main frame.
 */
#include "project/ui/CarSetDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QWheelEvent>
#include <cmath>

#include "drawing/fragments/CarFrag.h"
#include "model/frame/FrameState.h"
#include "model/frame/ToolFrame.h"
#include "model/picture/BmpRect.h"
#include "platform/host/HostServices.h"
#include "project/ui/FragShowDlg.h"
#include "project/ui/TypedNumber.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kNotANumber = "Введите число.";
constexpr const char* kTopWidth = "Ширина по зеркалам, мм";
constexpr const char* kSideHeight = "Высота, мм";

// Up to ten significant digits without trailing zeros: 4100.0 is shown as "4100".
QString SizeText(double v) { return QString::number(v, 'g', 10); }

// Built from char8_t, so the path takes the bytes as UTF-8. From plain char, Windows would read
// them in the local code page and the Cyrillic folder names could be lost.
fs::path Utf8(const QString& s) {
    const QByteArray bytes = s.toUtf8();
    return fs::path(std::u8string(bytes.begin(), bytes.end()));
}

}  // namespace

CarSetDlg::CarSetDlg(QWidget* frame, fs::path templates)
    : ToolWindow(frame, QStringLiteral("Автомобили")), templates_(std::move(templates)) {
    SetHelpTopic("");  // the help's start page
    BuildControls();
    const CommonData& data = Frame().Data();
    // The lists take the settings' selections without loading anything yet.
    const QSignalBlocker b1(categoryList_), b2(bodyList_), b3(viewList_);
    // A stored value other than 1 selects the first entry; the same holds for the view below.
    categoryList_->setCurrentIndex(data.carSelect3 == 1 ? 1 : 0);
    // The bodies depend on the category, so they are filled after it is set; this also restores
    // the stored body.
    FillBodies(categoryList_->currentIndex());
    viewList_->setCurrentIndex(data.carSelect1 == 1 ? 1 : 0);
    // Loading overwrites the sizes with the template's, so the kept ones can be put back only
    // after it.
    LoadForViewIndex(viewList_->currentIndex());
    if (data.carSizesKept) {
        std::copy(std::begin(data.carSizes), std::end(data.carSizes), sizes.begin());
        // OnApply reads the sizes back from the fields, so they must show the kept values first;
        // otherwise the template's sizes would be applied and stored in their place.
        ShowFields();
        OnApply();
    } else {
        ShowFields();
    }
}

CarSetDlg::~CarSetDlg() = default;

void CarSetDlg::BuildControls() {
    auto* layout = new QGridLayout(this);
    auto* tab = new QTabWidget(this);
    preview_ = new FragShowDlg(tab);
    tab->addTab(preview_, QStringLiteral("Просмотр"));
    layout->addWidget(tab, 0, 0, 1, 4);

    categoryList_ = new QComboBox(this);
    categoryList_->addItems({QStringLiteral("легковые"), QStringLiteral("грузовые")});
    bodyList_ = new QComboBox(this);
    viewList_ = new QComboBox(this);
    viewList_->addItems({QStringLiteral("сверху"), QStringLiteral("сбоку")});
    layout->addWidget(categoryList_, 1, 0);
    layout->addWidget(bodyList_, 1, 1);
    layout->addWidget(viewList_, 1, 2);

    const QString labels[4] = {QStringLiteral("Длина, мм"), QString::fromUtf8(kTopWidth), QStringLiteral("База, мм"),
                               QStringLiteral("Бампер-\nперед.ось, мм")};
    for (int k = 0; k < 4; ++k) {
        auto* label = new QLabel(labels[k], this);
        if (k == 1) widthLabel_ = label;
        edits_[k] = new QLineEdit(this);
        layout->addWidget(label, 2, k);
        layout->addWidget(edits_[k], 3, k);
    }
    auto* apply = new QPushButton(QStringLiteral("Применить"), this);
    auto* fit = new QPushButton(QStringLiteral("Под разм.окна"), this);
    auto* set = new QPushButton(QStringLiteral("Установить фрагмент"), this);
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
    QPushButton* buttons[4] = {apply, fit, set, cancel};
    for (int k = 0; k < 4; ++k) {
        // In a Qt dialog, Enter typed in a size field could otherwise press one of these buttons.
        buttons[k]->setAutoDefault(false);
        layout->addWidget(buttons[k], 4, k);
    }
    connect(apply, &QPushButton::clicked, this, [this] { OnApply(); });
    connect(fit, &QPushButton::clicked, this, [this] { preview_->FitView(); });
    connect(set, &QPushButton::clicked, this, [this] { OnSetFragment(); });
    connect(cancel, &QPushButton::clicked, this, [] {
        if (ToolFrame* frame = MainToolFrame()) frame->CancelNewShape();
    });
    // Only a choice by the user loads templates, not the filling of the lists.
    connect(viewList_, &QComboBox::activated, this, [this](int i) { OnViewChanged(i); });
    connect(bodyList_, &QComboBox::activated, this, [this](int i) { OnBodyChanged(i); });
    connect(categoryList_, &QComboBox::activated, this, [this](int i) { OnCategoryChanged(i); });
    // textEdited comes only from typing, not from setText, so ShowFields does not count as an edit
    // of the width.
    connect(edits_[1], &QLineEdit::textEdited, this, [this] { widthEdited = true; });
}

void CarSetDlg::FillBodies(int category) {
    const QSignalBlocker blocker(bodyList_);
    bodyList_->clear();
    CommonData& data = Frame().Data();
    if (category == 1) {
        bodyList_->addItem(QStringLiteral("2-х осн.борт"));
        // This category has a single body, so a higher stored selection is reset in the settings
        // too. Going back to the first category then starts at its first body.
        if (data.carSelect2 > 0) data.carSelect2 = 0;
    } else {
        bodyList_->addItems(
            {QStringLiteral("седан"), QStringLiteral("универсал"), QStringLiteral("хэтчбек"), QStringLiteral("джип")});
    }
    const int body = data.carSelect2;
    // A stored index outside the list, negative or too high, falls back to the first body.
    bodyList_->setCurrentIndex(body >= 0 && body < bodyList_->count() ? body : 0);
}

fs::path CarSetDlg::TemplateFolder() const {
    // The visible texts of the lists are the folder names, for example "легковые/седан" under the
    // template folder. Rewording an entry therefore means renaming its folder.
    return templates_ / Utf8(categoryList_->currentText()) / Utf8(bodyList_->currentText());
}

bool CarSetDlg::LoadTemplateForView(int view) {
    // The template is read into a new vehicle, and nothing of the dialog changes until that
    // succeeds; on failure the vehicle is simply destroyed.
    auto car = std::make_unique<CarFrag>();
    if (!car->LoadTemplate(view, TemplateFolder())) {
        Host().MessageBox(kNoCarTemplates, "ZKV", MsgButtons::Ok);
        return false;
    }
    // A template whose picture is damaged is shown as far as it could be read, and said so.
    if (car->HasPartlyReadPicture())
        Host().MessageBox(PicturePartlyReadMessage(TemplateFolder().string()), "ZKV", MsgButtons::Ok);
    // Slots 2 and 3 are left alone: they hold the width defaults of the two views, not values of
    // the template.
    sizes[0] = car->dlina;
    sizes[1] = car->shirina;
    sizes[4] = car->baza;
    sizes[5] = car->kapot;
    preview_->ShowVehicle(std::move(car));
    ShowFields();
    return true;
}

void CarSetDlg::LoadForViewIndex(int index) {
    // List indices start at 0 and views at 1, so index 1 (side) loads view 2. The label below
    // follows the chosen view even when the load fails.
    LoadTemplateForView(index + 1);
    widthLabel_->setText(QString::fromUtf8(index == 1 ? kSideHeight : kTopWidth));
}

bool CarSetDlg::ReadFields() {
    // The array slot of each field in screen order: the third field, the base, is slot 4, and the
    // fourth is slot 5. ShowFields uses the same order, and the two must stay alike.
    const int order[4] = {0, 1, 4, 5};
    // The fields are parsed into a copy, so a bad third field does not leave the first two already
    // taken.
    std::array<double, 6> read = sizes;
    for (int k = 0; k < 4; ++k) {
        if (!ParseTypedNumber(edits_[k]->text(), read[order[k]])) {
            Host().MessageBox(kNotANumber, "ZKV", MsgButtons::Ok);
            edits_[k]->setFocus();
            return false;
        }
    }
    sizes = read;
    return true;
}

void CarSetDlg::ShowFields() {
    const int order[4] = {0, 1, 4, 5};
    for (int k = 0; k < 4; ++k) edits_[k]->setText(SizeText(sizes[order[k]]));
}

void CarSetDlg::ApplyControls() { ReadFields(); }

void CarSetDlg::OnApply() {
    if (!ReadFields()) return;
    // The cast gives null when the preview holds no vehicle; the sizes are then still kept below.
    if (auto* car = dynamic_cast<CarFrag*>(preview_->Fragments().GetCarFrag())) {
        car->Resize(sizes[0], sizes[1], sizes[4], sizes[5]);
        preview_->Fragments().RefreshDisplayList();
        preview_->update();
    }
    // Kept even when the resize was refused: the next opening applies them again.
    CommonData& data = Frame().Data();
    data.carSizesKept = true;
    std::copy(sizes.begin(), sizes.end(), std::begin(data.carSizes));
}

void CarSetDlg::OnViewChanged(int index) {
    // The result is not needed: after a bad text the sizes keep their former values and the change
    // of view goes on.
    ReadFields();
    Frame().Data().carSelect1 = index;
    if (!widthEdited) {
        // Until the user types a width, it follows the view: by default 1352 from the side and
        // 1700 from the top. A template that loads below replaces it with its own, so this value
        // stays only when the load fails.
        sizes[1] = index == 1 ? sizes[3] : sizes[2];
        ShowFields();
    }
    LoadForViewIndex(index);
}

void CarSetDlg::OnBodyChanged(int index) {
    ReadFields();
    Frame().Data().carSelect2 = index;
    // The reload goes through the view handler, so the width rule and the label are handled there
    // for a new body as well.
    OnViewChanged(viewList_->currentIndex());
}

void CarSetDlg::OnCategoryChanged(int index) {
    ReadFields();
    Frame().Data().carSelect3 = index;
    // The bodies must be refilled before the reload, because TemplateFolder takes the body from
    // the text now selected in that list.
    FillBodies(index);
    OnViewChanged(viewList_->currentIndex());
}

void CarSetDlg::OnSetFragment() {
    std::unique_ptr<Shape> car = preview_->TakeVehicle();
    // Null means the preview gave no vehicle to place.
    if (!car) return;
    // Ownership passes to the frame; without a main frame the vehicle taken out is destroyed here.
    if (ToolFrame* frame = MainToolFrame()) frame->FocusForFragment(std::move(car));
}

void CarSetDlg::OnWheel(int delta, bool buttonsOrModifiers) { preview_->Wheel(delta, buttonsOrModifiers); }

bool CarSetDlg::eventFilter(QObject* watched, QEvent* event) {
    if (const QWheelEvent* wheel = FragShowDlg::WheelIn(*this, watched, event)) {
        OnWheel(wheel->angleDelta().y(), wheel->buttons() != Qt::NoButton || wheel->modifiers() != Qt::NoModifier);
        // Returning true stops the event, so a list under the cursor does not change its selection
        // with the wheel.
        return true;
    }
    return ToolWindow::eventFilter(watched, event);
}

void RegisterCarSetDlg(ToolFrame& frame, const fs::path& dataFolder) {
    const fs::path templates = dataFolder / fs::path(u8"шаблоны");
    // The folder is captured by value, since the window may be created after the caller's path is
    // gone.
    frame.RegisterToolDialog(ToolDlg::CarSetDlg, {[templates](QWidget* parent) { return new CarSetDlg(parent, templates); }, {}});
}
