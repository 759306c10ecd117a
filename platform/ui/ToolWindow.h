// ToolWindow: the base of the modeless tool windows. The main frame owns them (as their
// Qt parent), keeps one pointer per kind, and closes them through its close handler.
#pragma once

#include <QDialog>

#include <functional>
#include <optional>
#include <string>
#include <utility>

class ToolWindow : public QDialog {
    Q_OBJECT

public:
    // `frame` is the main frame: the parent, and the window that Enter gives the focus to.
    ToolWindow(QWidget* frame, const QString& title);
    ~ToolWindow() override;

    // What the frame does when a tool window asks to be closed (Escape, the close box):
    // the program ends the tool and deletes its windows with DeleteToolWindow. One handler
    // serves every tool window; an empty one leaves a closing window merely hidden.
    static void SetCloseHandler(std::function<void(ToolWindow& window)> handler);

    // Escape, the close box and reject() end here; the default hands the window to the
    // frame's close handler.
    virtual void CloseToolWindow();
    void reject() override;

protected:
    // Enter, after the focus went to the frame: read the controls into the members.
    virtual void ApplyControls() {}
    // Tool windows whose Enter and Escape go to the dialog's own processing turn the
    // filter off; it is on from construction.
    void SetToolKeys(bool on) { toolKeys_ = on; }
    // The help topic F1 opens from anywhere in the window ("" is the help's start page);
    // a window without one leaves F1 to its own handling.
    void SetHelpTopic(std::string topic) { helpTopic_ = std::move(topic); }

    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool toolKeys_ = true;
    std::optional<std::string> helpTopic_;
};

// Shows the frame's one window of a kind, creating it (owned by its Qt parent, the
// frame) when the frame's pointer is null.
template <class Window, class... Args>
Window& OpenToolWindow(Window*& slot, Args&&... args) {
    if (!slot) slot = new Window(std::forward<Args>(args)...);
    slot->show();
    slot->raise();
    return *slot;
}

// Deletes a tool window safely from any of its own handlers: the frame's pointer is
// cleared first, then the window hides and goes when control returns to the event loop.
template <class Window>
void DeleteToolWindow(Window*& slot) {
    if (Window* window = std::exchange(slot, nullptr)) {
        window->hide();
        window->deleteLater();
    }
}
