// PhotoView: the common body of the two photograph views (Bmp1View left, Bmp2View right):
// one photo manager drawn double-buffered in the view's own ViewPort, clicks handed to the
// current tool by tool mode, middle-button pan, wheel zoom. The frame's splitter owns it.
#pragma once

#include <QImage>
#include <QPoint>
#include <QString>
#include <memory>
#include <string>

#include "app/views/ShellView.h"
#include "geometry/PointD.h"
#include "model/frame/SceneViews.h"
#include "model/frame/ToolCode.h"
#include "model/shape/ViewPort.h"

class Graphics;
class Manag;
class PaintGate;

// Halves round away from zero: 2.5 -> 3, -2.5 -> -3. NaN and values whose rounding does
// not fit an int give INT_MIN.
int RoundHalfAway(double x);
// RoundHalfAway on both coordinates.
QPoint RoundPoint(PointD p);

// The message of a node click on a photograph without a measuring object.
inline constexpr const char* kNeedMeasuringObject = "Установите мерный объект на снимок";
// The message of a measuring-object click on a view without a photograph.
inline constexpr const char* kLoadPhotoFirst = "Для установки мерного объекта загрузите снимок.";

class PhotoView : public ShellView {
    Q_OBJECT
public:
    ~PhotoView() override;

    ViewSide Side() const;
    // The manager shown: the frame's answer for this side, else the one given to SetManag.
    Manag* ShownManag() const;
    // The manager of the other photograph view.
    Manag* OtherManag() const;
    // The other photograph view of the same window, or null.
    PhotoView* OtherView() const;

    // Shows another photo manager (caption, selection and the plan's camera marks follow).
    void SetManag(Manag* m);
    // Fits the photograph into the view, unless the hold-fit flag is set.
    void FitPhoto();
    void UpdateCaption();
    // The number for a new stereo node on this photograph: one more than its nodes paired
    // with the photograph of the other view.
    int NextNodeNumber() const;
    int LastNodeNumber() const { return lastNodeNumber_; }
    // The stereo read-out; no redraw (the mouse move that made it redraws).
    void SetLiveText(const std::string& text);
    void ShowNodeHeights(bool on);
    void RedrawIfNodes();
    // Loads a photograph file into the shown manager's picture, laid with its lower-left
    // corner at the origin; false (and nothing changed but the picture) when it does not load.
    bool LoadPhoto(const std::string& path);
    void SetHoldFit(bool on) { holdFit_ = on; }
    bool HoldFit() const { return holdFit_; }

    // --- ShellView ---
    void Fit() override { FitPhoto(); }
    void ClearCaption() override;
    void Redraw() override;
    void ClearActivationFlag() override { firstClick_ = false; }
    void ClearHoldFit() override { holdFit_ = false; }
    void ArmFit() override {}
    void ShutDown() override;
    bool Print(PrintSession& session) override;

    // Draws the whole content (background, picture, shapes, frame, caption) on g; the
    // photograph's shapes through `gate` when one is given (a printed sheet).
    void DrawContent(Graphics& g, PaintGate* gate = nullptr);

    // State the frame and the tests read.
    ViewPort& Port() { return viewPort_; }
    const QString& CaptionText() const { return caption_; }
    bool FirstClickPending() const { return firstClick_; }
    bool HasViewFocus() const { return focus_; }
    bool IsActive() const;
    void EndPanning() { panning_ = false; }

protected:
    explicit PhotoView(ViewKind kind, QWidget* parent = nullptr);

    // What the twins do differently.
    virtual int ZoomsPerNotch() const = 0;
    // The stereo preview of the cursor's world point against the other view's last node.
    virtual void PreviewStereo(int otherNodeNumber, PointD world) = 0;
    // The open node list dialog hears of a node placed in this view.
    virtual void NodePlaced() = 0;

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
    void RedrawSelf();
    void TakeMousePoint(QPointF client);
    // After a click or a zoom: the current tool works out its preview at the cursor again.
    void RefreshToolPreview();
    void OnLeftClick();
    void ClickStereoNode(Manag& m);
    void ClickMonoNode(Manag& m);
    void ClickMeasuringObject(Manag& m);
    void ClickDimensionLike(Manag& m, ToolCode mode);
    void ClickChangeParameters(Manag& m);
    static void ToolClick(Manag& m, ViewPort& vp);
    static void FinishTool(Manag& m);
    bool CanPlaceStereo(Manag& m) const;
    void DrawActiveFrame(Graphics& g) const;
    void DrawCaptionText(Graphics& g) const;

    Manag* manag_ = nullptr;  // not owned; the photo set owns the managers
    bool panning_ = false;
    bool firstClick_ = false;
    bool focus_ = false;
    bool focusFollowsPress_ = false;  // a press came before the focus it brings
    bool holdFit_ = false;
    bool printing_ = false;   // drawing for paper: white background, no focus frame
    int lastNodeNumber_ = 0;
    QString caption_;
    QString liveText_;
    ViewPort viewPort_;
    QImage buffer_;           // the off-screen picture of the client area
    PointD lastMouse_;        // client pixels of the last mouse move: the wheel zooms there
    int wheelRest_ = 0;       // wheel delta gathered towards a whole notch
};

// A new Bmp1View or Bmp2View; null for the plan view.
std::unique_ptr<ShellView> MakePhotoView(ViewKind kind);

// Loads a photograph file into the manager the main frame's left (right) view shows (see
// PhotoView::LoadPhoto); false without a main frame or when the file gives no picture.
bool LoadLeftPhoto(const std::string& path);
bool LoadRightPhoto(const std::string& path);
