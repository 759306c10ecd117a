// ShellView: what the main frame asks of each of its three views (fit, caption, redraw,
// activation flags, shut-down, printing). The frame's splitters own the view widgets.
#pragma once

#include <QWidget>

class Manag;
class PrintSession;

enum class ViewKind { Bmp1View, Bmp2View, PlanView };

class ShellView : public QWidget {
    Q_OBJECT
public:
    explicit ShellView(ViewKind kind, QWidget* parent = nullptr);

    ViewKind Kind() const { return kind_; }

    virtual void Fit() = 0;               // FitPhoto or FitPlan
    virtual void ClearCaption() = 0;      // the photograph's caption
    virtual void Redraw() = 0;            // RedrawView
    virtual void ClearActivationFlag() = 0; // first-click flag, or the plan's focus flag
    virtual void ClearHoldFit() = 0;
    virtual void ArmFit() = 0;            // the plan fits on its next paint
    virtual void ShutDown() = 0;          // clears its manager before the frame closes
    // Prints the view on the next sheet of the session; false when nothing was printed.
    virtual bool Print(PrintSession& session) = 0;
    // A photograph view is told which manager it shows now (the photo set decides; the
    // frame's ViewManag answers the same manager). The plan view ignores it.
    virtual void SetManag(Manag*) {}
    // The middle button was released in one of the views: every view stops panning.
    virtual void EndPan() {}

    // The layout commands shrink a view to a few pixels: no minimum size.
    QSize minimumSizeHint() const override { return {0, 0}; }

private:
    ViewKind kind_;
};

// A view that only shows its name and counts what it was asked, until the photograph
// and plan views are built.
class PlaceholderView final : public ShellView {
    Q_OBJECT
public:
    explicit PlaceholderView(ViewKind kind, QWidget* parent = nullptr);

    void Fit() override { ++fits; }
    void ClearCaption() override { ++captionClears; }
    void Redraw() override { ++redraws; update(); }
    void ClearActivationFlag() override { activationFlag = false; }
    void ClearHoldFit() override {}
    void ArmFit() override { fitArmed = true; }
    void ShutDown() override { shutDown = true; }
    bool Print(PrintSession&) override {
        ++prints;
        return false;
    }

    int fits = 0;
    int captionClears = 0;
    int redraws = 0;
    int prints = 0;
    bool activationFlag = true;
    bool fitArmed = false;
    bool shutDown = false;

protected:
    void paintEvent(QPaintEvent* event) override;
};

const char* ViewName(ViewKind kind);
