#include "platform/graphics/Pen.h"

#include <algorithm>

Status Pen::SetDashStyle(int style) {
    if (style < 0 || style > static_cast<int>(DashStyle::Custom)) return Status::InvalidParameter;
    dashStyle_ = static_cast<DashStyle>(style);
    return Status::Ok;
}

Status Pen::SetDashPattern(std::span<const float> pattern) {
    const bool positive = std::all_of(pattern.begin(), pattern.end(), [](float v) { return v > 0.0f; });
    if (pattern.empty() || pattern.size() % 2 != 0 || !positive) return Status::InvalidParameter;
    customPattern_.assign(pattern.begin(), pattern.end());
    dashStyle_ = DashStyle::Custom;
    return Status::Ok;
}

std::vector<double> Pen::GetDashPattern() const {
    switch (dashStyle_) {
    case DashStyle::Solid: return {};
    case DashStyle::Dash: return {3, 1};
    case DashStyle::Dot: return {1, 1};
    case DashStyle::DashDot: return {3, 1, 1, 1};
    case DashStyle::DashDotDot: return {3, 1, 1, 1, 1, 1};
    case DashStyle::Custom: return customPattern_.empty() ? std::vector<double>{5, 1} : customPattern_;
    }
    return {};
}

bool Pen::SameStroke(const Pen& other) const {
    if (color_ != other.color_ || width_ != other.width_ || dashStyle_ != other.dashStyle_) return false;
    return dashStyle_ != DashStyle::Custom || GetDashPattern() == other.GetDashPattern();
}

QPen Pen::QtPen(bool dashed) const {
    QPen pen(color_);
    // Qt's defaults (square caps, bevel joins, limit 2) differ, so all three are set. Qt
    // measures the limit from the join point, half of the whole miter length.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(kPenMiterLimit / 2);
    const std::vector<double> pattern = dashed ? GetDashPattern() : std::vector<double>{};
    if (!pattern.empty()) pen.setDashPattern(QList<qreal>(pattern.begin(), pattern.end()));
    return pen;
}

QPen Pen::DevicePen(double deviceScale, bool dashed) const {
    QPen pen = QtPen(dashed);
    pen.setWidthF(std::max(width_ * deviceScale, 1.0));
    return pen;
}

QPen Pen::DirectPen(double deviceScale) const {
    QPen pen = QtPen(true);
    // Qt scales a pen's width, and with it the dashes, by the transform; a cosmetic pen
    // keeps its width (and dashes) in device pixels.
    if (width_ * deviceScale > 1.0) {
        pen.setWidthF(width_);
    } else {
        pen.setCosmetic(true);
        pen.setWidthF(1.0);
    }
    return pen;
}
