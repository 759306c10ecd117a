// MapNodeDlg: the tool window of the stereo tool: the list of node numbers with their marks
// on the two shown photographs, the base and error of each pair, deleting a node and the
// aiming circle. The main frame owns the one instance; TheMapNodeDlg() reaches it.
#pragma once

#include <QTableWidget>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/ToolWindow.h"

class ToolFrame;
class Manag;
class QCheckBox;
class QLineEdit;
class QPushButton;

// What the dialog asks of the side panels: the photo-stepping buttons are disabled while it
// is open and brought back to their normal state when it closes.
struct MapNodeDlgHooks {
    std::function<void()> disableStepButtons;
    std::function<void()> restoreStepButtons;
};

// The node list: report rows that colour their cells from the dialog's values.
class CMyListCtrl : public QTableWidget {
    Q_OBJECT

public:
    using CellColor = std::function<QColor(int row, int column)>;
    explicit CMyListCtrl(QWidget* parent);

    QColor OnGetCellTextColor(int row, int column) const;
    // The tint of the even rows; an invalid colour (the list's own) for the odd rows.
    QColor OnGetCellBkColor(int row, int column) const;

    void SetTextColorSource(CellColor source) { textColor_ = std::move(source); }
    // Sets the text of a cell, making the cell when it does not exist yet.
    void SetCellText(int row, int column, const QString& text);
    QString CellText(int row, int column) const;

signals:
    // A left mouse button was released over the rows (on a row or beside every row).
    void Clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CellColor textColor_;
};

class MapNodeDlg : public ToolWindow {
    Q_OBJECT

public:
    static constexpr const char* kCaption = "Установка точек";
    static constexpr const char* kPlus = " +";

    MapNodeDlg(QWidget* frame, MapNodeDlgHooks hooks);
    ~MapNodeDlg() override;

    // After a mode-3 mark on the left (right) photograph: a new row or a new " +", and the
    // values of the pairs.
    void OnLeftNodePlaced();
    void OnRightNodePlaced();
    void Refill();
    void OnListClick();
    void OnDeleteNode();
    void OnShowAim();
    void OnNameChanged();
    // Removes the guide lines and the marks beyond the smaller count of the two photographs.
    void EqualizeNodeCounts();
    // Runs once, however the dialog closes: equalises, restores the step buttons, hands the
    // aim switch and the node names back to the project settings.
    void CloseTool();

    // The check box "Показать прицел".
    bool AimShown() const;
    bool IsClosed() const { return closed; }

    CMyListCtrl& List() { return *list_; }
    QPushButton& DeleteButton() { return *deleteButton_; }
    QCheckBox& AimBox() { return *aimBox_; }

    // Red for a poor pair's base (column 3) or error (column 4), black elsewhere.
    QColor CellTextColor(int row, int column) const;

    bool closed = false;
    std::vector<double> errors;
    std::vector<double> bases;
    std::vector<std::string> names;
    bool hasSelection = false;
    int selectedRow = 0;
    std::string nameText;
    int showAim = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnInitDialog();
    void BuildControls();
    void SetColumnWidths();
    // Collects the marks of the left (right) photograph paired with the other one into
    // errors and bases; the count of them.
    int CollectLeft();
    int CollectRight();
    // Rows for every number, with the values of the right photograph's node where there is
    // one, else of the left one's, and the " +" marks.
    void BuildRows();
    void SetRowValues(int row, double base, double error);
    void AppendRow();
    void UpdateValuesOfPairs(int paired);
    void ShowValues();
    void TakeValues();

    MapNodeDlgHooks hooks_;
    CMyListCtrl* list_ = nullptr;
    QCheckBox* aimBox_ = nullptr;
    QLineEdit* nameEdit_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
};

// The open node list dialog, or null.
MapNodeDlg* TheMapNodeDlg();

// Registers the dialog as the frame's node list tool window.
void RegisterMapNodeDlg(ToolFrame& frame);
