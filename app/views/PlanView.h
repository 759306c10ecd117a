// PlanView: the lower view of the main window. It shows one plan of the project's plan
// document (the general plan 0 and the plans of measuring objects 1..6), which the frame
// owns, and routes the input of the plan tools to it. The frame's splitter owns the widget.
#pragma once

#include <QImage>
#include <QRectF>
#include <QRegion>
#include <QString>
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/views/ShellView.h"
#include "geometry/PointD.h"
#include "model/frame/ToolCode.h"
#include "model/manag/ProjectPlans.h"
#include "model/shape/ViewPort.h"
#include "model/tools/Draw.h"
#include "model/xml/XmlDoc.h"

class Graphics;
class Manag;
class ManagPlan;
class ManagPlanSum;
class PaintGate;
class Shape;
class ShapeList;
class CommonData;

// The number at the start of a text, read in the C locale whatever the user's locale:
// leading blanks skipped, reading stops at the first character that cannot continue the
// number; 0 when the text does not begin with one ("  7abc" 7, "1,5" 1, "2e" 2, "" 0).
double TextToDouble(const QString& text);

class PlanView final : public ShellView {
    Q_OBJECT
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // `plans` outlives the view.
    explicit PlanView(ProjectPlans& plans, QWidget* parent = nullptr);
    ~PlanView() override;

    // The one plan view, or nullptr.
    static PlanView* Instance();

    // --- what the frame asks of a view ---
    void Fit() override { FitPlan(); }
    void ClearCaption() override {}
    void Redraw() override;
    // Tab brings the view in without its read-out and frame until the focus changes.
    void ClearActivationFlag() override;
    void ClearHoldFit() override {}
    void ArmFit() override { fitArmed_ = true; }
    void ShutDown() override;
    bool Print(PrintSession& session) override;
    void EndPan() override;

    // --- plans ---
    ManagPlan* ShownPlan() const { return document_.Plan(shownNumber_); }
    int ShownPlanNumber() const { return shownNumber_; }
    void SelectPlan(int index);
    bool IsGeneralPlanShown() const { return shownNumber_ == 0; }
    ShapeList* GetPointList() const;
    ShapeList* GetDrawingList() const;
    void FitPlan();
    void ShowNodeHeights(bool on);
    void UndoCurrentPlan();
    void RedoCurrentPlan();
    // The two clicks that place a copy on the general plan.
    void GeneralPlanBeginRotate(PointD point);
    void GeneralPlanEndRotate(PointD point);

    // --- plan tools ---
    void StartTextTool();
    void FinishSpline();
    // A line point typed in the line dialog; a completed line is kept with an undo snapshot.
    void AddTypedLinePoint(PointD p);
    void SetNewShapeColor(int r, int g, int b);
    // A fragment or vehicle chosen in its dialog becomes the plan's shape in hand (the
    // plan takes it); a click on the plan places it once. Other shapes are ignored.
    void FocusForFragment(std::unique_ptr<Shape> shape);
    void CancelNewShape();
    // Opens the text dialog for a text shape just started (MyText::AskNewText); the shape
    // is deleted when the dialog is cancelled.
    std::function<void(Shape& text)> askNewText;

    // --- drawing ---
    // The whole content in client pixels of a w x h surface: the shown plan, the
    // selection marks, the frame and read-out when active and focused, the plan name; the
    // plan's shapes through `gate` when one is given (a printed sheet).
    void DrawContent(Graphics& g, PaintGate* gate = nullptr);
    ViewPort& Port() { return vp_; }
    // The picture the view last showed, and the part of it its last paint drew again.
    const QImage& Picture() const { return buffer_; }
    QRegion LastPaintRegion() const { return lastPaintRegion_; }
    // The width the palette panel covers at the left of the view (0 without one).
    int ExcludedWidth() const;
    // Texts of the read-out and the plan name, as drawn.
    QString ReadoutText() const;
    QString PlanNameText() const;
    bool FitArmed() const { return fitArmed_; }
    bool FitDone() const { return fitDone_; }
    bool HasFocusFlag() const { return focus_; }
    bool ClicksAccepted() const { return fragmentClicksAccepted_; }
    // The fragment timing's clock (tests inject one).
    void SetClock(Clock clock) { clock_ = std::move(clock); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void OnLButtonDown(PointD client);
    // The fragment timing rule, run for every event in mode 10.
    void FragmentTiming();
    void ToolClick();
    bool NewShapePresent() const;
    // The end of the construction in hand once its shape is complete (NewShape::EndIfComplete).
    void EndToolIfComplete();
    // The clicks of the modes that place a plan on the general plan (ToolPlacePlan and on);
    // false when no placing mode is on.
    bool PlacementClick();
    void SetClientPoint(PointD client);
    // After a click or a zoom: the current tool works out its preview at the cursor again.
    void RefreshToolPreview();
    // After a move: the part of the view the tool's hover tests and the read-out changed
    // is drawn again, or the whole view when the tool cannot tell.
    void RedrawAfterMove(const RepaintArea& change);
    // Where the read-out's text lies in client pixels (empty while it is not shown).
    QRectF ReadoutBox() const;
    bool ReadoutShown() const;
    // Draws `parts` of the buffer again (the whole buffer's rectangle draws everything).
    void PaintBuffer(const std::vector<QRect>& parts);
    ManagPlanSum& General() const { return document_.General(); }
    CommonData& Data() const;

    ProjectPlans& document_;
    int shownNumber_ = 1;
    ViewPort vp_;
    QImage buffer_;
    QImage partBuffer_;    // where a part of the view is drawn before it goes to the buffer
    QRectF readoutDrawn_;  // where the buffer holds the read-out's text
    QRegion lastPaintRegion_;
    bool panning_ = false;
    bool fitDone_ = false;
    bool fitArmed_ = false;
    bool focus_ = false;
    bool painting_ = false;
    bool printing_ = false;  // drawing for paper: white, the plan only
    PointD lastMouse_;
    PointD cursorPoint_;
    int wheelRemainder_ = 0;
    Clock clock_;
    std::chrono::steady_clock::time_point fragmentFocusTime_{};
    bool fragmentArmed_ = true;
    bool fragmentClicksAccepted_ = true;
};
