// Pen: how lines are stroked: colour, width in world units, dash style, custom caps at
// the start and end. A value type owned by the shape that draws with it.
#pragma once

#include <QColor>
#include <QPen>
#include <optional>
#include <span>
#include <vector>

#include "platform/graphics/Brush.h"
#include "platform/graphics/CustomLineCap.h"
#include "platform/graphics/GraphicsStatus.h"

// Dash styles as the program stores them (0..5). Patterns are in pen widths:
// Dash {3,1}, Dot {1,1}, DashDot {3,1,1,1}, DashDotDot {3,1,1,1,1,1}, Custom {5,1}
// until SetDashPattern gives another.
enum class DashStyle { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Custom = 5 };

// Miter limit as the ratio of the whole miter length to the pen width.
inline constexpr double kPenMiterLimit = 10.0;

class Pen {
public:
    explicit Pen(const QColor& color, double width = 1.0) : color_(color), width_(width) {}
    explicit Pen(const Brush& brush, double width = 1.0) : Pen(brush.GetColor(), width) {}

    QColor GetColor() const { return color_; }
    void SetColor(const QColor& color) { color_ = color; }
    // Width in world units; anything narrower than one device pixel is drawn one pixel wide.
    double GetWidth() const { return width_; }
    void SetWidth(double width) { width_ = width; }

    DashStyle GetDashStyle() const { return dashStyle_; }
    void SetDashStyle(DashStyle style) { dashStyle_ = style; }
    // Takes a stored dash type; one outside 0..5 leaves the style unchanged and gives
    // InvalidParameter.
    Status SetDashStyle(int style);
    // Dash and gap lengths in pen widths (an even count of positive lengths); selects
    // DashStyle::Custom. A bad pattern changes nothing and gives InvalidParameter.
    Status SetDashPattern(std::span<const float> pattern);
    // The pattern of the current style in pen widths; empty for a solid pen.
    std::vector<double> GetDashPattern() const;

    void SetCustomStartCap(const CustomLineCap& cap) { startCap_ = cap; }
    void SetCustomEndCap(const CustomLineCap& cap) { endCap_ = cap; }
    const std::optional<CustomLineCap>& GetCustomStartCap() const { return startCap_; }
    const std::optional<CustomLineCap>& GetCustomEndCap() const { return endCap_; }

    // The Qt pen that strokes this pen's lines in device pixels, for a world transform that
    // scales lengths by `deviceScale`: flat caps, miter joins, dashes in units of the drawn
    // width, at least one pixel wide. `dashed` false gives the solid pen used for caps.
    QPen DevicePen(double deviceScale, bool dashed = true) const;
    // The Qt pen that draws the same lines in world units, for a painter whose transform
    // keeps angles and scales lengths by `deviceScale`: the width in world units when the
    // drawn line is wider than a device pixel, else a cosmetic pen one pixel wide; caps,
    // joins and dashes as DevicePen's. Custom caps are not its business.
    QPen DirectPen(double deviceScale) const;
    // Strokes alike: colour, width and dash pattern (custom caps not compared).
    bool SameStroke(const Pen& other) const;

private:
    // A Qt pen of this pen's colour, flat caps and miter joins, with the dashes when asked.
    QPen QtPen(bool dashed) const;

    QColor color_;
    double width_;
    DashStyle dashStyle_ = DashStyle::Solid;
    std::vector<double> customPattern_;  // empty: the default {5, 1}
    std::optional<CustomLineCap> startCap_;
    std::optional<CustomLineCap> endCap_;
};
