// PlanView: the lower view of the main window. It owns the seven plan managers (the general
// plan 0 and the plans of measuring objects 1..6), shows one of them, and routes what the
// photographs and tools ask of the plans. The frame's splitter owns the widget.
#pragma once

#include <QImage>
#include <QString>
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/views/ShellView.h"
#include "geometry/Point3.h"
#include "geometry/PointD.h"
#include "model/shape/ViewPort.h"
#include "model/tools/ToolCode.h"
#include "model/xml/XmlDoc.h"

class Graphics;
class Manag;
class ManagList;
class ManagPlan;
class ManagPlanSum;
struct MultiObjectRecord;
class MapNode;
class MapNodeMono;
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
    static constexpr int kPlanCount = 7;  // the general plan 0 and plans 1..6
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    explicit PlanView(QWidget* parent = nullptr);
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

    // The photo set the plans mirror (not owned); EnsurePlanTriangles and the stations read it.
    void AttachPhotoSet(ManagList* photos) { photos_ = photos; }

    // --- plans ---
    ManagPlan* Plan(int index) const;  // 0..6, else nullptr
    ManagPlan* ShownPlan() const { return plans_[shownNumber_].get(); }
    int ShownPlanNumber() const { return shownNumber_; }
    void SelectPlan(int index);
    bool IsGeneralPlanShown() const { return shownNumber_ == 0; }
    ShapeList* GetPointList() const;
    ShapeList* GetDrawingList() const;
    void FitPlan();
    void EnsurePlanTriangles();
    void BuildPlanTriangle();

    // --- photograph events, each on the plan of the photograph's own measuring object ---
    void UpdateStationOfPhoto(Manag& m);
    void UpdateNodeOfPhoto(Manag& m, MapNode* mark, MapNode* twin, const Point3& p);
    void UpdateMonoNodeOfPhoto(Manag& m, MapNodeMono* mark, const Point3& p);
    // Adds the plan node of a pair to plans[orientNumber of m]; while the general plan is
    // shown, its copy of that plan is rebuilt so the node appears there too.
    void AddNodeOfPhoto(Manag& m, int number, int photoA, int photoB, MapNode* mark, MapNode* twin, const Point3& p);
    void AddMonoNodeOfPhoto(Manag& m, int photoNumber, MapNodeMono* mark, const Point3& p);
    bool HasNodeOfPhoto(Manag& m, const MapNode* mark) const;
    // The plan node that stands for a photograph node on plan `orientNumber`, or null.
    Shape* FindPlanNode(int orientNumber, const Shape* photoNode) const;
    // Removes the plan counterpart of a photograph node from whichever of plans 1..6
    // holds it (the plan of the node's measuring object, not the plan on show).
    void DeletePlanNode(const Shape* photoNode);
    void DeletePlanNodeMono(const Shape* photoNode);

    void RefreshAllPlans();
    void ApplyMarkerSizeAllPlans();
    void LoadPlansXml(const std::string& text);
    // The "Plan" stream: the root "name" with every plan, 0 to 6. An Err on the way is
    // passed to the caller, so the save fails instead of writing an empty stream.
    std::string SavePlansXml();
    void ShowNodeHeights(bool on);
    void UndoCurrentPlan();
    void RedoCurrentPlan();
    void ClearAllPlans();
    // The general plan and the placing of plans on it.
    ManagPlanSum& General() const;
    void AddSubPlanToGeneral(PointD point, int index);
    void GeneralPlanBeginRotate(PointD point);
    void GeneralPlanEndRotate(PointD point);
    // The stored placements of an opened project, in order.
    void ReplayPlacements(const std::vector<MultiObjectRecord>& records);

    // --- plan tools ---
    void StartTextTool();
    void StartCraterTool();
    void FinishSpline();
    // A line point typed in the line dialog; a completed line is kept with an undo snapshot.
    void AddTypedLinePoint(PointD p);
    void SetNewShapeColor(int r, int g, int b);
    // A fragment or vehicle chosen in its dialog becomes the plan's shape in hand (the
    // plan takes it); a click on the plan places it once. Other shapes are ignored.
    void FocusForFragment(std::unique_ptr<Shape> shape);
    void CancelNewShape();
    // How one plan reads its objects from the "Plan" text and writes itself under the
    // root; given by the plan XML (empty: the plans are neither read nor written).
    struct PlanXmlIo {
        std::function<void(ManagPlan& plan, const std::string& text)> read;
        std::function<void(ManagPlan& plan, XmlDoc& doc, XmlDoc::Position root)> write;
    };
    PlanXmlIo planXml;
    // Opens the text dialog for a text shape just started (MyText::AskNewText); the shape
    // is deleted when the dialog is cancelled.
    std::function<void(Shape& text)> askNewText;

    // --- drawing ---
    // The whole content in client pixels of a w x h surface: the shown plan, the
    // selection marks, the frame and read-out when active and focused, the plan name; the
    // plan's shapes through `gate` when one is given (a printed sheet).
    void DrawContent(Graphics& g, PaintGate* gate = nullptr);
    ViewPort& Port() { return vp_; }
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
    void FinishTool();
    bool NewShapePresent() const;
    // Ends the shape in hand and starts the next of the same kind.
    void FinishAndRestart(ToolCode code, bool recompute);
    void RebuildGeneralCopy(ManagPlan& plan);
    // The clicks of the modes that place a plan on the general plan (ToolPlacePlan and on).
    void PlacementClick();
    void SetClientPoint(PointD client);
    ManagPlan* PlanOfPhoto(const Manag& m) const;
    CommonData& Data() const;

    std::array<std::unique_ptr<ManagPlan>, kPlanCount> plans_;
    int shownNumber_ = 1;
    ManagList* photos_ = nullptr;
    ViewPort vp_;
    QImage buffer_;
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
