// CarSetDlg: the tool window "Автомобили": the category, body and view of a vehicle
// template, its sizes, the preview with the anchor click, and the placing of an anchored
// copy on the plan. One instance, owned by the main frame, which opens and closes it.
#pragma once

#include <array>
#include <filesystem>

#include "platform/ui/ToolWindow.h"

class FragShowDlg;
class QComboBox;
class QLabel;
class QLineEdit;
class ToolFrame;

inline constexpr const char* kNoCarTemplates = "Не обнаружены шаблоны автомобилей. Переустановите программу.";

class CarSetDlg : public ToolWindow {
    Q_OBJECT

public:
    // `templates`: the folder "шаблоны", normally the data folder's.
    CarSetDlg(QWidget* frame, std::filesystem::path templates);
    ~CarSetDlg() override;

    // Loads the templates of the chosen category and body for view 1 (top) or 2 (side);
    // a failure is reported and keeps the fields and the preview.
    bool LoadTemplateForView(int view);
    // The folder of the chosen category and body.
    std::filesystem::path TemplateFolder() const;

    void OnApply();
    void OnViewChanged(int index);
    void OnBodyChanged(int index);
    void OnCategoryChanged(int index);
    void OnSetFragment();
    // The wheel over any part of the dialog, always consumed: the preview's wheel rule,
    // as in the fragment library.
    void OnWheel(int delta, bool buttonsOrModifiers);

    FragShowDlg* Preview() const { return preview_; }
    QComboBox* ViewList() const { return viewList_; }
    QComboBox* BodyList() const { return bodyList_; }
    QComboBox* CategoryList() const { return categoryList_; }
    QLineEdit* LengthEdit() const { return edits_[0]; }
    QLineEdit* WidthEdit() const { return edits_[1]; }
    QLineEdit* BaseEdit() const { return edits_[2]; }
    QLineEdit* FrontEdit() const { return edits_[3]; }
    QLabel* WidthLabel() const { return widthLabel_; }

    // Length, width, top-view width default, side-view height default, base, front.
    std::array<double, 6> sizes{4100.0, 1700.0, 1700.0, 1352.0, 2424.0, 651.0};
    bool widthEdited = false;

protected:
    void ApplyControls() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void FillBodies(int category);
    // Takes the four fields into the sizes; false (with a message) for a text that is not
    // a number.
    bool ReadFields();
    void ShowFields();
    void LoadForViewIndex(int index);

    std::filesystem::path templates_;
    FragShowDlg* preview_ = nullptr;
    QComboBox* viewList_ = nullptr;
    QComboBox* bodyList_ = nullptr;
    QComboBox* categoryList_ = nullptr;
    std::array<QLineEdit*, 4> edits_{};
    QLabel* widthLabel_ = nullptr;
};

// The dialog opens on the template folder "шаблоны" of the data folder.
void RegisterCarSetDlg(ToolFrame& frame, const std::filesystem::path& dataFolder);
