/*
 * Draws paths, lines, images and text with a QPainter, taking world coordinates through world_ and
 * then the page scale to device pixels. Polygons, ellipses, curves and the like are built as a
 * path in PaintFigure and end in DrawPath or FillPath, while DrawLine has a shorter route that can
 * gather lines into a run. A stroke goes to the painter in world units where the transform allows
 * it, otherwise as a DeviceStroke in pixels. A waiting run relies on the painter's present pen and
 * transform, so FlushLines must come before either changes or anything else is painted.
 */
#include "platform/graphics/Graphics.h"

#include "platform/graphics/DeviceStroke.h"

#include <QPaintEngine>

#include <algorithm>
#include <cmath>
#include <functional>
#include <type_traits>

// If painting cannot begin on the device, painter_ stays null: drawing calls then return
// WrongState, while transforms and text measuring still work.
Graphics::Graphics(QPaintDevice& device) : owned_(std::make_unique<QPainter>()) {
    if (owned_->begin(&device)) {
        painter_ = owned_.get();
        PrepareHints();
    } else {
        lastStatus_ = Status::GenericError;
    }
}

// The caller's painter must be active already and has to outlive this object, because the
// destructor restores the state saved here.
Graphics::Graphics(QPainter& painter) : borrowed_(painter.isActive()) {
    if (!borrowed_) {
        lastStatus_ = Status::GenericError;
        return;
    }
    painter_ = &painter;
    painter_->save();
    PrepareHints();
}

Graphics::Graphics() = default;

Graphics::~Graphics() {
    // Gathered lines go out first, while the pen and transform they were gathered for are still
    // set on the painter.
    FlushLines();
    if (borrowed_) painter_->restore();
    if (owned_ && owned_->isActive()) owned_->end();
}

void Graphics::PrepareHints() {
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter_->setRenderHint(QPainter::TextAntialiasing, true);
}

Status Graphics::Record(Status status) {
    // A success does not wipe an earlier failure, so a caller can make many drawing calls and ask
    // once at the end through GetLastStatus, which also clears it.
    if (status != Status::Ok) lastStatus_ = status;
    return status;
}

Status Graphics::GetLastStatus() {
    const Status last = lastStatus_;
    lastStatus_ = Status::Ok;
    return last;
}

namespace {

// Uniform scale, turns and mirroring only: a stroke drawn in world units and then mapped
// is the stroke of the mapped path.
bool KeepsAngles(const QTransform& t) {
    if (!t.isAffine()) return false;
    // The two matrix rows are the images of the unit axes; they must be equally long and at right
    // angles. A scale of 2 by 2 gives 4 and 4 and passes, 2 by 3 gives 4 and 9 and fails. The
    // tolerance is relative, so the zoom level does not affect the verdict.
    const double a = t.m11(), b = t.m12(), c = t.m21(), d = t.m22();
    const double across = a * a + b * b, down = c * c + d * d;
    const double tolerance = 1e-9 * std::max(across, down);
    return std::isfinite(across + down) && across > 0.0 && std::abs(across - down) <= tolerance &&
           std::abs(a * c + b * d) <= tolerance;
}

bool HasCurves(const GraphicsPath& path) {
    for (const GraphicsPath::Figure& figure : path.Figures())
        for (int i = 0; i < figure.path.elementCount(); ++i)
            if (figure.path.elementAt(i).isCurveTo()) return true;
    return false;
}

}  // namespace

const Graphics::Device& Graphics::DeviceState() const {
    // The cached state remembers the world matrix and page scale it was made from, so the
    // transform setters need not invalidate it. The world matrix applies first, then the page
    // scale.
    if (!device_ || !(device_->world == world_) || device_->pageScale != pageScale_) {
        const QTransform t = world_.ToQTransform() * QTransform::fromScale(pageScale_, pageScale_);
        device_ = Device{world_, pageScale_, t, LengthScale(t), KeepsAngles(t)};
    }
    return *device_;
}

void Graphics::UsePainterTransform(const QTransform& transform) {
    // Skipping an equal transform is right only while painterTransform_ matches the painter, so
    // lasting transform changes have to go through here.
    if (painterTransform_ && *painterTransform_ == transform) return;
    painter_->setWorldTransform(transform);
    painterTransform_ = transform;
}

// A refused figure counts once in beyondReach_, at its first point out of range. With no reach
// set, everything passes uncounted.
bool Graphics::WithinReach(std::span<const QPointF> world) {
    if (!reach_) return true;
    const QTransform& t = DeviceTransform();
    const double reach = *reach_;
    for (const QPointF& p : world) {
        const QPointF d = t.map(p);
        // Written so that a coordinate that is not a number fails as well.
        if (!(std::abs(d.x()) <= reach && std::abs(d.y()) <= reach)) {
            ++beyondReach_;
            return false;
        }
    }
    return true;
}

bool Graphics::WithinReach(const QRectF& world) {
    if (!reach_) return true;
    const std::array<QPointF, 4> corners{world.topLeft(), world.topRight(), world.bottomLeft(), world.bottomRight()};
    return WithinReach(corners);
}

// Sets the painter up to stroke in world units, or returns false without touching it. Callers
// flush the run beforehand, since this replaces the pen and transform. The converted pen is kept
// until the stroke or the length scale changes.
bool Graphics::PrepareDirect(const Pen& pen) {
    if (!directStrokes_ || pen.GetCustomStartCap() || pen.GetCustomEndCap()) return false;
    const Device& device = DeviceState();
    if (!device.keepsAngles) return false;
    UsePainterTransform(device.transform);
    if (!directPenOf_ || directPenScale_ != device.lengthScale || !directPenOf_->SameStroke(pen)) {
        directPen_ = pen.DirectPen(device.lengthScale);
        directPenOf_ = pen;
        directPenScale_ = device.lengthScale;
    }
    painter_->setPen(directPen_);
    painter_->setBrush(Qt::NoBrush);
    return true;
}

Status Graphics::SetTransform(const Matrix& matrix) {
    // Only world_ changes, not the painter, so a gathered run stays correct; JoinsRun notices the
    // new transform when the next line arrives.
    world_ = matrix;
    return Status::Ok;
}

Status Graphics::ResetTransform() {
    world_.Reset();
    return Status::Ok;
}

Status Graphics::MultiplyTransform(const Matrix& matrix, MatrixOrder order) {
    world_.Multiply(matrix, order);
    return Status::Ok;
}

Status Graphics::TranslateTransform(double dx, double dy, MatrixOrder order) {
    world_.Translate(dx, dy, order);
    return Status::Ok;
}

Status Graphics::ScaleTransform(double sx, double sy, MatrixOrder order) {
    world_.Scale(sx, sy, order);
    return Status::Ok;
}

Status Graphics::RotateTransform(double degrees, MatrixOrder order) {
    world_.Rotate(degrees, order);
    return Status::Ok;
}

Status Graphics::Clear(const QColor& color) {
    if (!painter_) return Record(Status::WrongState);
    FlushLines();
    // Save and restore bracket the reset, so painterTransform_ still describes the painter
    // afterwards. Source mode replaces the pixels instead of blending, which lets a translucent
    // colour overwrite what was there.
    painter_->save();
    painter_->resetTransform();
    painter_->setCompositionMode(QPainter::CompositionMode_Source);
    const QPaintDevice* device = painter_->device();
    painter_->fillRect(QRect(0, 0, device->width(), device->height()), color);
    painter_->restore();
    return Status::Ok;
}

Status Graphics::DrawPath(const Pen& pen, const GraphicsPath& path) {
    if (!painter_) return Record(Status::WrongState);
    // Lines gathered earlier have to be painted before this path, or they would end up on top of
    // it.
    FlushLines();
    if (reach_ && !WithinReach(path.ToQPainterPath().controlPointRect())) return Record(Status::ValueOverflow);
    // Dashes are laid along the flattened curve, and Qt flattens a curve stroked in world
    // units otherwise than one stroked in device pixels, so the dashes of a pen wider than a
    // pixel would creep along it; such curves keep the device-pixel stroke. (A pixel-wide
    // pen is stroked in device pixels either way.)
    const bool creepingDashes = pen.GetDashStyle() != DashStyle::Solid &&
                                pen.GetWidth() * DeviceState().lengthScale > 1.0 && HasCurves(path);
    if (!creepingDashes && PrepareDirect(pen)) {
        const std::vector<GraphicsPath::Figure>& figures = path.Figures();
        if (figures.size() == 1)
            painter_->drawPath(figures.front().path);
        else if (!figures.empty())
            painter_->drawPath(path.ToQPainterPath());
        return Status::Ok;
    }
    const DeviceStroke stroke(path, pen, DeviceTransform());
    // The stroke is already in device pixels, so the painter must be at identity or the transform
    // would apply twice.
    UsePainterTransform(QTransform());
    painter_->strokePath(stroke.body, stroke.pen);
    if (!stroke.caps.empty()) {
        painter_->setPen(stroke.capPen);
        painter_->setBrush(Qt::NoBrush);
        for (const QPolygonF& cap : stroke.caps) painter_->drawPolyline(cap);
    }
    return Status::Ok;
}

Status Graphics::FillPath(const Brush& brush, const GraphicsPath& path) {
    if (!painter_) return Record(Status::WrongState);
    FlushLines();
    if (reach_ && !WithinReach(path.ToQPainterPath().controlPointRect())) return Record(Status::ValueOverflow);
    UsePainterTransform(QTransform());
    painter_->fillPath(DeviceTransform().map(path.ToQPainterPath()), brush.GetColor());
    return Status::Ok;
}

Status Graphics::DrawLine(const Pen& pen, QPointF from, QPointF to) {
    if (painter_ && !WithinReach(std::array<QPointF, 2>{from, to})) return Record(Status::ValueOverflow);
    // A run is handed on in pieces that stay in the cache: no more painter calls to speak
    // of, and no buffer of every line in view to grow.
    constexpr std::size_t kRunPiece = 1024;
    auto gather = [&] {
        runLines_.emplace_back(from, to);
        if (runLines_.size() >= kRunPiece) FlushLines();
        return Status::Ok;
    };
    // In a batch, the first line finds no run, prepares the pen below and starts one; later lines
    // with the same stroke and transform join here without touching the painter. After 1024 lines
    // the run is flushed and the next line starts afresh.
    if (painter_ && JoinsRun(pen)) return gather();
    FlushLines();
    if (painter_ && PrepareDirect(pen)) {
        // A run begins only inside a batch; elsewhere the line is painted at once.
        if (batchDepth_ > 0 && GathersLines()) return gather();
        painter_->drawLine(QLineF(from, to));
        return Status::Ok;
    }
    GraphicsPath path;
    path.AddLine(from, to);
    return DrawPath(pen, path);
}

bool Graphics::JoinsRun(const Pen& pen) {
    if (runLines_.empty() || !directStrokes_ || pen.GetCustomStartCap() || pen.GetCustomEndCap()) return false;
    const Device& device = DeviceState();
    // A run that is not empty means PrepareDirect has succeeded, so directPenOf_ holds a pen. An
    // equal transform implies an equal length scale, which therefore needs no check.
    return painterTransform_ && *painterTransform_ == device.transform && directPenOf_->SameStroke(pen);
}

bool Graphics::GathersLines() const {
    // Qt strokes the lines of one call apart only for a solid pen wider than a pixel: a
    // dashed pen carries its dashes on from one line to the next, and a pixel-wide one
    // steps its pixels on from the end of the line before.
    return painter_->paintEngine() && painter_->paintEngine()->type() == QPaintEngine::Raster &&
           directPen_.style() == Qt::SolidLine && !directPen_.isCosmetic();
}

void Graphics::FlushLines() {
    // Returning on an empty run also keeps a null painter_ from being used, as in the destructor.
    if (runLines_.empty()) return;
    painter_->drawLines(runLines_.data(), static_cast<int>(runLines_.size()));
    runLines_.clear();
}

template <typename Tool, typename Extent, typename Add, typename... Args>
Status Graphics::PaintFigure(const Tool& tool, FillMode mode, const Extent& extent, Add add, const Args&... args) {
    // The extent is tested before the path is built. For an arc it is the whole rectangle, so an
    // arc may be refused although its swept part is within reach. Curves are checked here by their
    // given points and again in DrawPath by their control points.
    if (painter_ && !WithinReach(extent)) return Record(Status::ValueOverflow);
    GraphicsPath path(mode);
    if constexpr (std::is_void_v<std::invoke_result_t<Add, GraphicsPath&, const Args&...>>)
        std::invoke(add, path, args...);
    else if (std::invoke(add, path, args...) != Status::Ok)
        return Record(Status::InvalidParameter);
    // The tool's type picks the ending: a Pen strokes the path, a Brush fills it.
    if constexpr (std::is_same_v<Tool, Pen>)
        return DrawPath(tool, path);
    else
        return FillPath(tool, path);
}

Status Graphics::DrawLines(const Pen& pen, std::span<const QPointF> points) {
    return PaintFigure(pen, FillMode::Alternate, points, &GraphicsPath::AddLines, points);
}

Status Graphics::DrawPolygon(const Pen& pen, std::span<const QPointF> points) {
    return PaintFigure(pen, FillMode::Alternate, points, &GraphicsPath::AddPolygon, points);
}

Status Graphics::DrawRectangle(const Pen& pen, const QRectF& rect) {
    return PaintFigure(pen, FillMode::Alternate, rect, &GraphicsPath::AddRectangle, rect);
}

Status Graphics::DrawEllipse(const Pen& pen, const QRectF& rect) {
    return PaintFigure(pen, FillMode::Alternate, rect, &GraphicsPath::AddEllipse, rect);
}

Status Graphics::DrawArc(const Pen& pen, const QRectF& rect, double startDegrees, double sweepDegrees) {
    return PaintFigure(pen, FillMode::Alternate, rect, &GraphicsPath::AddArc, rect, startDegrees, sweepDegrees);
}

Status Graphics::DrawCurve(const Pen& pen, std::span<const QPointF> points, double tension) {
    return PaintFigure(pen, FillMode::Alternate, points, &GraphicsPath::AddCurve, points, tension);
}

Status Graphics::DrawClosedCurve(const Pen& pen, std::span<const QPointF> points, double tension) {
    return PaintFigure(pen, FillMode::Alternate, points, &GraphicsPath::AddClosedCurve, points, tension);
}

Status Graphics::FillPolygon(const Brush& brush, std::span<const QPointF> points, FillMode mode) {
    return PaintFigure(brush, mode, points, &GraphicsPath::AddPolygon, points);
}

Status Graphics::FillRectangle(const Brush& brush, const QRectF& rect) {
    return PaintFigure(brush, FillMode::Alternate, rect, &GraphicsPath::AddRectangle, rect);
}

Status Graphics::FillEllipse(const Brush& brush, const QRectF& rect) {
    return PaintFigure(brush, FillMode::Alternate, rect, &GraphicsPath::AddEllipse, rect);
}

Status Graphics::FillClosedCurve(const Brush& brush, std::span<const QPointF> points, double tension) {
    return PaintFigure(brush, FillMode::Alternate, points, &GraphicsPath::AddClosedCurve, points, tension);
}

Status Graphics::DrawImage(const QImage& image, const std::array<QPointF, 3>& destination) {
    return DrawImage(image, destination, QRectF(0, 0, image.width(), image.height()));
}

Status Graphics::DrawImage(const QImage& image, const std::array<QPointF, 3>& destination, const QRectF& source) {
    if (!painter_) return Record(Status::WrongState);
    if (image.isNull() || source.width() <= 0 || source.height() <= 0) return Record(Status::InvalidParameter);
    // The three points receive the source's top-left, top-right and bottom-left corners; the
    // fourth completes the parallelogram.
    const std::array<QPointF, 4> corners{destination[0], destination[1], destination[2],
                                         destination[1] + destination[2] - destination[0]};
    if (!WithinReach(corners)) return Record(Status::ValueOverflow);
    FlushLines();
    // Source coordinates with pixel centres on whole numbers, mapped onto the three points.
    const QPointF across = (destination[1] - destination[0]) / source.width();
    const QPointF down = (destination[2] - destination[0]) / source.height();
    // Steps back so that the source's own corner lands on the first point: with source.left() 10
    // and 2 units per pixel, the origin lies 20 units before it.
    const QPointF origin = destination[0] - source.left() * across - source.top() * down;
    const QTransform place(across.x(), across.y(), down.x(), down.y(), origin.x(), origin.y());
    // QPainter puts pixel i between i and i + 1; its centre is to sit on i.
    const QTransform centres = QTransform::fromTranslate(-0.5, -0.5);
    UsePainterTransform(centres * place * DeviceTransform());
    painter_->drawImage(source, image, source);
    return Status::Ok;
}

Status Graphics::DrawString(const QString& text, const Font& font, const Brush& brush, QPointF origin) {
    return DrawString(text, font, brush, QRectF(origin, QSizeF(0, 0)), StringFormat{});
}

Status Graphics::DrawString(const QString& text, const Font& font, const Brush& brush, const QRectF& layout,
                            const StringFormat& format) {
    if (!painter_) return Record(Status::WrongState);
    // The negated test also turns away a size that is not a number.
    if (!(font.GetSize() > 0)) return Record(Status::InvalidParameter);
    if (reach_ && !WithinReach(font.Measure(text, layout, format))) return Record(Status::ValueOverflow);
    FlushLines();
    painter_->setFont(font.ReferenceFont());
    painter_->setPen(QPen(brush.GetColor()));
    const double k = font.ReferenceScale();
    for (const Font::LaidLine& line : font.Layout(text, layout, format)) {
        // Scaling comes before the move, so the baseline stays in world units; at size 18 the
        // glyphs shrink by 18/256 while their position does not.
        const QTransform at = QTransform::fromScale(k, k) * QTransform::fromTranslate(line.baseline.x(), line.baseline.y());
        UsePainterTransform(at * DeviceTransform());
        painter_->drawText(QPointF(0, 0), line.text);
    }
    return Status::Ok;
}

QRectF Graphics::MeasureString(const QString& text, const Font& font, QPointF origin) const {
    // The box is in world units; neither world_ nor the page scale is applied.
    return font.Measure(text, QRectF(origin, QSizeF(0, 0)));
}
