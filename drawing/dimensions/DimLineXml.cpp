/*
 * Rebuilds dimension lines from their stored elements. Both readers first take the numbers that
 * name the two ends and return null, before a line exists, when too few are present or an end
 * cannot be found. Only then is the line created, its ends bound, and its leader and colour read.
 * The measured value is not taken from the element: it follows from UpdateFromNodes, which
 * therefore comes after the ends are set.
 */
#include "drawing/dimensions/DimLineXml.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "drawing/dimensions/DimLine.h"
#include "drawing/shared/PlanObjectXml.h"
#include "model/manag/Manag.h"
#include "model/manag/ManagList.h"
#include "model/manag/ManagPlan.h"
#include "model/nodes/Orientir.h"

namespace {

// Nothing for a missing or non-finite number. A fraction is cut toward zero, so 2.9 gives 2 and
// -2.9 gives -2.
std::optional<int> IntOf(const XmlDoc& doc, const XmlDoc::LineRange& e, const std::string& key) {
    double v = 0.0;
    if (!doc.GetNumber(e, key, v) || !std::isfinite(v)) return std::nullopt;
    // Out-of-range values saturate: the conversion of a larger double is undefined.
    return static_cast<int>(std::clamp(v, -2147483648.0, 2147483647.0));
}

// Leader and colour, each only when all of its values are present; a missing one is named.
void ReadLeaderAndColor(const XmlDoc& doc, const XmlDoc::LineRange& e, DimLine& line) {
    constexpr StoredValue kNeeded = StoredValue::Needed;
    const auto dist = FiniteNumberOf(doc, e, "legDist", kNeeded), zn = FiniteNumberOf(doc, e, "legZn", kNeeded);
    // The two leader numbers are taken as a pair; with one missing the line keeps the leader it
    // was created with.
    if (dist && zn) {
        line.leader.legDist = *dist;
        line.leader.legZn = *zn;
    }
    const auto rc = IntNumberOf(doc, e, "rc", kNeeded), gc = IntNumberOf(doc, e, "gc", kNeeded),
               bc = IntNumberOf(doc, e, "bc", kNeeded);
    if (rc && gc && bc) line.SetColor(*rc, *gc, *bc);
}

Shape* LastOrientirVertex(Manag& photo, int n) {
    Shape* vertex = nullptr;
    // The loop does not stop at a match: each Orientir in the list overwrites the result, so the
    // last one decides, even when its answer is null.
    for (Shape* s : photo.list1)
        if (s->IsA(ShapeKinds::Orientir)) vertex = s->GetVertexByNumber(n);
    return vertex;
}

}  // namespace

std::unique_ptr<DimLine> ReadDimLineOnPhoto(const XmlDoc& doc, const XmlDoc::LineRange& e, Manag& photo,
                                            const ManagList& photos) {
    const auto na = IntOf(doc, e, "numbera"), nb = IntOf(doc, e, "numberb");
    const auto zavod = IntOf(doc, e, "zavodNumber");
    const auto monoA = IntOf(doc, e, "managNumbera"), monoB = IntOf(doc, e, "managNumberb");
    // A mono number of the first end can stand in for the partner photograph; one of the second
    // end alone cannot.
    if (!na || !nb || (!zavod && !monoA)) return nullptr;
    // The node list of the partner photograph, as the photographs stand after the sort.
    const Manag* partner = zavod ? photos.FindManagByNumber(photos.TranslateStoredNumber(*zavod)) : nullptr;
    const ShapeList* pairList = partner ? &partner->list1 : nullptr;
    // Numbers of 0 and below name Orientir vertices, then a positive mono number decides, then the
    // partner's list. Only the second end falls back to a search by number alone: with n = 5, no
    // mono number and no partner, the first end gives null and the line is dropped, while the
    // second still tries node 5.
    auto find = [&](int n, const std::optional<int>& mono, bool second) -> Shape* {
        if (n <= 0) return LastOrientirVertex(photo, n);
        if (mono && *mono > 0) return photo.FindMonoNodeByNumber(n);
        if (Shape* s = pairList ? photo.FindMapNodeByOwner(pairList, n) : nullptr) return s;
        return second ? photo.FindNodeByNumber(n) : nullptr;
    };
    Shape* a = find(*na, monoA, false);
    Shape* b = find(*nb, monoB, true);
    if (!a || !b) return nullptr;
    auto line = std::make_unique<DimLine>();
    line->orientNumber = photo.orientNumber;
    line->boundNode1 = a;
    line->boundNode2 = b;
    ReadLeaderAndColor(doc, e, *line);
    // Needs both ends bound and the leader read, since it measures between the ends and lays the
    // leader on them.
    line->UpdateFromNodes();
    line->RebuildPensWidth(kPhotoDimPenWidth);
    return line;
}

std::unique_ptr<DimLine> ReadDimLineOnPlan(const XmlDoc& doc, const XmlDoc::LineRange& e, ManagPlan& plan,
                                           const ManagList* photos) {
    // A stored photograph number as the photographs stand after the load's sort; the
    // "no photograph" values (0 and below) stay as they are.
    auto photo = [&](const char* key) {
        std::optional<int> n = IntOf(doc, e, key);
        if (n && *n > 0 && photos) n = photos->TranslateStoredNumber(*n);
        return n;
    };
    const auto na = IntOf(doc, e, "numbera"), nb = IntOf(doc, e, "numberb");
    const auto p1a = photo("page1a"), p2a = photo("page2a");
    const auto p1b = photo("page1b"), p2b = photo("page2b");
    const auto monoA = IntOf(doc, e, "managNumbera"), monoB = IntOf(doc, e, "managNumberb");
    // Either all four page numbers or both mono numbers must be present. One missing page is thus
    // accepted when both mono numbers exist, and the lookup has to check its own pages again.
    const bool pages = p1a && p2a && p1b && p2b;
    if (!na || !nb || (!pages && !(monoA && monoB))) return nullptr;
    auto find = [&](int n, const std::optional<int>& mono, const std::optional<int>& p1,
                    const std::optional<int>& p2) -> Shape* {
        // Node number 0 counts as a mono node here, unlike on a photograph, where 0 goes to the
        // Orientir.
        if (n >= 0 && mono && *mono > 0)
            return plan.FindMapNodeMonoByNumber(n, photos ? photos->TranslateStoredNumber(*mono) : *mono);
        if (n < 0) {
            Orientir* o = plan.FirstOrientir();
            return o ? o->Vertex(n) : nullptr;
        }
        // Reached without pages when the mono numbers let the element through but this end's own
        // is 0 or below.
        if (!p1 || !p2) return nullptr;
        return plan.FindMapNodeByNumber(n, *p1, *p2);
    };
    // An end stored untied (its node was deleted) stands at its stored point.
    auto untied = [&](int n, const char* key) -> std::optional<DimPoint> {
        // Only the "not set" number marks an untied end. If its stored point is missing or not
        // finite, the end still goes through the node lookup like any other.
        if (n != kNotSet) return std::nullopt;
        const auto found = doc.FindChildren(e, key);
        if (found.empty()) return std::nullopt;
        const DimPoint p = ReadDimPoint(doc, found.front());
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return std::nullopt;
        // The four ids are reset, so the point names no node, whatever ids were stored with it.
        return DimPoint(p.x, p.y, p.z, kNotSet, kNotSet, kNotSet, kNotSet);
    };
    const std::optional<DimPoint> freeA = untied(*na, "vecBeg"), freeB = untied(*nb, "vecEnd");
    Shape* a = freeA ? nullptr : find(*na, monoA, p1a, p2a);
    Shape* b = freeB ? nullptr : find(*nb, monoB, p1b, p2b);
    // Each end needs either a node or a stored point; a line with one tied and one untied end is
    // valid.
    if ((!a && !freeA) || (!b && !freeB)) return nullptr;
    auto line = std::make_unique<DimLine>();
    line->orientNumber = IntOf(doc, e, "orientNumber").value_or(1);
    line->boundNode1 = a;
    line->boundNode2 = b;
    ReadLeaderAndColor(doc, e, *line);
    if (const auto il = IntOf(doc, e, "iLine")) line->iLine = *il;
    line->planFlag = true;
    if (freeA || freeB) {
        auto end = [](Shape* node, const std::optional<DimPoint>& free) {
            return free ? *free : Shape::WithNodeIds(DimPoint(), node);
        };
        // An untied end has no node to take its place from, so its point must be in the line
        // before UpdateFromNodes. The tied end starts as a default point that carries its node's
        // ids.
        line->points = {end(a, freeA), end(b, freeB)};
    }
    line->UpdateFromNodes();
    // A line left without exactly two points after the update is dropped; the unique_ptr frees it.
    if (line->points.size() != 2) return nullptr;
    return line;
}
