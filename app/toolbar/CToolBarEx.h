// CToolBarEx: the main window's toolbar that the user can customise (add, remove and
// reorder buttons, go back to the initial set), with labels under, beside or without
// the images, kept in the settings profile between runs. Owned by the main frame.
#pragma once

#include <QImage>
#include <QToolBar>
#include <functional>
#include <string>
#include <vector>

class CustomizeDialog;
class QAction;

class CToolBarEx final : public QToolBar {
    Q_OBJECT
public:
    struct Record {
        int command = 0;  // 0: a separator
        QString label;
        bool onBarByDefault = true;
    };

    // `buttons`: the bar's buttons as loaded, 0 for a separator; `action` gives the
    // frame's action of a command.
    CToolBarEx(QWidget* frame, std::vector<int> buttons, std::function<QAction*(int id)> action);

    // The settings value of this bar is numbered by the bars made so far in the process
    // (1 for the first); tests that make several frames start the count again.
    static void ResetInstanceCounter();
    int Number() const { return number_; }

    void SetBitmapResource(const QImage& strip);
    void Initialize();
    void MarkDefaultButtons();
    void SetTextOptions(int option, bool update);
    void SetIconOptions(int option);
    void SaveState();
    void RestoreState();
    void ReloadBitmap();
    // The customise dialog; RunDialog runs it (a test may drive it instead of the user).
    void OnCustomize();
    std::function<void(CustomizeDialog& dialog)> runDialog;

    int TextOption() const { return textOption_; }
    int IconOption() const { return iconOption_; }
    const std::vector<int>& Buttons() const { return buttons_; }
    const std::vector<Record>& Records() const { return records_; }

    // --- what the customise dialog changes ---
    void SetButtons(std::vector<int> buttons);
    // The buttons marked as on the bar by default, text option 2.
    void ResetButtons();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Rebuild();
    std::vector<int> KnownCommands() const;

    int number_;
    std::function<QAction*(int)> action_;
    std::vector<int> buttons_;
    std::vector<Record> records_;
    int textOption_ = -1;
    int iconOption_ = -1;
    QImage strip_;
};

// The label a command shows on the toolbar.
QString ToolbarLabel(int command);
