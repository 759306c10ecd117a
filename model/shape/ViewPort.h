// ViewPort: the 2-D transform of one view (drawing coordinates, which are world
// coordinates with y negated, to client pixels) with the mouse position, pan and zoom.
// Each view owns one and passes it to every drawing and mouse operation.
#pragma once

#include "geometry/PointD.h"
#include "platform/graphics/Matrix.h"

#include <QRectF>
#include <optional>
#include <vector>

class Graphics;

class ViewPort {
public:
    static constexpr double kZoomStep = 1.21381376;
    static constexpr double kPrintZoomStep = 1.0081;

    ViewPort() = default;
    virtual ~ViewPort() = default;

    // Creates the view matrix as the identity. Until then the operations below that
    // change the matrix do nothing and ScreenToWorld only negates y.
    void CreateMatrix();
    bool HasMatrix() const { return matrix_.has_value(); }
    // The view matrix; identity before CreateMatrix.
    Matrix GetMatrix() const { return matrix_.value_or(Matrix()); }
    void SetMatrix(const Matrix& m) { matrix_ = m; }

    // Replaces the world transform of g with the view matrix (the identity before
    // CreateMatrix). Every paint of a view calls it before drawing shapes.
    virtual void ApplyTransform(Graphics& g) const;

    // Client pixels to world (y up), in place.
    void ScreenToWorld(PointD& p) const;
    // Appends the move from the last pan point to p (client pixels); p becomes the last
    // pan point.
    void Pan(PointD p);
    // Appends a translation by (dx, dy) client pixels.
    void Translate(double dx, double dy);
    // Appends one zoom step about the client point centre: in for delta > 0, out for
    // delta <= 0. Only the sign of delta counts.
    void ZoomAt(short delta, PointD centre);
    // Centres rect (world) in the client area right of excludedWidth and zooms by whole
    // steps to the largest scale that still shows its top-right corner. Both zoom loops
    // are bounded; a view without size or a non-finite rect is left unchanged.
    void FitRect(RectD rect, int excludedWidth);

    PointD mouseWorld;   // the cursor in world coordinates (y up)
    PointD mouseDraw;    // the same point with y negated
    PointD mouseClient;  // the cursor in client pixels
    double clientWidth = 0.0;
    double clientHeight = 0.0;
    PointD lastPan;      // client point of the previous pan step
    double zoomStep = kZoomStep;
    PointD zoomCentre;   // client point of the last zoom
    // While a paint redraws only parts of the view: those parts, in client pixels (none:
    // the whole view). Shapes that skip drawing outside the view skip drawing outside them.
    std::vector<QRectF> paintParts;

private:
    PointD ClientOf(PointD drawing) const;

    std::optional<Matrix> matrix_;
};
