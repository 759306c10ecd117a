/*
 * Runs the tool window where the user picks the camera and manages the photographs of the set.
 * Camera choices pass down from make to model to number: a change refills the boxes after it and
 * sets cameraChanged_, but a camera the user picks reaches the solver only when Finish calls
 * ApplyCamera at closing. Photograph actions take effect at once: they go to the ManagList or a
 * Manag, and the list, views and orientation follow as needed. The frame supplies its part through
 * the BmpPathDlgActions callbacks, which may be empty.
 */
#include "app/dialogs/BmpPathDlg.h"

#include <QCollator>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/frame/MainFrame.h"
#include "app/views/ShellView.h"
#include "model/camera/CameraBase.h"
#include "model/frame/OrientRecompute.h"
#include "model/manag/CommandFailure.h"
#include "model/manag/Manag.h"
#include "model/manag/ManagList.h"
#include "model/picture/BmpRect.h"
#include "model/settings/CommonData.h"
#include "photogrammetry/OrientSolver.h"
#include "photogrammetry/SideLengthFile.h"
#include "platform/host/FileSystem.h"
#include "platform/host/HostServices.h"

namespace {

// The item data under this role is the photograph's index in the set, which can differ from the
// row number shown in the first column.
constexpr int kSetIndexRole = Qt::UserRole;
// Shares of the list's width for the four columns; they add up to 1.
constexpr double kColumnShares[4] = {0.06, 0.66, 0.14, 0.14};

QString ToQ(const std::string& text) { return QString::fromStdString(text); }

// Case-insensitive and in the user's language order, as a sorted list box shows them;
// numbers sort as text.
void FillSorted(QComboBox& box, const std::vector<std::string>& items) {
    QStringList texts;
    for (const std::string& item : items) texts.append(ToQ(item));
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    // The stable sort keeps the given order of items that differ only in case, so the result does
    // not vary between fillings.
    std::stable_sort(texts.begin(), texts.end(),
                     [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    box.clear();
    // Filling an empty box makes its first item current, so a caller that wants another item must
    // select it afterwards.
    box.addItems(texts);
}

// The first item whose text equals `text` byte for byte; -1 when none does.
int FindExact(const QComboBox& box, const std::string& text) {
    for (int i = 0; i < box.count(); ++i)
        if (box.itemText(i).toStdString() == text) return i;
    return -1;
}

// Selects the first item beginning with `text` in any letter case; no match leaves the
// selection as it is.
void SelectByPrefix(QComboBox& box, const std::string& text) {
    const QString prefix = ToQ(text);
    // The list is searched from the top, so "12" can select "123" when that comes first. An empty
    // text begins every item and selects the first one.
    for (int i = 0; i < box.count(); ++i) {
        if (box.itemText(i).startsWith(prefix, Qt::CaseInsensitive)) {
            box.setCurrentIndex(i);
            return;
        }
    }
}

std::string CurrentText(const QComboBox& box) { return box.currentText().toStdString(); }

// A null window gives a null bar, so the caller can go without progress display.
QProgressBar* ProgressBarOf(QWidget* window) { return window ? window->findChild<QProgressBar*>() : nullptr; }

}  // namespace

BmpPathDlg::BmpPathDlg(QWidget* frame, ManagList& photos, CommonData& data, const CameraBase* cameras,
                       OrientSolver* solver, BmpPathDlgActions actions)
    : ToolWindow(frame, QString::fromUtf8(kTitle)),
      photos_(photos),
      data_(data),
      cameras_(cameras),
      solver_(solver),
      actions_(std::move(actions)) {
    SetHelpTopic("::/begin.htm");
    // The controls must exist before OnInitDialog fills them.
    BuildControls();
    OnInitDialog();
}

BmpPathDlg::~BmpPathDlg() = default;

void BmpPathDlg::BuildControls() {
    auto* layout = new QVBoxLayout(this);

    auto* cameraBox = new QGroupBox(QString::fromUtf8("Цифровая камера"), this);
    auto* grid = new QGridLayout(cameraBox);
    makeBox_ = new QComboBox(cameraBox);
    modelBox_ = new QComboBox(cameraBox);
    numberBox_ = new QComboBox(cameraBox);
    const char* labels[3] = {"Марка :", "Модель :", "Номер :"};
    QComboBox* boxes[3] = {makeBox_, modelBox_, numberBox_};
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(QString::fromUtf8(labels[i]), cameraBox), 0, i);
        grid->addWidget(boxes[i], 1, i);
    }
    layout->addWidget(cameraBox);

    auto* buttons = new QHBoxLayout;
    loadButton_ = new QPushButton(QString::fromUtf8("Загрузить снимки"), this);
    removeButton_ = new QPushButton(QString::fromUtf8("Удалить снимок"), this);
    // Enabled only while a row is selected; OnListClicked and RemoveSelectedPhoto keep it so.
    removeButton_->setEnabled(false);
    buttons->addWidget(loadButton_);
    buttons->addWidget(removeButton_);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    photoList_ = new QTreeWidget(this);
    photoList_->setRootIsDecorated(false);
    photoList_->setSelectionMode(QAbstractItemView::SingleSelection);
    photoList_->setSelectionBehavior(QAbstractItemView::SelectRows);
    photoList_->setColumnCount(4);
    photoList_->setHeaderLabels({QString::fromUtf8("№"), QString::fromUtf8("Файл снимка"),
                                 QString::fromUtf8("Ориентир"), QString::fromUtf8("Сит.точки")});
    photoList_->header()->setSectionsMovable(true);
    photoList_->header()->setStretchLastSection(false);
    photoList_->setTextElideMode(Qt::ElideRight);
    layout->addWidget(photoList_, 1);

    auto* turns = new QHBoxLayout;
    // Each button is named by its control number: 10412, 10413 the left view left and right,
    // 10414, 10415 the right view.
    auto turnButton = [&](QStyle::StandardPixmap icon, ViewSide side, bool toRight) {
        auto* button = new QPushButton(style()->standardIcon(icon), "90", this);
        button->setObjectName(QString::number(TurnButtonId(side, toRight)));
        connect(button, &QPushButton::clicked, this, [this, side, toRight] { RotateView(side, toRight); });
        turns->addWidget(button);
    };
    turnButton(QStyle::SP_ArrowBack, ViewSide::Left, false);
    turnButton(QStyle::SP_ArrowForward, ViewSide::Left, true);
    turns->addWidget(new QLabel(QString::fromUtf8("Лев.снимок"), this));
    turns->addStretch(1);
    turns->addWidget(new QLabel(QString::fromUtf8("Прав.снимок"), this));
    turnButton(QStyle::SP_ArrowBack, ViewSide::Right, false);
    turnButton(QStyle::SP_ArrowForward, ViewSide::Right, true);
    layout->addLayout(turns);

    // activated(): only the user's choices count as a change; filling the lists does not.
    connect(makeBox_, &QComboBox::activated, this, [this] { OnMakeChanged(); });
    connect(modelBox_, &QComboBox::activated, this, [this] { OnModelChanged(); });
    connect(numberBox_, &QComboBox::activated, this, [this] { OnNumberChanged(); });
    connect(loadButton_, &QPushButton::clicked, this, [this] { LoadPhotos(); });
    connect(removeButton_, &QPushButton::clicked, this, [this] { RemoveSelectedPhoto(); });
    resize(640, 480);
}

void BmpPathDlg::OnInitDialog() {
    finished_ = false;
    FillCameraCombos();
    FillPhotoList();
    EnsureSideLengthFile();
    // Comes after the boxes are filled, since it can select only items that are already listed.
    WriteControls();
}

// --- the camera ---

void BmpPathDlg::FillCameraCombos() {
    // Without a camera database the boxes stay empty.
    if (!cameras_) return;
    FillSorted(*makeBox_, cameras_->GetMakes());
    // A project that names make, model and number keeps its camera: the names go to the members,
    // and WriteControls selects them later. If one of the three is missing, the code falls through
    // to the database's default camera.
    if (!data_.marka.empty()) {
        make_ = data_.marka;
        if (!data_.model.empty()) {
            FillSorted(*modelBox_, cameras_->GetModels(data_.marka));
            model_ = data_.model;
            if (!data_.nomer.empty()) {
                FillSorted(*numberBox_, cameras_->GetNumbers(data_.marka, data_.model));
                number_ = data_.nomer;
                return;
            }
        }
    }
    std::string make, model, number;
    double diag = 0, f = 0, xf = 0, yf = 0, xm = 0, ym = 0, distor = 0;
    if (!cameras_->GetDefaultCamera(make, model, number, diag, f, xf, yf, xm, ym, distor)) return;
    // Each box is selected before its handler runs, because the handler refills the next box from
    // the selection. The handlers also set cameraChanged_, so Finish stores the default camera in
    // the project although the user touched nothing.
    if (int i = FindExact(*makeBox_, make); i >= 0) makeBox_->setCurrentIndex(i);
    OnMakeChanged();
    if (int i = FindExact(*modelBox_, model); i >= 0) modelBox_->setCurrentIndex(i);
    OnModelChanged();
    if (int i = FindExact(*numberBox_, number); i >= 0) numberBox_->setCurrentIndex(i);
    // The texts follow the lists, so the closing data exchange keeps the default number.
    ReadControls();
    if (solver_) {
        solver_->diag = diag;
        solver_->baseFocus = f;
        solver_->focus = f;
        solver_->xf = xf;
        solver_->yf = yf;
        solver_->radialDistortion = distor;
    }
}

void BmpPathDlg::OnMakeChanged() {
    data_.bfmod = false;
    // Reads the new make. model_ and number_ still get the old texts here, as their boxes are
    // refilled only below.
    ReadControls();
    if (cameras_) {
        FillSorted(*modelBox_, cameras_->GetModels(make_));
        // The first model in sorted order is taken; an empty list gives -1 and so an empty text.
        modelBox_->setCurrentIndex(modelBox_->count() > 0 ? 0 : -1);
        if (modelBox_->count() > 0) {
            // Takes the model from the box, not from model_, which still belongs to the previous
            // make.
            FillSorted(*numberBox_, cameras_->GetNumbers(make_, CurrentText(*modelBox_)));
            numberBox_->setCurrentIndex(numberBox_->count() > 0 ? 0 : -1);
        }
    }
    cameraChanged_ = true;
}

void BmpPathDlg::OnModelChanged() {
    data_.bfmod = false;
    // The box already shows the chosen model, so model_ is right for the lookup below.
    ReadControls();
    if (cameras_) {
        FillSorted(*numberBox_, cameras_->GetNumbers(make_, model_));
        numberBox_->setCurrentIndex(numberBox_->count() > 0 ? 0 : -1);
    }
    cameraChanged_ = true;
}

void BmpPathDlg::OnNumberChanged() {
    data_.bfmod = false;
    // No box depends on the number, so there is nothing to refill; ApplyCamera reads the new text
    // itself.
    cameraChanged_ = true;
}

void BmpPathDlg::ApplyCamera() {
    ReadControls();
    // A camera counts only with all three names; otherwise the project and the solver keep what
    // they had.
    if (make_.empty() || model_.empty() || number_.empty()) {
        Host().MessageBox(kMissingCameraMessage);
        return;
    }
    // The names are stored before the lookup, so they stay in the project even when the database
    // has no such camera. In that case the solver is left alone and nothing is refitted.
    data_.marka = make_;
    data_.model = model_;
    data_.nomer = number_;
    double diag = 0, f = 0, xf = 0, yf = 0, xm = 0, ym = 0, distor = 0;
    bool main = false;
    if (!cameras_ || !cameras_->FindCamera(make_, model_, number_, diag, f, xf, yf, xm, ym, distor, main)) return;
    if (solver_) {
        solver_->diag = diag;
        // Both focus values start from the database's f, so a focus that had moved away from
        // baseFocus is dropped.
        solver_->baseFocus = f;
        solver_->focus = f;
        solver_->xf = xf;
        solver_->yf = yf;
        solver_->xm = xm;
        solver_->ym = ym;
        solver_->radialDistortion = distor;
    }
    // The solver must have the new values first, as this recomputes the orientation for the new
    // camera.
    RecomputeOrientation(true);
}

void BmpPathDlg::ReadControls() {
    make_ = CurrentText(*makeBox_);
    model_ = CurrentText(*modelBox_);
    number_ = CurrentText(*numberBox_);
}

void BmpPathDlg::WriteControls() {
    SelectByPrefix(*makeBox_, make_);
    SelectByPrefix(*modelBox_, model_);
    SelectByPrefix(*numberBox_, number_);
}

// --- closing ---

void BmpPathDlg::Finish() {
    // Depends on cameraChanged_ alone, not on finished_: CloseToolWindow sets finished_ without
    // applying the camera, so this step still has to do it.
    if (cameraChanged_) ApplyCamera();
    if (!finished_) {
        ReadControls();
        finished_ = true;
    }
}

void BmpPathDlg::CloseToolWindow() {
    // The texts are read before the base class closes the window; setting finished_ keeps Finish
    // from reading them again.
    ReadControls();
    finished_ = true;
    ToolWindow::CloseToolWindow();
}

// --- the photographs ---

void BmpPathDlg::FillPhotoList() {
    // Clearing also drops the selection, and the items with the indexes they carry.
    photoList_->clear();
    const std::vector<std::string> orientirs = photos_.OrientirFlags();
    const std::vector<std::string> nodes = photos_.NodeFlags();
    // One row per photograph that holds a picture; the row keeps the photograph's place
    // in the set, which the list's clicks and the removal use.
    int index = 0;
    for (const auto& m : photos_.photos) {
        if (m->picture->IsLoaded()) {
            auto* row = new QTreeWidgetItem(photoList_);
            // The item joined the list in its constructor, so the count already includes it and
            // the first row is 1. With photographs 0 and 2 loaded and 1 empty, the rows show 1 and
            // 2 but carry indexes 0 and 2.
            row->setText(0, QString::number(photoList_->topLevelItemCount()));
            row->setText(1, ToQ(m->picture->GetFilePath()));
            // The flag lists need an entry for every photograph of the set, loaded or not; at()
            // throws when one is too short.
            row->setText(2, ToQ(orientirs.at(index)));
            row->setText(3, ToQ(nodes.at(index)));
            row->setData(0, kSetIndexRole, index);
        }
        // Counts the photographs without a picture too, or the later rows would point at the wrong
        // ones.
        ++index;
    }
}

void BmpPathDlg::LoadPhotos() {
    try {
        LoadChosenPhotos();
    } catch (const std::exception& error) {
        // Memory ran out between the photographs (each photograph itself is loaded whole
        // or not at all): what was loaded stays, the list shows it, the message says why
        // the rest was not tried.
        Host().MessageBox(kLoadStoppedMessage + CommandFailureReason(error));
        // Refilling the list needs memory as well; a second failure is swallowed because the user
        // has already been told.
        try {
            FillPhotoList();
        } catch (const std::exception&) {
        }
    }
}

void BmpPathDlg::LoadChosenPhotos() {
    const std::filesystem::path start = PathFolder(data_.lastPhotoPath);
    const std::vector<std::filesystem::path> chosen =
        Host().ChooseOpenFiles(kPhotoFilter, start, kChooserTitle);
    // An empty choice, as after a cancel, changes nothing and opens no progress window.
    if (chosen.empty()) return;
    // Owned here, so the progress window goes away on return and also when an exception leaves
    // this method.
    std::unique_ptr<QWidget> progress = actions_.showLoadProgress ? actions_.showLoadProgress() : nullptr;
    QProgressBar* bar = ProgressBarOf(progress.get());
    if (bar) {
        bar->setRange(0, static_cast<int>(chosen.size()));
        bar->setValue(0);
    }
    std::vector<std::string> paths;
    for (const std::filesystem::path& path : chosen) paths.push_back(path.string());
    int count = 0;
    // The callback takes its path from count, so it relies on being called once for each path, in
    // the order of paths.
    photos_.LoadChosenPhotos(paths, [&](ManagList::PhotoLoad result) {
        // Set before the result is looked at: a photograph that failed to load still decides where
        // the next chooser starts.
        data_.lastPhotoPath = paths[count];
        // Only a photograph that loaded gets its row; the rows follow the set.
        if (result == ManagList::PhotoLoad::Left || result == ManagList::PhotoLoad::Right ||
            result == ManagList::PhotoLoad::Appended)
            FillPhotoList();
        // Only a photograph that landed in the left or right view needs that view fitted; an
        // appended one changes neither.
        if (result == ManagList::PhotoLoad::Left && actions_.fitView) actions_.fitView(ViewSide::Left);
        if (result == ManagList::PhotoLoad::Right && actions_.fitView) actions_.fitView(ViewSide::Right);
        ++count;
        if (bar) bar->setValue(count);
    });
}

void BmpPathDlg::OnListClicked() {
    const QList<QTreeWidgetItem*> selected = photoList_->selectedItems();
    if (selected.isEmpty()) {
        removeButton_->setEnabled(false);
        return;
    }
    // The stored index is passed, not the row's position, because rows exist only for loaded
    // photographs.
    photos_.ShowPhoto(selected.front()->data(0, kSetIndexRole).toInt());
    removeButton_->setEnabled(true);
}

void BmpPathDlg::RemoveSelectedPhoto() {
    const QList<QTreeWidgetItem*> selected = photoList_->selectedItems();
    if (!selected.isEmpty()) {
        photos_.RemovePhoto(selected.front()->data(0, kSetIndexRole).toInt());
        // The orientation is recomputed without the removed photograph before the views are
        // redrawn.
        RecomputeOrientation(true);
        // The rows are rebuilt because their stored indexes were taken from the set as it was
        // before the removal.
        FillPhotoList();
        if (actions_.redrawAllViews) actions_.redrawAllViews();
    }
    // The refilled list has no selection, so there is nothing left to remove until the next click.
    removeButton_->setEnabled(false);
}

void BmpPathDlg::RotateView(ViewSide side, bool toRight) {
    Manag* m = side == ViewSide::Left ? photos_.LeftManag() : photos_.RightManag();
    // A side without a photograph ignores its buttons.
    if (!m) return;
    bool turned = false;
    try {
        turned = toRight ? m->RotateRight() : m->RotateLeft();
    } catch (const std::exception& error) {
        // The photograph stays as it was, unturned and whole.
        Host().MessageBox(kNotTurnedMessage + CommandFailureReason(error));
        return;
    }
    // Without an actual turn there is nothing to refit or redraw.
    if (!turned) return;
    // The marks turned with the picture: the photograph is fitted again on them, and the
    // plan shows what it measures.
    if (m->FindOrientir()) RecomputeOrientation(true);
    // Fitted after the turn, since a quarter turn swaps the picture's width and height; the redraw
    // follows so that it shows the new fit.
    if (actions_.fitView) actions_.fitView(side);
    if (actions_.redrawAllViews) actions_.redrawAllViews();
}

// --- layout and events ---

int BmpPathDlg::ColumnWidth(int column, int clientWidth) {
    if (column < 0 || column > 3) return 0;
    // Fractions are cut off: a width of 510 gives 30, 336, 71 and 71, leaving 2 pixels free
    // instead of overflowing the list.
    return static_cast<int>(kColumnShares[column] * clientWidth);
}

void BmpPathDlg::SizeColumns() {
    // The viewport's width leaves out the frame and any scroll bar, so the columns share only the
    // visible space.
    const int width = photoList_->viewport()->width();
    for (int c = 0; c < 4; ++c) photoList_->setColumnWidth(c, ColumnWidth(c, width));
}

void BmpPathDlg::resizeEvent(QResizeEvent* event) {
    ToolWindow::resizeEvent(event);
    // Follows the base class call and replaces widths the user has dragged.
    SizeColumns();
}

void BmpPathDlg::showEvent(QShowEvent* event) {
    ToolWindow::showEvent(event);
    // Sized again on showing, as the list may have had no final width before.
    SizeColumns();
}

bool BmpPathDlg::eventFilter(QObject* watched, QEvent* event) {
    // A click on the empty part of the list emits no clicked(): the viewport's release,
    // which the tool window's filter sees with every other event, is caught here.
    if (photoList_ && watched == photoList_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // As in the list the program was made for, a click on no row leaves none selected.
        if (!photoList_->indexAt(mouse->position().toPoint()).isValid()) photoList_->clearSelection();
        // Runs after the selection has been corrected, so a click on empty space switches the
        // remove button off instead of showing a photograph.
        OnListClicked();
        // False lets the list handle the release itself; ToolWindow's filter does not see this
        // event.
        return false;
    }
    return ToolWindow::eventFilter(watched, event);
}

// --- registration ---

void RegisterBmpPathDlg(CMainFrame& frame) {
    ToolDialogKind kind;
    kind.create = [&frame](QWidget* parent) -> QWidget* {
        // Looked up each time the tool opens, so the dialog gets the set in use at that moment;
        // without a set no dialog is made.
        ManagList* photos = frame.PhotoSet();
        if (!photos) return nullptr;
        BmpPathDlgActions actions;
        actions.fitView = [&frame](ViewSide side) {
            // The view may be absent, in which case there is nothing to fit.
            if (ShellView* view = frame.View(side == ViewSide::Left ? ViewKind::Bmp1View : ViewKind::Bmp2View))
                view->Fit();
        };
        actions.redrawAllViews = [&frame] { frame.RedrawAllViews(); };
        actions.showLoadProgress = [&frame] { return frame.ShowLoadProgress(); };
        return new BmpPathDlg(parent, *photos, frame.Data(), frame.CameraDatabase(), OrientSolver::Current(),
                              std::move(actions));
    };
    // This is where a changed camera gets applied; closing the window by itself only reads the
    // boxes.
    kind.closingStep = [](QWidget& dialog) {
        if (auto* dlg = qobject_cast<BmpPathDlg*>(&dialog)) dlg->Finish();
    };
    frame.RegisterToolDialog(ToolDlg::BmpPathDlg, std::move(kind));
}
