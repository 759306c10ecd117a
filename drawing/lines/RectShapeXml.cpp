/*
 * Rebuilds a filled rectangle from its stored XML element. The four corners are read first, then a
 * corner tied to a node takes that node's present position, and if the first side moved, the far
 * side is laid out again from it. Only then is the shape made, coloured and completed. A corner
 * without a finite x or y ends the reading with null.
 */
#include "drawing/lines/RectShapeXml.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "drawing/shared/PlanObjectXml.h"
#include "drawing/lines/RectShape.h"
#include "model/shape/NodePoint.h"
#include "model/shape/Shape.h"

namespace {

// A missing corner stands at the origin; one that holds no finite position gives none, and
// the rectangle is not read.
std::optional<DimPoint> CornerOf(const XmlDoc& doc, const XmlDoc::LineRange& e, const char* key) {
    const std::vector<XmlDoc::LineRange> found = doc.FindChildren(e, key);
    if (found.empty()) return DimPoint::DimPointXY(0, 0);
    DimPoint p = ReadDimPoint(doc, found.front());
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
    if (!std::isfinite(p.z)) p.z = 0.0;
    return p;
}

// The unit normal to the left of a to b; none for a = b.
std::optional<PointD> Normal(PointD a, PointD b) {
    const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    // Written as a negation so that a NaN length fails as well as a zero one.
    if (!(len > 0.0) || !std::isfinite(len)) return std::nullopt;
    return PointD(-dy / len, dx / len);
}

PointD Pos(const DimPoint& p) { return PointD(p.x, p.y); }

}  // namespace

std::unique_ptr<RectShape> ReadRectShape(const XmlDoc& doc, const XmlDoc::LineRange& e, const ManagPlan& plan,
                                         const ManagList* photos) {
    std::array<DimPoint, 4> c;
    const char* const keys[4] = {"p1", "p2", "p3", "p4"};
    for (int i = 0; i < 4; ++i) {
        const std::optional<DimPoint> corner = CornerOf(doc, e, keys[i]);
        if (!corner) return nullptr;
        c[i] = *corner;
    }
    // Kept as read: the loop below overwrites c, and the width has to be measured on the old side.
    const std::array<DimPoint, 4> stored = c;
    bool sideMoved = false;
    for (int i = 0; i < 4; ++i) {
        if (c[i].nodeNumber <= 0) continue;
        Shape* node = nullptr;
        c[i] = StoredPointNumberedNow(plan, c[i], photos, &node);
        const NodePoint* n = node ? node->AsNodePoint() : nullptr;
        if (!n) continue;
        const PointD at = n->DrawPoint();
        if (!std::isfinite(at.x) || !std::isfinite(at.y)) continue;
        // Has to compare before the two assignments below, which would make the positions equal.
        if (i < 2 && (at.x != c[i].x || at.y != c[i].y)) sideMoved = true;
        c[i].x = at.x;
        c[i].y = at.y;
    }
    // The far side keeps its signed distance from the first side.
    const auto before = Normal(Pos(stored[0]), Pos(stored[1]));
    const auto after = Normal(Pos(c[0]), Pos(c[1]));
    if (sideMoved && before && after) {
        // Signed width along the old normal. Stored (0,0), (4,0), (4,3) gives the normal (0,1) and
        // w = 3; if p2 moves to (0,4), the new normal is (-1,0) and the far corners become (-3,4)
        // and (-3,0).
        const double w = (stored[2].x - stored[0].x) * before->x + (stored[2].y - stored[0].y) * before->y;
        c[2].x = c[1].x + w * after->x;
        c[2].y = c[1].y + w * after->y;
        c[3].x = c[0].x + w * after->x;
        c[3].y = c[0].y + w * after->y;
    }
    auto rect = std::make_unique<RectShape>();
    if (const auto n = IntNumberOf(doc, e, "orientNumber")) rect->orientNumber = *n;
    const auto r = IntNumberOf(doc, e, "r"), g = IntNumberOf(doc, e, "g"), b = IntNumberOf(doc, e, "b");
    if (r && g && b) rect->SetColor(*r, *g, *b);
    rect->SetCorners(c[0], c[1], c[2], c[3]);
    rect->GoTo(RectShape::Step::Done);
    rect->UpdateComplete();
    rect->planFlag = true;
    return rect;
}
