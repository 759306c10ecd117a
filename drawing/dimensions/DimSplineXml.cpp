/*
 * Rebuilds a curve length dimension from its stored element. Both ends are checked before the
 * shape is made; the other values are optional and leave the constructor's defaults when they
 * can't be read.
 */
#include "drawing/dimensions/DimSplineXml.h"

#include <cmath>
#include <optional>

#include "drawing/dimensions/DimSpline.h"
#include "drawing/shared/PlanObjectXml.h"

namespace {

std::optional<DimPoint> PlainPointOf(const XmlDoc& doc, const XmlDoc::LineRange& e, const char* key) {
    const std::vector<XmlDoc::LineRange> found = doc.FindChildren(e, key);
    if (found.empty()) return std::nullopt;
    const DimPoint p = ReadDimPoint(doc, found.front());
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
    // Only x and y are carried over from the stored point.
    return DimPoint::DimPointXY(p.x, p.y);
}

}  // namespace

std::unique_ptr<DimSpline> ReadDimSpline(const XmlDoc& doc, const XmlDoc::LineRange& e) {
    const auto first = PlainPointOf(doc, e, "vecBeg");
    if (!first) return nullptr;
    const auto second = PlainPointOf(doc, e, "vecEnd");
    if (!second) return nullptr;
    auto dim = std::make_unique<DimSpline>();
    if (const auto n = IntNumberOf(doc, e, "orientNumber")) dim->orientNumber = *n;
    const auto r = IntNumberOf(doc, e, "rc"), g = IntNumberOf(doc, e, "gc"), b = IntNumberOf(doc, e, "bc");
    // The colour is taken only as a whole; with one part missing, the settings' colour from the
    // constructor stays.
    if (r && g && b) dim->SetColor(*r, *g, *b);
    dim->points = {*first, *second};
    if (const auto n = IntNumberOf(doc, e, "splNum")) dim->SetSplineNumber(*n);
    if (const auto len = FiniteNumberOf(doc, e, "length")) dim->SetStoredLength(*len);
    // Has to follow SetStoredLength, because it measures the label that call writes.
    dim->LayOut(PointD(second->x, second->y));
    dim->planFlag = true;
    return dim;
}
