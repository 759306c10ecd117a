/*
 * Lists the gaps of the nodes in the two shown photographs with the sum of their absolute values.
 * DeltaRows merges the results of both photographs, Refresh turns them into rows and a total, and
 * RefreshDeltaNodesDlg repeats that for the dialog the frame holds. The remaining code deals with
 * the window: where it opens, how it gets off a dragged point and how its columns share the width.
 */
#include "photogrammetry/ui/DeltaNodesDlg.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

#include "model/frame/FrameState.h"
#include "model/frame/ToolFrame.h"
#include "model/manag/Manag.h"
#include "model/xml/XmlValue.h"
#include "platform/ui/DialogUnits.h"

namespace {

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

// Merges by index, the right photograph's value winning where both have one. With 3 left and 2
// right errors, rows 0 and 1 come from the right and row 2 from the left. If either photograph is
// missing, there are no rows.
std::vector<double> DeltaRows(const Manag* left, const Manag* right) {
    std::vector<double> leftErrors, rightErrors, bases;
    if (left && right) {
        left->CollectNodesOfPhoto(&right->list1, leftErrors, bases);
        right->CollectNodesOfPhoto(&left->list1, rightErrors, bases);
    }
    const std::size_t rows = std::max(leftErrors.size(), rightErrors.size());
    std::vector<double> out(rows);
    for (std::size_t i = 0; i < rows; ++i) out[i] = i < rightErrors.size() ? rightErrors[i] : leftErrors[i];
    return out;
}

DeltaNodesDlg::DeltaNodesDlg(QWidget* frame) : QDialog(frame) {
    setWindowTitle(QStringLiteral("Delta узлов"));
    setModal(false);
    list = new QTreeWidget(this);
    list->setRootIsDecorated(false);
    list->setColumnCount(2);
    list->setHeaderLabels({QStringLiteral("№"), QStringLiteral("delt")});
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->header()->setSectionsMovable(true);
    list->header()->setDefaultAlignment(Qt::AlignLeft);
    totalText = new QLabel(QStringLiteral("Static"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list);
    layout->addWidget(totalText);
    resize(216, 330);
    // The template's place, 300, 300 dialog units from the owner's client corner.
    const QPoint place = DialogUnitsPoint(300, 300);
    // Without an owner the same offset is taken as a screen position.
    move(frame ? frame->mapToGlobal(place) : place);
    SizeColumns();
    Refresh();
}

void DeltaNodesDlg::MoveOffPoint(QPoint point) {
    // A margin round the point keeps the cursor and the marker beside it in sight.
    constexpr int kMargin = 24;
    const QRect shown = frameGeometry();
    if (!shown.adjusted(-kMargin, -kMargin, kMargin, kMargin).contains(point)) return;
    // Beside the point, on the side where the owner has room for the window.
    const QWidget* owner = parentWidget();
    // Without an owner the bound equals exactly the room needed, so the window goes to the right
    // of the point.
    const int ownerRight = owner ? owner->mapToGlobal(QPoint(owner->width(), 0)).x() : point.x() + kMargin + shown.width();
    // For a point at x 500 and a frame 216 wide, the right side needs 500 + 24 + 216 = 740. An
    // owner reaching 740 puts the window at 524; a narrower one puts it at 500 - 24 - 216 = 260.
    const int left = point.x() + kMargin + shown.width() <= ownerRight ? point.x() + kMargin
                                                                       : point.x() - kMargin - shown.width();
    move(pos() + QPoint(left - shown.left(), 0));
}

void DeltaNodesDlg::SizeColumns() {
    const int width = list->viewport()->width();
    list->setColumnWidth(0, static_cast<int>(width * 0.18));
    list->setColumnWidth(1, static_cast<int>(width * 0.8));
}

void DeltaNodesDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    SizeColumns();
}

void DeltaNodesDlg::Refresh() {
    list->clear();
    FrameState& frame = Frame();
    const std::vector<double> rows = DeltaRows(frame.ViewManag(ViewSide::Left), frame.ViewManag(ViewSide::Right));
    double sum = 0.0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto* item = new QTreeWidgetItem(list);
        item->setText(0, Q(FormatInt(static_cast<int>(i) + 1, 0)));
        item->setText(1, Q(FormatDouble(rows[i], 3)));
        // Absolute values keep gaps of opposite sign from cancelling: 0.2 and -0.3 add up to 0.5.
        sum += std::fabs(rows[i]);
    }
    totalText->setText(QStringLiteral("Суммарная погрешность\n") + Q(FormatDouble(sum, 4)));
}

void DeltaNodesDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Hiding keeps the dialog object, so Refresh can go on filling it while it is out of
        // sight.
        hide();
        return;
    }
    QDialog::keyPressEvent(event);
}

void RegisterDeltaNodesDlg(ToolFrame& frame) {
    frame.RegisterToolDialog(ToolDlg::DeltaNodesDlg, {[](QWidget* parent) { return new DeltaNodesDlg(parent); }, {}});
}

void RefreshDeltaNodesDlg(ToolFrame& frame) {
    // The cast gives null when the frame holds no such dialog, and nothing is refreshed.
    if (auto* dlg = qobject_cast<DeltaNodesDlg*>(frame.ToolDialog(ToolDlg::DeltaNodesDlg))) dlg->Refresh();
}
