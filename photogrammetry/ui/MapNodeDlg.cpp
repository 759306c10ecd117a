/*
 * Lists the stereo nodes of the two shown photographs by number, with a plus for each side, base
 * and error, and lets the user select or delete one. The nodes stay in the photographs' Manag
 * objects; CollectLeft and CollectRight copy errors and bases into members that both overwrite.
 * The names run parallel to the rows and pass from one opening to the next through the frame's
 * data. OnInitDialog builds the rows, the two node-placed methods extend them, and CloseTool, not
 * the destructor, evens out the node counts and stores the names.
 */
#include "photogrammetry/ui/MapNodeDlg.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>
#include <memory>

#include "model/frame/FrameState.h"
#include "model/frame/ToolFrame.h"
#include "model/manag/Manag.h"
#include "model/shape/Shape.h"
#include "model/xml/XmlValue.h"
#include "platform/host/HostServices.h"
#include "platform/ui/DialogUnits.h"

namespace {

// CloseTool clears this as well as the destructor, so it can be null while a closed dialog still
// exists.
MapNodeDlg* theDlg = nullptr;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Column headers and their shares of the list's client width.
struct Column {
    const char* header;
    double share;
};
// The shares add up to 1, and SetColumnWidths cuts each width down to whole pixels, so the columns
// do not outgrow the list.
constexpr Column kColumns[] = {{"№", 0.12}, {"лев.", 0.18}, {"прав.", 0.20}, {"база", 0.25}, {"погр.", 0.25}};
// Has to equal the number of entries in kColumns, since the column loops run up to it.
constexpr int kColumnCount = 5;
constexpr int kBaseColumn = 3;
constexpr int kErrorColumn = 4;

// A pair is poor when its rays miss each other by more than this, or when the two views
// of the point spread by less than that.
constexpr double kErrorLimit = 0.1;
constexpr double kBaseLimit = 0.15;

const QColor kEvenRowTint(253, 241, 249);
const QColor kPoorValue(255, 0, 0);

// A cell whose colours come from its list, so that they follow the dialog's values.
class NodeCell : public QTableWidgetItem {
public:
    explicit NodeCell(const QString& text) : QTableWidgetItem(text) {
        // The editable flag is left out, so the cell can be selected but not typed into.
        setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }

    QVariant data(int role) const override {
        const auto* list = qobject_cast<const CMyListCtrl*>(tableWidget());
        // A cell belongs to no list until it has been placed in one; until then the plain item
        // data answers.
        if (list && role == Qt::ForegroundRole) return QBrush(list->OnGetCellTextColor(row(), column()));
        if (list && role == Qt::BackgroundRole) {
            const QColor c = list->OnGetCellBkColor(row(), column());
            // An invalid colour becomes an empty variant, which leaves the cell with the view's
            // own background.
            return c.isValid() ? QVariant(QBrush(c)) : QVariant();
        }
        return QTableWidgetItem::data(role);
    }
};

// A control at its template rectangle, widened (and made taller) about the rectangle's
// centre where the font in use needs more room for its text, within the dialog's width.
void PlaceControl(QWidget& control, const QRect& place, int dialogWidth) {
    const QSize hint = control.sizeHint();
    const int width = std::min(std::max(place.width(), hint.width()), dialogWidth);
    const int height = std::max(place.height(), hint.height());
    // The width was capped at dialogWidth, so the upper bound is never below 0. For example, a
    // place at x 43, 72 wide, has its centre at 78; a hint of 100 in a dialog 144 wide gives x =
    // 78 - 50 = 28, within 0 to 44.
    const int x = std::clamp(place.center().x() - width / 2, 0, dialogWidth - width);
    const int y = std::max(place.center().y() - height / 2, 0);
    control.setGeometry(x, y, width, height);
}

Manag* LeftPhoto() { return Frame().ViewManag(ViewSide::Left); }
Manag* RightPhoto() { return Frame().ViewManag(ViewSide::Right); }

// Returns the node count of own as paired with other. A missing photograph empties both vectors,
// so the values of an earlier pair do not linger behind a count of 0.
int Collect(Manag* own, Manag* other, std::vector<double>& errors, std::vector<double>& bases) {
    if (!own || !other) {
        errors.clear();
        bases.clear();
        return 0;
    }
    return own->CollectNodesOfPhoto(&other->list1, errors, bases);
}

// The number is below 1, so OnDeleteNode removes nothing while this key is set.
constexpr NodeKey kNoSelection{-2, -2, -2, -2};

}  // namespace

// --- the list ---

CMyListCtrl::CMyListCtrl(QWidget* parent) : QTableWidget(parent) {
    setColumnCount(kColumnCount);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setShowGrid(false);
    setWordWrap(false);
    // Only mouse clicks select a node; keys never move the selection.
    setFocusPolicy(Qt::NoFocus);
    verticalHeader()->hide();
    QHeaderView* header = horizontalHeader();
    // Dragging a header changes the visual order alone; the column indices used in this code are
    // logical ones and stay valid.
    header->setSectionsMovable(true);
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    // The narrow number column keeps its share of the width.
    header->setMinimumSectionSize(1);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QStringList headers;
    for (const Column& c : kColumns) headers << QString::fromUtf8(c.header);
    setHorizontalHeaderLabels(headers);
}

QColor CMyListCtrl::OnGetCellTextColor(int row, int column) const {
    // Text is black until the dialog has installed its colour source.
    return textColor_ ? textColor_(row, column) : QColor(Qt::black);
}

// Rows count from 0, so the ones numbered 1, 3, 5 are tinted and the others return an invalid
// colour.
QColor CMyListCtrl::OnGetCellBkColor(int row, int) const { return row % 2 == 0 ? kEvenRowTint : QColor(); }

void CMyListCtrl::SetCellText(int row, int column, const QString& text) {
    // A cell is created as a NodeCell on first use, which gives it its colours; later calls change
    // just its text.
    if (QTableWidgetItem* cell = item(row, column))
        cell->setText(text);
    else
        setItem(row, column, new NodeCell(text));
}

QString CMyListCtrl::CellText(int row, int column) const {
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->text() : QString();
}

void CMyListCtrl::mouseReleaseEvent(QMouseEvent* event) {
    QTableWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    // A click beside every row leaves no row selected.
    if (!indexAt(event->position().toPoint()).isValid()) clearSelection();
    // Sent after the selection has settled, so OnListClick reads the final state. A click on empty
    // space sends it too, and that is how a node gets deselected.
    emit Clicked();
}

// --- the dialog ---

MapNodeDlg* TheMapNodeDlg() { return theDlg; }

MapNodeDlg::MapNodeDlg(QWidget* frame, MapNodeDlgHooks hooks)
    : ToolWindow(frame, QString::fromUtf8(kCaption)), hooks_(std::move(hooks)) {
    theDlg = this;
    BuildControls();
    OnInitDialog();
}

MapNodeDlg::~MapNodeDlg() {
    // A dialog deleted without closing (the frame going away) leaves no pointer behind.
    if (theDlg == this) theDlg = nullptr;
}

void MapNodeDlg::BuildControls() {
    // The size is fixed first because PlaceControl is given the dialog's width() as its limit.
    setFixedSize(DialogUnitsRect(0, 0, 144, 146).size());
    aimBox_ = new QCheckBox(QString::fromUtf8("Показать прицел"), this);
    PlaceControl(*aimBox_, DialogUnitsRect(43, 2, 72, 10), width());
    list_ = new CMyListCtrl(this);
    list_->setGeometry(DialogUnitsRect(0, 14, 142, 112));
    list_->SetTextColorSource([this](int row, int column) { return CellTextColor(row, column); });
    nameEdit_ = new QLineEdit(this);
    nameEdit_->setGeometry(DialogUnitsRect(120, 128, 14, 16));
    // Hidden and disabled, the edit still carries the name: ShowValues writes it there and
    // TakeValues reads it back.
    nameEdit_->hide();
    nameEdit_->setEnabled(false);
    deleteButton_ = new QPushButton(QString::fromUtf8("Удалить точку"), this);
    PlaceControl(*deleteButton_, DialogUnitsRect(34, 129, 70, 14), width());
    // Enter belongs to the tool window, never to this button.
    deleteButton_->setAutoDefault(false);
    deleteButton_->setDefault(false);

    connect(list_, &CMyListCtrl::Clicked, this, &MapNodeDlg::OnListClick);
    connect(deleteButton_, &QPushButton::clicked, this, &MapNodeDlg::OnDeleteNode);
    connect(aimBox_, &QCheckBox::clicked, this, &MapNodeDlg::OnShowAim);
    connect(nameEdit_, &QLineEdit::textChanged, this, &MapNodeDlg::OnNameChanged);
}

void MapNodeDlg::SetColumnWidths() {
    // The client width inside the list's frame, which the style sets when it polishes the list.
    list_->ensurePolished();
    const int client = list_->contentsRect().width();
    for (int c = 0; c < kColumnCount; ++c) list_->setColumnWidth(c, static_cast<int>(client * kColumns[c].share));
}

void MapNodeDlg::OnInitDialog() {
    closed = false;
    SetColumnWidths();
    deleteButton_->setToolTip(QString::fromUtf8("Удалить выделенную точку"));
    BuildRows();
    const int rows = list_->rowCount();
    // The rows must exist by now, as names gets one entry per row. Stored texts are matched by
    // position: with 5 rows and 3 texts the last two names stay empty, and with 3 rows and 5 texts
    // the last two texts are not taken.
    names.assign(static_cast<std::size_t>(rows), std::string());
    const std::vector<std::string>& stored = Frame().Data().nodeListTexts;
    std::copy_n(stored.begin(), std::min(names.size(), stored.size()), names.begin());
    if (hooks_.disableStepButtons) hooks_.disableStepButtons();
    Frame().SwitchToolMode(ToolStereoNode);
    showAim = Frame().Data().nodeDlgCheck ? 1 : 0;
    deleteButton_->setEnabled(false);
    ShowValues();
}

// Judges by the errors and bases collected last; a row beyond them stays black. The size of an
// error counts, not its sign, so -0.12 is poor, and so is a base of 0.14, while values exactly at
// the limits are not.
QColor MapNodeDlg::CellTextColor(int row, int column) const {
    if (row >= 0 && static_cast<std::size_t>(row) < errors.size()) {
        const auto i = static_cast<std::size_t>(row);
        if (column == kErrorColumn && std::fabs(errors[i]) > kErrorLimit) return kPoorValue;
        if (column == kBaseColumn && i < bases.size() && bases[i] < kBaseLimit) return kPoorValue;
    }
    return Qt::black;
}

bool MapNodeDlg::AimShown() const { return aimBox_->isChecked(); }

// Both methods overwrite the same errors and bases, so the order of two calls decides whose values
// remain, and a caller that needs both must copy the first result.
int MapNodeDlg::CollectLeft() { return Collect(LeftPhoto(), RightPhoto(), errors, bases); }
int MapNodeDlg::CollectRight() { return Collect(RightPhoto(), LeftPhoto(), errors, bases); }

void MapNodeDlg::AppendRow() {
    const int row = list_->rowCount();
    list_->insertRow(row);
    list_->SetCellText(row, 0, Q(FormatInt(row + 1, 0)));
    // Cells are created even without text, because the row tint comes from a NodeCell and a
    // missing cell would show none.
    for (int c = 1; c < kColumnCount; ++c) list_->SetCellText(row, c, QString());
}

void MapNodeDlg::SetRowValues(int row, double base, double error) {
    list_->SetCellText(row, kBaseColumn, Q(FormatDouble(base, 3)));
    list_->SetCellText(row, kErrorColumn, Q(FormatDouble(error, 3)));
}

void MapNodeDlg::BuildRows() {
    const int nL = CollectLeft();
    // Copied before CollectRight overwrites the members; rows that the right photograph lacks are
    // filled from these.
    const std::vector<double> leftErrors = errors, leftBases = bases;
    const int nR = CollectRight();
    const int n = std::max(nL, nR);
    for (int i = 0; i < n; ++i) {
        AppendRow();
        const auto k = static_cast<std::size_t>(i);
        // With nL 4 and nR 2, rows 0 and 1 take the right photograph's values and rows 2 and 3 the
        // copied left ones. The marks set below go by count as well: four on the left, two on the
        // right.
        if (i < nR)
            SetRowValues(i, bases[k], errors[k]);
        else
            SetRowValues(i, leftBases[k], leftErrors[k]);
    }
    const QString plus = QString::fromUtf8(kPlus);
    for (int i = 0; i < nL; ++i) list_->SetCellText(i, 1, plus);
    for (int i = 0; i < nR; ++i) list_->SetCellText(i, 2, plus);
}

void MapNodeDlg::UpdateValuesOfPairs(int paired) {
    // The pairs, the rows and the collected errors can differ in number, so the smallest of them
    // bounds the loop. The values written are those of whichever photograph was collected last.
    const int rows = std::min({paired, list_->rowCount(), static_cast<int>(errors.size())});
    for (int i = 0; i < rows; ++i)
        SetRowValues(i, bases[static_cast<std::size_t>(i)], errors[static_cast<std::size_t>(i)]);
}

void MapNodeDlg::OnLeftNodePlaced() {
    const int nL = CollectLeft();
    // Collected second on purpose of use: the pair values written at the end then come from the
    // right photograph, as they do in BuildRows.
    const int nR = CollectRight();
    const QString plus = QString::fromUtf8(kPlus);
    // A node beyond the last row adds rows, each with an empty name so that names stays as long as
    // the list. Otherwise the node belongs to an existing row: with nL 3 the mark goes to row 2.
    if (list_->rowCount() < nL) {
        while (list_->rowCount() < nL) {
            AppendRow();
            list_->SetCellText(list_->rowCount() - 1, 1, plus);
            names.emplace_back();
        }
    } else if (nL > 0) {
        list_->SetCellText(nL - 1, 1, plus);
    }
    UpdateValuesOfPairs(std::min(nL, nR));
}

void MapNodeDlg::OnRightNodePlaced() {
    const int nR = CollectRight();
    // Here the left photograph is collected second, so the pair values written at the end are
    // those of its side.
    const int nL = CollectLeft();
    const QString plus = QString::fromUtf8(kPlus);
    if (list_->rowCount() < nR) {
        while (list_->rowCount() < nR) {
            AppendRow();
            list_->SetCellText(list_->rowCount() - 1, 2, plus);
            names.emplace_back();
        }
    } else if (nR > 0) {
        // The row was already there, added for a left node, so it just gains its right mark.
        list_->SetCellText(nR - 1, 2, plus);
    }
    UpdateValuesOfPairs(std::min(nL, nR));
}

void MapNodeDlg::Refill() {
    if (list_->rowCount() > 0) {
        list_->setRowCount(0);
        nameText.clear();
        // The edit is emptied with its signals blocked, so clearing it does not wipe the selected
        // row's entry in names. The names are left as they are, and the caller has to keep them in
        // step with the rows.
        ShowValues();
    }
    BuildRows();
}

void MapNodeDlg::OnListClick() {
    FrameState& frame = Frame();
    const QModelIndexList rows = list_->selectionModel()->selectedRows();
    if (rows.isEmpty()) {
        // selectedRow keeps its old value, so it may be used only while hasSelection is true.
        hasSelection = false;
        frame.selectedNode = kNoSelection;
        deleteButton_->setEnabled(false);
        frame.RedrawAllViews();
        return;
    }
    const int i = rows.first().row();
    nameText = static_cast<std::size_t>(i) < names.size() ? names[static_cast<std::size_t>(i)] : std::string();
    selectedRow = i;
    hasSelection = true;
    const int a = frame.PhotoNumberOf(LeftPhoto());
    const int b = frame.PhotoNumberOf(RightPhoto());
    // Node numbers count from 1 and rows from 0, so row 0 selects node 1. The key also carries the
    // numbers of both photographs, which OnDeleteNode checks before it removes a mark from either.
    frame.selectedNode = {i + 1, a, b, -2};
    frame.highlightList.Add(i + 1, a, b, frame.bMultiSelect);
    frame.RedrawAllViews();
    deleteButton_->setEnabled(true);
    ShowValues();
}

void MapNodeDlg::OnDeleteNode() {
    FrameState& frame = Frame();
    const NodeKey selected = frame.selectedNode;
    Manag* left = LeftPhoto();
    Manag* right = RightPhoto();
    // These hold the removed shapes until the method returns, so the left one can still be handed
    // to DeletePlanNode after it has left its photograph.
    std::unique_ptr<Shape> onLeft, onRight;
    if (left && right && selected.number >= 1) {
        if (selected.photoA > 0) onLeft = left->DeleteMapNode(&right->list1, selected.number);
        if (selected.photoB > 0) onRight = right->DeleteMapNode(&left->list1, selected.number);
    }
    // The plan node of the pair goes from the plan of its own measuring object.
    if (onLeft && onRight) frame.DeletePlanNode(onLeft.get());
    // The highlight goes with the node: the one renumbered into its place is not marked.
    if (onLeft || onRight) frame.highlightList.NodeDeleted(selected.number, selected.photoA, selected.photoB);
    // The later nodes move up one row, and their names with them.
    if ((onLeft || onRight) && hasSelection && static_cast<std::size_t>(selectedRow) < names.size())
        names.erase(names.begin() + selectedRow);
    hasSelection = false;
    // The rows are collected afresh once names has been shortened. Deleting node 2 of 4 erases
    // names[1], so the names of the former nodes 3 and 4 now stand at rows 1 and 2, beside their
    // renumbered nodes.
    Refill();
    frame.selectedNode = kNoSelection;
    deleteButton_->setEnabled(false);
    frame.RedrawAllViews();
}

void MapNodeDlg::OnShowAim() {
    TakeValues();
    Frame().RedrawView(ViewSide::Left);
    Frame().RedrawView(ViewSide::Right);
}

void MapNodeDlg::OnNameChanged() {
    // TakeValues brings the edit's text into nameText first; without a selected row it stays there
    // and no entry of names changes.
    TakeValues();
    if (hasSelection && selectedRow >= 0 && static_cast<std::size_t>(selectedRow) < names.size())
        names[static_cast<std::size_t>(selectedRow)] = nameText;
}

// Trims the photograph with more nodes from the highest number down, so the lower numbers keep
// their partners. With 5 left and 3 right nodes, and each removal lowering the count by one, nodes
// 5 and 4 leave the left photograph and the second loop does nothing.
void MapNodeDlg::EqualizeNodeCounts() {
    Manag* left = LeftPhoto();
    Manag* right = RightPhoto();
    if (!left || !right) return;
    left->RemoveLineViews();
    right->RemoveLineViews();
    // Local vectors, so that these collections leave the dialog's own errors and bases alone.
    std::vector<double> e, b;
    int nL = left->CollectNodesOfPhoto(&right->list1, e, b);
    int nR = right->CollectNodesOfPhoto(&left->list1, e, b);
    // Each pass removes the highest mark; a photograph without a mark of its highest number
    // (a gap in the numbering) ends the removal instead of repeating it.
    while (nL > nR && left->DeleteMapNode(&right->list1, nL)) nL = left->CollectNodesOfPhoto(&right->list1, e, b);
    while (nR > nL && right->DeleteMapNode(&left->list1, nR)) nR = right->CollectNodesOfPhoto(&left->list1, e, b);
}

void MapNodeDlg::CloseTool() {
    // A second call has no effect, so the node counts are evened out and the names stored once per
    // opening.
    if (closed) return;
    EqualizeNodeCounts();
    if (hooks_.restoreStepButtons) hooks_.restoreStepButtons();
    closed = true;
    // Brings showAim and nameText up to date from the controls before the state of the box is
    // stored.
    TakeValues();
    CommonData& data = Frame().Data();
    data.nodeDlgCheck = showAim != 0;
    data.nodeListTexts.clear();
    // Names beyond the last row are not stored.
    const auto rows = std::min(names.size(), static_cast<std::size_t>(list_->rowCount()));
    data.nodeListTexts.assign(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(rows));
    // Cleared on closing already, so TheMapNodeDlg() stops returning this dialog before it is
    // destroyed.
    if (theDlg == this) theDlg = nullptr;
    Frame().selectedNode = kNoSelection;
}

void MapNodeDlg::ShowValues() {
    // Showing values is no edit: the name of the selected row must not change with it.
    const QSignalBlocker blockEdit(nameEdit_);
    nameEdit_->setText(Q(nameText));
    // setChecked sends no clicked signal, so OnShowAim does not run and the box needs no blocker.
    aimBox_->setChecked(showAim != 0);
}

void MapNodeDlg::TakeValues() {
    nameText = nameEdit_->text().toStdString();
    showAim = aimBox_->isChecked() ? 1 : 0;
}

void MapNodeDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        Host().ShowHelp("::/begin.htm");
        event->accept();
        return;
    }
    ToolWindow::keyPressEvent(event);
}

void RegisterMapNodeDlg(ToolFrame& frame) {
    ToolDialogKind kind;
    // The factory and both hooks hold the frame by reference, so it must outlive the dialog and
    // this registration.
    kind.create = [&frame](QWidget* parent) -> QWidget* {
        MapNodeDlgHooks hooks;
        hooks.disableStepButtons = [&frame] { frame.EnableSidePanelButtons(false, false, false, false); };
        hooks.restoreStepButtons = [&frame] { frame.UpdatePhotoNavButtons(); };
        return new MapNodeDlg(parent, std::move(hooks));
    };
    // The frame gets CloseTool as a step of its own because the destructor does no more than clear
    // theDlg: without this step the node counts would stay uneven and the names would be lost.
    kind.closingStep = [](QWidget& dialog) {
        if (auto* dlg = qobject_cast<MapNodeDlg*>(&dialog)) dlg->CloseTool();
    };
    frame.RegisterToolDialog(ToolDlg::MapNodeDlg, std::move(kind));
}
