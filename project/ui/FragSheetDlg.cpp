/*
 * Turns a loaded picture into a fragment file through a sheet and its page: the sheet reads and
 * checks the typed sizes, while the page holds the fragment, its view and the writing. Loading
 * replaces the page's fragment and fits the view. Saving runs from the button through the sheet's
 * checks to the page, which sets the size, asks for a path and writes. Both work on the page's one
 * fragment manager, so a size set for a save stays on the fragment when the path dialog is
 * cancelled.
 */
#include "project/ui/FragSheetDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>

#include "drawing/fragments/BmpRectFrag.h"
#include "model/frame/ToolFrame.h"
#include "model/shape/ShapeFactory.h"
#include "platform/Err.h"
#include "platform/graphics/Graphics.h"
#include "platform/host/HostServices.h"
#include "project/ui/TypedNumber.h"

namespace {

constexpr const char* kChoosePicture = "Выберите файл рисунка";
constexpr const char* kGiveLength = "Укажите длину фрагмента";
constexpr const char* kGiveWidth = "Укажите ширину фрагмента";

void Tell(const char* text) { Host().MessageBox(text, "ZKV", MsgButtons::Ok); }

// A default width is "not set" (1.0), also after a cancelled save that had set one: the
// fragment manager keeps a width it is given no new one for.
void ForgetWidth(ManagS& manag) {
    for (Shape* s : manag.list1)
        if (auto* f = dynamic_cast<BmpRectFrag*>(s)) {
            f->width = 1.0;
            return;
        }
}

}  // namespace

// --- the page ---

FragPage1Dlg::FragPage1Dlg(QWidget* parent) : QWidget(parent) {
    // 276 x 184 dialog units.
    resize(414, 299);
    setMinimumSize(200, 150);
    view_.CreateMatrix();
    view_.clientWidth = width();
    view_.clientHeight = height();
    // The resize above has to come first: height() is then 299, and that offset puts world y = 0
    // on the bottom edge.
    view_.SetMatrix(Matrix(1, 0, 0, 1, 0, height()));
}

FragPage1Dlg::~FragPage1Dlg() { manag_.Clear(); }

void FragPage1Dlg::LoadPicture() {
    // The new fragment is made and its file chosen before the page's own is touched, so an early
    // return loses nothing.
    std::unique_ptr<Shape> made = CreateShape(ToolFragment);
    auto* frag = dynamic_cast<BmpRectFrag*>(made.get());
    if (!frag || !frag->ChoosePictureFile()) {
        update();
        return;
    }
    // Read before the shape is handed over, because `frag` only borrows what `made` owns.
    fileTitle_ = frag->fileTitle;
    manag_.Clear();
    manag_.AddShape(std::move(made));
    FitView();
}

void FragPage1Dlg::FitView() {
    if (manag_.list1.Empty()) return;
    try {
        view_.FitRect(manag_.EstimateBounds(nullptr), 0);
    } catch (const Err&) {
        // A fragment without a size has no bounds to fit.
    }
    // Reached after a failed fit too, so a newly loaded fragment is repainted even when the view
    // could not be fitted.
    update();
}

void FragPage1Dlg::SaveFragment(double lengthMm, double widthMm) {
    manag_.SetFragSize(lengthMm, widthMm);
    const std::optional<std::filesystem::path> chosen =
        Host().ChooseSaveFile("*.frag|*.frag|", "frag", fileTitle_, "Сохранение файла фрагмента");
    if (!chosen) return;
    // The picture file's bytes are read now, from the path kept at loading; any error is
    // shown and leaves no file. The page is empty afterwards.
    manag_.SaveAs(chosen->string());
    manag_.WriteContent();
    update();
}

void FragPage1Dlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    Graphics g(painter);
    manag_.PaintFragment(&g, &view_);
}

void FragPage1Dlg::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    view_.clientWidth = width();
    // Only the client size follows the resize; the matrix is left alone and nothing is refitted
    // here.
    view_.clientHeight = height();
}

// --- the sheet ---

FragSheetDlg::FragSheetDlg(QWidget* frame) : ToolWindow(frame, QStringLiteral("Создание фрагмента")) {
    SetHelpTopic("::/FragCreate.htm");
    auto* layout = new QGridLayout(this);
    auto* tab = new QTabWidget(this);
    page_ = new FragPage1Dlg(tab);
    tab->addTab(page_, QStringLiteral("Рисунок"));
    layout->addWidget(tab, 0, 0, 1, 4);
    auto* load = new QPushButton(QStringLiteral("Загрузить рисунок"), this);
    auto* save = new QPushButton(QStringLiteral("Сохранить"), this);
    load->setAutoDefault(false);
    save->setAutoDefault(false);
    lengthEdit_ = new QLineEdit(QStringLiteral("0"), this);
    widthEdit_ = new QLineEdit(QStringLiteral("0"), this);
    defaultWidth_ = new QCheckBox(QStringLiteral("Ширина по умолчанию"), this);
    defaultWidth_->setChecked(true);
    // Set by hand, because the box was checked before its signal is connected below, so
    // OnDefaultWidth has not run.
    widthEdit_->setEnabled(false);
    layout->addWidget(load, 1, 0);
    layout->addWidget(new QLabel(QStringLiteral("Длина, мм"), this), 1, 1);
    layout->addWidget(lengthEdit_, 1, 2);
    layout->addWidget(defaultWidth_, 2, 0);
    layout->addWidget(widthEdit_, 2, 2);
    layout->addWidget(save, 3, 0);
    connect(load, &QPushButton::clicked, this, [this] { page_->LoadPicture(); });
    connect(save, &QPushButton::clicked, this, [this] { OnSave(); });
    connect(defaultWidth_, &QCheckBox::toggled, this, [this](bool on) { OnDefaultWidth(on); });
}

FragSheetDlg::~FragSheetDlg() = default;

// Text that is not a number replaces the previous value with 0 instead of keeping it, so the
// checks in OnSave refuse it.
void FragSheetDlg::ReadFields() {
    double v = 0.0;
    length_ = ParseTypedNumber(lengthEdit_->text(), v) ? v : 0.0;
    v = 0.0;
    width_ = ParseTypedNumber(widthEdit_->text(), v) ? v : 0.0;
}

void FragSheetDlg::ApplyControls() { ReadFields(); }

void FragSheetDlg::OnDefaultWidth(bool on) {
    ReadFields();
    // Switching the default off leaves "0" in the field, so a save is refused until a positive
    // width is typed.
    widthEdit_->setEnabled(!on);
    if (on) {
        width_ = 0.0;
        widthEdit_->setText(QStringLiteral("0"));
    }
}

void FragSheetDlg::OnSave() {
    ManagS& manag = page_->Fragments();
    if (manag.list1.Empty()) return Tell(kChoosePicture);
    ReadFields();
    // The negated comparison refuses zero, negative values and NaN alike.
    if (!(length_ > 0.0)) return Tell(kGiveLength);
    const bool defaultWidth = defaultWidth_->isChecked();
    if (!defaultWidth && !(width_ > 0.0)) return Tell(kGiveWidth);
    // Passing 0 does not undo an earlier width: after a cancelled save with 1800 the fragment
    // still holds 1800, so it goes back to 1.0 first.
    if (defaultWidth) ForgetWidth(manag);
    page_->SaveFragment(length_, defaultWidth ? 0.0 : width_);
}

void RegisterFragSheetDlg(ToolFrame& frame) {
    frame.RegisterToolDialog(ToolDlg::FragSheetDlg, {[](QWidget* parent) { return new FragSheetDlg(parent); }, {}});
}
