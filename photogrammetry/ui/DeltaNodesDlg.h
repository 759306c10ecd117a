// DeltaNodesDlg: the small window that lists the intersection gap of every node number of
// the two shown photographs and their sum. Held by the main frame while a vertex or a node
// is dragged; closing only hides it. It opens at its template's place, off the point
// being dragged.
#pragma once

#include <QDialog>
#include <vector>

class Manag;
class QLabel;
class QTreeWidget;

// The gap of each row: row i < nR from the right photograph's nodes paired with the left
// one (list order), later rows from the left photograph's nodes paired with the right.
std::vector<double> DeltaRows(const Manag* left, const Manag* right);

class DeltaNodesDlg : public QDialog {
    Q_OBJECT

public:
    explicit DeltaNodesDlg(QWidget* frame);

    // Refills the list from the two photographs the views show now.
    void Refresh();
    // Moves the window sideways off a screen point it would cover (the point being
    // dragged), to the side where the owner has room.
    void MoveOffPoint(QPoint point);

    QTreeWidget* list = nullptr;
    QLabel* totalText = nullptr;

protected:
    // Enter hides the window like the close box and Escape.
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SizeColumns();
};

// Makes the frame's node discrepancy dialog known to it.
class ToolFrame;
void RegisterDeltaNodesDlg(ToolFrame& frame);
// Refills the frame's node discrepancy dialog, hidden or not, while the frame holds one.
void RefreshDeltaNodesDlg(ToolFrame& frame);
