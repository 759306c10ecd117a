/*
 * Runs the window of the fragment library: the tree mirrors the library folder, a chosen item is
 * loaded into the preview, and setting it moves the fragment from there to the main frame. The
 * check boxes write to the shared settings as they are toggled, and ApplyControls writes them all
 * once more. BuildControls must come first in the constructor, since filling the tree and setting
 * the boxes use the widgets it makes. A file-level pointer gives other code the window now open.
 */
#include "project/ui/FragSetDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <vector>

#include "drawing/fragments/BmpRectFrag.h"
#include "drawing/fragments/FragLibrary.h"
#include "model/frame/FrameState.h"
#include "model/frame/ToolFrame.h"
#include "model/xml/XmlValue.h"
#include "project/ui/FragShowDlg.h"

namespace {

// Set by the constructor and cleared by the destructor; null while no window exists.
FragSetDlg* g_instance = nullptr;

// The length is passed along, so the text need not end at a zero byte.
QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

void AddItems(QTreeWidgetItem* parent, QTreeWidget* tree, const std::vector<LibraryItem>& items) {
    for (const LibraryItem& item : items) {
        // The constructor attaches the item to its parent, or to the tree at the top level, and
        // that owner deletes it.
        auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        node->setText(0, Q(item.name));
        // Goes down depth first; an item without children ends the recursion.
        AddItems(node, tree, item.children);
    }
}

}  // namespace

FragSetDlg::FragSetDlg(QWidget* frame, std::filesystem::path library)
    : ToolWindow(frame, QStringLiteral("Фрагмент")), library_(std::move(library)) {
    g_instance = this;
    SetHelpTopic("::/Fragment.htm");
    BuildControls();
    // Opening: the library, the check boxes from the settings; X and Y are set at every
    // opening.
    FillLibraryTree();
    CommonData& data = Frame().Data();
    // Written directly, so the settings hold true whether or not the boxes below send a signal.
    data.bFragScaleX = true;
    data.bFragScaleY = true;
    // When this changes the box, its toggled handler runs and writes the same value back to the
    // settings.
    noRotate_->setChecked(data.bFragNoRotate);
    scale_->setChecked(data.bFragScale);
    scaleX_->setChecked(true);
    scaleY_->setChecked(true);
    // A scale box that stays unchecked sends no signal, so the state of the X and Y boxes is set
    // here once.
    EnableScaleBoxes();
}

FragSetDlg::~FragSetDlg() {
    // A window deleted late may outlive the creation of the next one; it must not clear the
    // pointer that already names its successor.
    if (g_instance == this) g_instance = nullptr;
}

FragSetDlg* FragSetDlg::Instance() { return g_instance; }

void FragSetDlg::BuildControls() {
    auto* layout = new QGridLayout(this);
    tree_ = new QTreeWidget(this);
    tree_->setHeaderHidden(true);
    tree_->setRootIsDecorated(true);
    tree_->setMinimumWidth(180);
    layout->addWidget(tree_, 0, 0, 3, 1);

    tab_ = new QTabWidget(this);
    preview_ = new FragShowDlg(tab_);
    tab_->addTab(preview_, QStringLiteral("Просмотр"));
    layout->addWidget(tab_, 0, 1, 1, 2);
    // The preview reports through this callback and needs to know nothing of the label.
    preview_->onPosition = [this](const QString& text) { SetPositionText(text); };

    positionLabel_ = new QLabel(this);
    lengthLabel_ = new QLabel(this);
    layout->addWidget(positionLabel_, 1, 1);
    layout->addWidget(lengthLabel_, 1, 2);

    auto* controls = new QGridLayout;
    auto* create = new QPushButton(QStringLiteral("Создать фрагмент"), this);
    auto* fit = new QPushButton(QStringLiteral("Под разм.окна"), this);
    auto* set = new QPushButton(QStringLiteral("Установить фрагмент"), this);
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
    for (QPushButton* b : {create, fit, set, cancel}) b->setAutoDefault(false);
    noRotate_ = new QCheckBox(QStringLiteral("Не вращать фрагмент(для бланков)"), this);
    scale_ = new QCheckBox(QStringLiteral("Масштабирование(клав. + -) "), this);
    scaleX_ = new QCheckBox(QStringLiteral("X"), this);
    scaleY_ = new QCheckBox(QStringLiteral("Y"), this);
    // As in the original window, the X and Y boxes are not shown.
    scaleX_->hide();
    scaleY_->hide();
    controls->addWidget(set, 0, 0);
    controls->addWidget(cancel, 0, 1);
    controls->addWidget(fit, 1, 0);
    controls->addWidget(create, 1, 1);
    controls->addWidget(noRotate_, 2, 0, 1, 2);
    controls->addWidget(scale_, 3, 0, 1, 2);
    layout->addLayout(controls, 2, 1, 1, 2);

    // Follows the current item, so moving through the tree with the arrow keys loads fragments as
    // a click does. The item is null when the tree has no current one.
    connect(tree_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { OpenLibraryItem(GetItemPath(item)); });
    connect(set, &QPushButton::clicked, this, [this] { OnSetFragment(); });
    connect(create, &QPushButton::clicked, this, [this] { OnCreateFragment(); });
    connect(fit, &QPushButton::clicked, this, [this] { OnFitView(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(noRotate_, &QCheckBox::toggled, this, [](bool on) { Frame().Data().bFragNoRotate = on; });
    connect(scale_, &QCheckBox::toggled, this, [this](bool on) {
        Frame().Data().bFragScale = on;
        EnableScaleBoxes();
    });
    connect(scaleX_, &QCheckBox::toggled, this, [](bool on) { Frame().Data().bFragScaleX = on; });
    connect(scaleY_, &QCheckBox::toggled, this, [](bool on) { Frame().Data().bFragScaleY = on; });
}

void FragSetDlg::EnableScaleBoxes() {
    // Only the enabling changes: the X and Y boxes keep their checks while scaling is off.
    scaleX_->setEnabled(scale_->isChecked());
    scaleY_->setEnabled(scale_->isChecked());
}

void FragSetDlg::TakeSettings() {
    CommonData& data = Frame().Data();
    // All four are read from the boxes, X and Y even while they are disabled.
    data.bFragNoRotate = noRotate_->isChecked();
    data.bFragScale = scale_->isChecked();
    data.bFragScaleX = scaleX_->isChecked();
    data.bFragScaleY = scaleY_->isChecked();
}

void FragSetDlg::ApplyControls() { TakeSettings(); }

// --- the library ---

void FragSetDlg::FillLibraryTree() {
    // Without this a second filling would list the library twice.
    tree_->clear();
    AddItems(nullptr, tree_, ListFragmentLibrary(library_));
}

std::string FragSetDlg::GetItemPath(const QTreeWidgetItem* item) {
    std::vector<std::string> names;
    // Climbs from the item to the top and puts each name in front, so the path reads from the
    // root: "c" under "b" under "a" gives a, b, c. A null item gives an empty list.
    for (; item; item = item->parent()) names.insert(names.begin(), item->text(0).toStdString());
    return LibraryItemPath(names);
}

void FragSetDlg::OpenLibraryItem(const std::string& path) {
    // For a path that names no fragment, the preview and the length text stay as they were.
    if (!IsFragmentItemPath(path)) return;
    preview_->LoadFragment(LibraryFilePath(library_, path));
    // The length is asked of the preview's fragments, so the load has to come first.
    SetLengthText(Q("Длина: " + FormatDouble(preview_->Fragments().FragLength(), 0) + " мм"));
}

// --- texts ---

void FragSetDlg::SetPositionText(const QString& text) { positionLabel_->setText(text); }

void FragSetDlg::SetLengthText(const QString& text) { lengthLabel_->setText(text); }

// --- buttons ---

void FragSetDlg::OnSetFragment() {
    std::unique_ptr<BmpRectFrag> frag = preview_->TakeFragment();
    // Null means the preview gave no fragment to place.
    if (!frag) return;
    // The frame becomes the owner; with no main frame the fragment is destroyed on return.
    if (ToolFrame* frame = MainToolFrame()) frame->FocusForFragment(std::move(frag));
}

void FragSetDlg::OnCreateFragment() {
    // The frame closes every tool, this dialog included (deleted later), then opens the
    // creation sheet: nothing of this dialog is touched after the call.
    if (ToolFrame* frame = MainToolFrame()) frame->OnCreateFragment();
}

void FragSetDlg::OnFitView() { preview_->FitView(); }

void FragSetDlg::OnCancel() {
    if (ToolFrame* frame = MainToolFrame()) frame->CancelNewShape();
}

// --- wheel ---

void FragSetDlg::OnWheel(int delta, bool buttonsOrModifiers) { preview_->Wheel(delta, buttonsOrModifiers); }

bool FragSetDlg::eventFilter(QObject* watched, QEvent* event) {
    if (const QWheelEvent* wheel = FragShowDlg::WheelIn(*this, watched, event)) {
        OnWheel(wheel->angleDelta().y(), wheel->buttons() != Qt::NoButton || wheel->modifiers() != Qt::NoModifier);
        // The event ends here, so the library tree does not scroll when the wheel turns over it.
        return true;
    }
    return ToolWindow::eventFilter(watched, event);
}

void RegisterFragSetDlg(ToolFrame& frame, const std::filesystem::path& dataFolder) {
    const std::filesystem::path library = dataFolder / std::filesystem::path(u8"библиотека");
    // The lambda keeps its own copy of the path, as it may run long after this function has
    // returned.
    frame.RegisterToolDialog(ToolDlg::FragSetDlg, {[library](QWidget* parent) { return new FragSetDlg(parent, library); }, {}});
}
