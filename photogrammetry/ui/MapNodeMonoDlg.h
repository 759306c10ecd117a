// MapNodeMonoDlg: the tool window of the mono-node tool: removes the last mono node of the
// photograph in the active view and switches the aiming circle. Owned by the main frame.
#pragma once

#include "platform/ui/ToolWindow.h"

class ToolFrame;
class QCheckBox;
class QPushButton;

class MapNodeMonoDlg : public ToolWindow {
    Q_OBJECT

public:
    explicit MapNodeMonoDlg(QWidget* frame);
    ~MapNodeMonoDlg() override;

    // The window's start: tool mode 4, the check box from the remembered aim switch.
    void Init();
    // The check box was clicked: remembered at once, both photo views redrawn.
    void OnShowAim();
    // Removes the last mono node of the photograph in the active view, with its plan
    // counterpart and the shapes that depend on it.
    void OnDeleteLastMono();
    // Once, before the frame deletes the window: the aim switch is remembered and the
    // selection cleared.
    void CloseTool();


    QPushButton* deleteButton = nullptr;
    QCheckBox* aimCheck = nullptr;
    bool closed = false;

    static constexpr const char* kChoosePhoto = "Выберите снимок для удаления узла.";
    static constexpr const char* kNoMonoNodes = "Нет сит.точек для удаления на данном снимке.";
};

// The window while it exists, else null.
MapNodeMonoDlg* MapNodeMonoDlgInstance();

void RegisterMapNodeMonoDlg(ToolFrame& frame);
