// OrientDlg: the measuring-object tool window: the kind of triangle, its side lengths and
// whether each shown photograph has its measuring object. Owned by the main frame (one).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "geometry/MeasuringSides.h"
#include "model/frame/SceneViews.h"
#include "platform/ui/ToolWindow.h"

class ToolFrame;
class CommonData;
class ManagList;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// What the dialog asks of the frame and the views beyond the photo set and the settings.
struct OrientDlgActions {
    std::function<void()> viewAll;                          // all three views shown and fitted
    std::function<void(ViewSide side)> startOrientirTool;   // tool mode 6 on a photograph
    std::function<std::optional<ViewSide>()> activeView;
    std::function<void()> ensurePlanTriangles;              // every plan gets its triangle
    std::function<void(ViewSide side)> redrawView;
};

class OrientDlg final : public ToolWindow {
    Q_OBJECT

public:
    static constexpr const char* kTitle = "Установка ориентира";
    static constexpr const char* kStatusSet = " Мерн.объект установлен";
    static constexpr const char* kStatusNotSet = " не установлен";
    static constexpr const char* kUndoTip = "Отменить предыдущую точку мерн.объекта";
    static constexpr const char* kBadSidesMessage =
        "Длины сторон мерного объекта должны быть больше нуля и не больше 1000 м,\n"
        "и каждая сторона должна быть меньше суммы двух других.";

    // Builds the controls and runs the opening step (statuses, sides from the project or
    // from "zkv.txt", kind box).
    OrientDlg(QWidget* frame, ManagList& photos, CommonData& data, OrientDlgActions actions);
    ~OrientDlg() override;

    // The open dialog, or null.
    static OrientDlg* Instance();

    // Esc and the close box: applies the sides (refused ones keep the dialog open), sets
    // the default node size, refits, shows all views, then the frame closes the tools.
    void CloseToolWindow() override;
    // The frame's closing step: once, applies the sides, refits, shows all views and ends
    // the tools of both shown photographs.
    void ApplyAndFinish();
    // A shown photograph changed: statuses and the measuring-object tool follow.
    void OnPhotoChanged() { RefreshStatus(); }
    // A triangle was completed on the active photograph: its sides are applied and saved.
    void OnMeasuringObjectSet();

    // Key R: the fitted sides, rounded to four decimals, into the fields.
    void LoadFittedSides();

    // The values as the dialog holds them (for the frame and the tests).
    double SideAB() const { return sideAB; }
    double SideBC() const { return sideBC; }
    double SideCA() const { return sideCA; }
    const std::string& LeftStatus() const { return leftStatus; }
    const std::string& RightStatus() const { return rightStatus; }
    bool Applied() const { return applied; }

    // All > 0 and each side shorter than the other two together.
    static bool ValidSides(const MeasuringSides& sides);

protected:
    void ApplyControls() override { TakeTypedValues(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void OnInitDialog();
    void RefreshStatus();
    void ShowSideFields();
    void OnTypeChanged(int index);
    // The kind's rule on the sides; then, when they are valid, the entered sides. False
    // (with the message) leaves the entered sides as they were.
    bool ApplyTriangleRule();
    void SaveSideLengths() const;
    void OnUndoPoint(ViewSide side);
    // Data exchange: the shown fields to the members and back. A field that holds no
    // number is refused with a message, and then no member changes (false).
    bool TakeTypedValues();
    void ShowValues();
    void ShowStatuses();
    // Both closings: apply, save, refit, all views; false when the sides were refused.
    bool ApplyAndRefit();

    ManagList& photos_;
    CommonData& data_;
    OrientDlgActions actions_;

    bool applied = false;
    double sideAB = 0.0, sideBC = 0.0, sideCA = 0.0;
    std::string leftStatus, rightStatus;

    QComboBox* kindBox_ = nullptr;
    QLineEdit* editAB_ = nullptr;
    QLineEdit* editBC_ = nullptr;
    QLineEdit* editCA_ = nullptr;
    QLabel* leftStatusLabel_ = nullptr;
    QLabel* rightStatusLabel_ = nullptr;
    QPushButton* undoLeft_ = nullptr;
    QPushButton* undoRight_ = nullptr;
};

// Makes the dialog known to the frame: made over the frame's photo set and settings,
// closed through ApplyAndFinish.
void RegisterOrientDlg(ToolFrame& frame);
