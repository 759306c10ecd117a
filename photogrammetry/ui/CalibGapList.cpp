/*
 * Shows ray gaps as numbered rows and keeps its two columns in proportion to the width. Fill
 * replaces the rows with ready-made texts, and FitColumns runs at construction and after a resize.
 */
#include "photogrammetry/ui/CalibGapList.h"

#include <QHeaderView>

CalibGapList::CalibGapList(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(2);
    setHeaderLabels({QStringLiteral("№"), QStringLiteral("delt")});
    setRootIsDecorated(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    header()->setSectionsMovable(true);
    header()->setStretchLastSection(false);
    FitColumns();
}

void CalibGapList::Fill(const std::vector<std::string>& gapTexts) {
    clear();
    int row = 1;
    for (const std::string& text : gapTexts) {
        auto* item = new QTreeWidgetItem(this);  // owned by the list
        item->setText(0, QString::number(row++));
        item->setText(1, QString::fromStdString(text));
    }
}

QString CalibGapList::Cell(int row, int column) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    // A row outside the list has no item and gives an empty string.
    return item ? item->text(column) : QString();
}

void CalibGapList::resizeEvent(QResizeEvent* event) {
    QTreeWidget::resizeEvent(event);
    FitColumns();
}

void CalibGapList::FitColumns() {
    // Integer division rounds down: a viewport 205 wide gives columns of 36 and 164.
    const int width = viewport()->width();
    setColumnWidth(0, width * 18 / 100);
    setColumnWidth(1, width * 80 / 100);
}
