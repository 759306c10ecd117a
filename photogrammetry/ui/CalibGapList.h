// CalibGapList: the two-column list "№" / "delt" of ray gaps that the calibration, focus and
// vertical-case windows show. A widget owned by the window that shows it.
#pragma once

#include <QTreeWidget>

#include <string>
#include <vector>

class CalibGapList : public QTreeWidget {
    Q_OBJECT

public:
    explicit CalibGapList(QWidget* parent = nullptr);

    // One row per text: the row number from 1 and the text.
    void Fill(const std::vector<std::string>& gapTexts);
    int RowCount() const { return topLevelItemCount(); }
    // The text of column 0 or 1 of a row.
    QString Cell(int row, int column) const;

protected:
    // The columns take 18 % and 80 % of the width, in whole pixels.
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitColumns();
};
