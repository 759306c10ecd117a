#include "drawing/dimensions/DimPlanXml.h"

#include <cmath>
#include <optional>
#include <string>

#include "drawing/dimensions/DimPlan.h"
#include "drawing/shared/PlanObjectXml.h"
#include "model/manag/ManagList.h"
#include "model/manag/ManagPlan.h"
#include "model/shape/NodePoint.h"
#include "platform/text/Numbers.h"

namespace {

std::optional<double> FiniteOf(const XmlDoc& doc, const XmlDoc::LineRange& e, const std::string& key) {
    double v = 0.0;
    if (!doc.GetNumber(e, key, v) || !std::isfinite(v)) return std::nullopt;
    return v;
}

bool Finite(const DimPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The point stored in the first child `key` of the object; nothing when there is no such
// child or its point is not finite.
std::optional<DimPoint> PointIn(const XmlDoc& doc, const XmlDoc::LineRange& object, const std::string& key) {
    const std::vector<XmlDoc::LineRange> found = doc.FindChildren(object, key);
    if (found.empty()) return std::nullopt;
    const DimPoint p = ReadDimPoint(doc, found.front());
    if (!Finite(p)) return std::nullopt;
    return p;
}

// A stored end with the node it names bound: the node's own ids, and its drawn point.
DimPoint BindEnd(const DimPoint& stored, Shape*& node, const ManagPlan& plan, const ManagList* photos) {
    const DimPoint numbered = StoredPointNumberedNow(plan, stored, photos, &node);
    const NodePoint* n = node ? node->AsNodePoint() : nullptr;
    if (!n) return numbered;
    DimPoint p = n->GetDimPoint();
    p.z = 0.0;
    return p;
}

}  // namespace

std::unique_ptr<DimPlan> ReadDimPlanXml(const XmlDoc& doc, const XmlDoc::LineRange& e, const ManagPlan& plan,
                                        const ManagList* photos) {
    const std::optional<DimPoint> first = PointIn(doc, e, "vecBeg");
    const std::optional<DimPoint> second = first ? PointIn(doc, e, "vecEnd") : std::nullopt;
    if (!second) return nullptr;
    const bool earlierForm = FiniteOf(doc, e, "legDist") && FiniteOf(doc, e, "legZn");
    const std::optional<DimPoint> real = earlierForm ? std::nullopt : PointIn(doc, e, "real");
    if (!earlierForm && !real) return nullptr;

    auto dim = std::make_unique<DimPlan>();
    constexpr StoredValue kNeeded = StoredValue::Needed;
    if (const auto orient = FiniteNumberOf(doc, e, "orientNumber", kNeeded)) dim->orientNumber = ClampToInt(*orient);
    const DimPoint p0 = BindEnd(*first, dim->boundNode1, plan, photos);
    const DimPoint p1 = BindEnd(*second, dim->boundNode2, plan, photos);
    const auto rc = FiniteNumberOf(doc, e, "rc", kNeeded), gc = FiniteNumberOf(doc, e, "gc", kNeeded),
               bc = FiniteNumberOf(doc, e, "bc", kNeeded);
    if (rc && gc && bc) dim->SetColor(ClampToInt(*rc), ClampToInt(*gc), ClampToInt(*bc));
    // Files of the earlier form kept a leader distance instead of a label point: the
    // dimension line then lies on the measured segment.
    const DimPoint label = earlierForm ? DimPoint::DimPointXY((p0.x + p1.x) / 2.0, (p0.y + p1.y) / 2.0) : *real;
    dim->SetPoints(p0, p1, label);
    dim->planFlag = true;
    dim->UpdateFromNodes();
    return dim;
}
