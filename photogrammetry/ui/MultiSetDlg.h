// MultiSetDlg: the tool window of the stitching lines: it starts the line tool on each
// shown photograph without a line, reports which line is set and joins the two plans once
// both shown photographs carry one. Owned by the main frame.
#pragma once

#include "platform/ui/ToolWindow.h"

class ToolFrame;
class OrientLine;
class QLabel;
class QPushButton;

class MultiSetDlg : public ToolWindow {
    Q_OBJECT

public:
    explicit MultiSetDlg(QWidget* frame);
    ~MultiSetDlg() override;

    // The side panels' buttons off, then the line status of both photographs.
    void Init();
    void ShowLineStatus();
    // A stitching line got its second point on the photograph of the active view.
    void OnLineSet(OrientLine& line);
    // Joins the plans of the two shown photographs; reports a join that cannot be made.
    void JoinPlans();
    // The side panels' buttons come back (the frame deletes the window after this).
    void CloseTool();

    QLabel* leftText = nullptr;
    QLabel* rightText = nullptr;
    QPushButton* okButton = nullptr;

    static constexpr const char* kLineSet = " Линия сшивки устан.";
    static constexpr const char* kLineMissing = " не установлена";
    static constexpr const char* kLine1Set = " Линия сшивки 1 устан.";
    static constexpr const char* kLine2Set = " Линия сшивки 2 устан.";
    static constexpr const char* kNoPlanNodes =
        "Концы линий сшивки должны быть узлами, измеренными на обоих снимках своего мерного объекта.";
};

void RegisterMultiSetDlg(ToolFrame& frame);
