// FragSetDlg: the tool window "Фрагмент": the fragment library as a tree, the preview of the
// chosen fragment, and the buttons and check boxes that place it on the plan. One instance,
// owned by the main frame, which opens and closes it.
#pragma once

#include <QString>
#include <filesystem>
#include <string>

#include "platform/ui/ToolWindow.h"

class FragShowDlg;
class QCheckBox;
class QLabel;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QPushButton;
class QWheelEvent;
class ToolFrame;

class FragSetDlg : public ToolWindow {
    Q_OBJECT

public:
    // `library`: the fragment library folder, normally the data folder's.
    explicit FragSetDlg(QWidget* frame, std::filesystem::path library);
    ~FragSetDlg() override;

    // The open dialog, or null.
    static FragSetDlg* Instance();

    // Fills the tree from the library folder (empty when it is missing).
    void FillLibraryTree();
    // The path of a tree item: the names from the top, joined with "\".
    static std::string GetItemPath(const QTreeWidgetItem* item);
    // Shows the file of an item path whose path contains "frag"; other items do nothing.
    void OpenLibraryItem(const std::string& path);

    // The wheel over any part of the dialog, always consumed: the preview's wheel rule.
    void OnWheel(int delta, bool buttonsOrModifiers);

    // The two texts the preview and the fragments being placed set.
    void SetPositionText(const QString& text);
    void SetLengthText(const QString& text);

    // The button handlers.
    void OnSetFragment();
    void OnCreateFragment();
    void OnFitView();
    void OnCancel();

    FragShowDlg* Preview() const { return preview_; }
    QTreeWidget* Tree() const { return tree_; }
    QLabel* LengthLabel() const { return lengthLabel_; }
    QCheckBox* NoRotateCheck() const { return noRotate_; }
    QCheckBox* ScaleCheck() const { return scale_; }
    QCheckBox* ScaleXCheck() const { return scaleX_; }

protected:
    void ApplyControls() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void TakeSettings();
    void EnableScaleBoxes();

    QTabWidget* tab_ = nullptr;
    FragShowDlg* preview_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QLabel* positionLabel_ = nullptr;
    QLabel* lengthLabel_ = nullptr;
    QCheckBox* noRotate_ = nullptr;
    QCheckBox* scale_ = nullptr;
    QCheckBox* scaleX_ = nullptr;
    QCheckBox* scaleY_ = nullptr;
    std::filesystem::path library_;
};

// The dialog opens on the library folder "библиотека" of the data folder.
void RegisterFragSetDlg(ToolFrame& frame, const std::filesystem::path& dataFolder);
