// Graphics: draws on a QImage, a widget or a printer through QPainter with the drawing
// layer's meaning: a world transform (Matrix, with append/prepend order), pens and brushes,
// paths, images on three points and text. Owned by whoever paints; it never throws: a
// failing call returns its Status and is remembered for GetLastStatus.
#pragma once

#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/graphics/Brush.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/GraphicsPath.h"
#include "platform/graphics/GraphicsStatus.h"
#include "platform/graphics/Matrix.h"
#include "platform/graphics/Pen.h"

class Graphics {
public:
    // Paints on `device` (a QImage, a widget in its paint event, a printer) until destroyed.
    explicit Graphics(QPaintDevice& device);
    // Paints through an active painter that the caller keeps; its state is restored on
    // destruction.
    explicit Graphics(QPainter& painter);
    // No surface: transforms, measuring and hit tests work, drawing gives WrongState.
    Graphics();
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    bool HasSurface() const { return painter_ != nullptr; }
    // Plain strokes (a pen without custom caps, under a transform that keeps angles:
    // uniform scale, turns, mirroring) go straight to the painter under the device
    // transform, which it keeps from one stroke to the next; every other stroke is built in
    // device pixels first (DeviceStroke). Both draw the same image within aliasing. Off,
    // every stroke is built in device pixels; on by default.
    void SetDirectStrokes(bool on) { directStrokes_ = on; }
    // The last failure since the previous call (Ok when none); reading it clears it.
    Status GetLastStatus();

    // World transform: world units to device pixels. Prepend applies the new transform
    // before the current one (to the world coordinates), Append after it.
    Matrix GetTransform() const { return world_; }
    Status SetTransform(const Matrix& matrix);
    Status ResetTransform();
    Status MultiplyTransform(const Matrix& matrix, MatrixOrder order = MatrixOrder::Prepend);
    Status TranslateTransform(double dx, double dy, MatrixOrder order = MatrixOrder::Prepend);
    Status ScaleTransform(double sx, double sy, MatrixOrder order = MatrixOrder::Prepend);
    // Degrees, clockwise on a y-down screen.
    Status RotateTransform(double degrees, MatrixOrder order = MatrixOrder::Prepend);
    // Page scale: page units to device pixels, applied after the world transform and kept
    // by ResetTransform (a printer draws in hundredths of an inch at any resolution).
    void SetPageScale(double scale) { pageScale_ = scale; }
    // Device reach: while set, a drawing call any of whose device coordinates (its points,
    // control points, picture corners or text box under the transform and page scale) is
    // not a number or lies farther than `reach` device pixels from the device origin draws
    // nothing and returns ValueOverflow. A PDF printer writes device coordinates as fixed-
    // point numbers that come out garbled beyond about four thousand million. Off (no
    // reach) by default.
    void SetDeviceReach(std::optional<double> reach) { reach_ = reach; }
    // The drawing calls left undrawn for lying beyond the reach so far.
    int BeyondReach() const { return beyondReach_; }

    // While a batch is open on a raster surface, the lines DrawLine strokes straight with
    // one solid pen wider than a pixel are gathered and handed to the painter in one call when
    // the pen or the transform changes, another drawing call comes or the batch closes:
    // the image is the one the separate strokes give, in the same order, and a plan of
    // many lines costs one painter call per run of lines alike. Batches may nest.
    class LineBatch {
    public:
        explicit LineBatch(Graphics* g) : g_(g) {
            if (g_) ++g_->batchDepth_;
        }
        ~LineBatch() {
            if (g_ && --g_->batchDepth_ == 0) g_->FlushLines();
        }
        LineBatch(const LineBatch&) = delete;
        LineBatch& operator=(const LineBatch&) = delete;

    private:
        Graphics* g_;
    };

    // Fills the whole surface, whatever the transform.
    Status Clear(const QColor& color);

    // Strokes. Open figures (lines, polylines, arcs, open curves) get the pen's custom caps.
    Status DrawLine(const Pen& pen, QPointF from, QPointF to);
    Status DrawLines(const Pen& pen, std::span<const QPointF> points);    // at least 2
    Status DrawPolygon(const Pen& pen, std::span<const QPointF> points);  // at least 2
    Status DrawRectangle(const Pen& pen, const QRectF& rect);
    Status DrawEllipse(const Pen& pen, const QRectF& rect);
    // Angles in degrees, clockwise on a y-down screen; see GraphicsPath::AddArc.
    Status DrawArc(const Pen& pen, const QRectF& rect, double startDegrees, double sweepDegrees);
    // Cardinal splines through every point (open: at least 2 points, closed: 3).
    Status DrawCurve(const Pen& pen, std::span<const QPointF> points, double tension = 0.5);
    Status DrawClosedCurve(const Pen& pen, std::span<const QPointF> points, double tension = 0.5);
    Status DrawPath(const Pen& pen, const GraphicsPath& path);

    // Fills (no antialiasing, like the strokes).
    Status FillPolygon(const Brush& brush, std::span<const QPointF> points, FillMode mode = FillMode::Alternate);
    Status FillRectangle(const Brush& brush, const QRectF& rect);
    Status FillEllipse(const Brush& brush, const QRectF& rect);
    Status FillClosedCurve(const Brush& brush, std::span<const QPointF> points, double tension = 0.5);
    Status FillPath(const Brush& brush, const GraphicsPath& path);

    // Draws `image` (or its `source` rectangle, in image pixels) onto the parallelogram
    // given by its upper-left, upper-right and lower-left corners in world units, smoothed.
    // The centre of the first source pixel lands on the upper-left point, so the picture
    // reaches half a source pixel beyond the three points up and to the left.
    Status DrawImage(const QImage& image, const std::array<QPointF, 3>& destination);
    Status DrawImage(const QImage& image, const std::array<QPointF, 3>& destination, const QRectF& source);

    // Text whose first line box has its top-left corner at `origin` (the text itself starts
    // one padding, 1/6 em, to the right). The transform applies, so text can be rotated.
    Status DrawString(const QString& text, const Font& font, const Brush& brush, QPointF origin);
    // Text placed in `layout` by `format` (see Font::Measure); it is neither wrapped nor clipped.
    Status DrawString(const QString& text, const Font& font, const Brush& brush, const QRectF& layout,
                      const StringFormat& format);
    // The box DrawString fills at `origin`: widest line plus padding on both sides by the
    // line count times the line spacing, in world units.
    QRectF MeasureString(const QString& text, const Font& font, QPointF origin = {}) const;

private:
    // The world transform followed by the page scale, with what strokes need of it; kept
    // until the transform or the page scale changes.
    struct Device {
        Matrix world;
        double pageScale = 1.0;
        QTransform transform;
        double lengthScale = 1.0;
        bool keepsAngles = true;
    };
    const Device& DeviceState() const;
    QTransform DeviceTransform() const { return DeviceState().transform; }
    // Gives the painter `transform` unless it holds it already.
    void UsePainterTransform(const QTransform& transform);
    // Readies the painter for a direct stroke with `pen` (transform, Qt pen, no brush);
    // false when the stroke must be built in device pixels.
    bool PrepareDirect(const Pen& pen);
    Status Record(Status status);
    // Whether the line joins the gathered run: the run's pen and transform are those of
    // this stroke.
    bool JoinsRun(const Pen& pen);
    // Whether the painter strokes each line of one call apart, as separate calls would: a
    // raster surface and a solid pen wider than a pixel.
    bool GathersLines() const;
    // Hands the gathered lines to the painter; every other drawing call comes after it.
    void FlushLines();
    // The shared steps of the figure calls: nothing is drawn when a point (or corner) of
    // `extent` lies beyond the reach; `add` puts the figure on a path with `args`, and a
    // figure it refuses gives InvalidParameter; the path is then stroked with a Pen or
    // filled with a Brush.
    template <typename Tool, typename Extent, typename Add, typename... Args>
    Status PaintFigure(const Tool& tool, FillMode mode, const Extent& extent, Add add, const Args&... args);
    void PrepareHints();
    // False, counted, when a reach is set and one of the world points (or a corner of the
    // world rectangle) maps outside it or is not a number.
    bool WithinReach(std::span<const QPointF> world);
    bool WithinReach(const QRectF& world);

    std::unique_ptr<QPainter> owned_;
    QPainter* painter_ = nullptr;
    bool borrowed_ = false;
    Matrix world_;
    double pageScale_ = 1.0;
    Status lastStatus_ = Status::Ok;
    bool directStrokes_ = true;
    std::optional<double> reach_;
    int beyondReach_ = 0;
    mutable std::optional<Device> device_;
    std::optional<QTransform> painterTransform_;  // what the painter was last given
    // The Qt pen of the last direct stroke, with the pen and scale it was made for.
    std::optional<Pen> directPenOf_;
    double directPenScale_ = 0.0;
    QPen directPen_;
    int batchDepth_ = 0;
    std::vector<QLineF> runLines_;  // gathered, not yet drawn; all of the direct pen
};
