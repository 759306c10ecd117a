// ToolPanel: the base of the frameless panels that float over the views as children of
// the main window. Keeps the active flag, consumes every key so that the frame's key
// table never sees it, and gives Enter and Esc their panel meaning. Owned by the frame.
#pragma once

#include <QFrame>

class PanelHost;

class ToolPanel : public QFrame {
    Q_OBJECT
public:
    enum class EscapeRule { Nothing, CloseTools };

    ToolPanel(QWidget* frame, PanelHost& host, EscapeRule escape);

    // Cleared while the main window is inactive; set when it becomes active and on any
    // press of the mouse inside the panel (so the first click always acts).
    bool Active() const { return active_; }
    void SetActive(bool active) { active_ = active; }

protected:
    PanelHost& Host() const { return host_; }
    // Watches the panel's buttons for presses.
    void WatchPresses(QWidget* child);

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    PanelHost& host_;
    EscapeRule escape_;
    bool active_ = true;
};
