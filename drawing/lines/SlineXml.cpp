/*
 * Rebuilds lines from stored XML. Both readers first fetch the two ends and give up with null if
 * either is missing or not finite, then create a line with default settings, overlay the stored
 * style and set the ends last. They differ in the width key and in binding: a plan line may be
 * tied to the plan's nodes, a hidden line is not.
 */
#include "drawing/lines/SlineXml.h"

#include <cmath>
#include <optional>
#include <string>

#include "drawing/shared/PlanObjectXml.h"
#include "drawing/lines/Sline.h"
#include "drawing/lines/SlineHide.h"
#include "model/manag/ManagPlan.h"

namespace {

// The point of the first child `key`; none without the child or with a non-finite point.
std::optional<DimPoint> EndOf(const XmlDoc& doc, const XmlDoc::LineRange& e, const char* key) {
    // Further children with the same key are ignored.
    const std::vector<XmlDoc::LineRange> found = doc.FindChildren(e, key);
    if (found.empty()) return std::nullopt;
    const DimPoint p = ReadDimPoint(doc, found.front());
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return std::nullopt;
    return p;
}

// The values both kinds store under the same keys; missing ones keep the line's own and
// are named.
void ReadStyle(const XmlDoc& doc, const XmlDoc::LineRange& e, Sline& line, const char* widthKey) {
    constexpr StoredValue kNeeded = StoredValue::Needed;
    if (const auto n = IntNumberOf(doc, e, "orientNumber", kNeeded)) line.orientNumber = *n;
    const auto r = IntNumberOf(doc, e, "r", kNeeded), g = IntNumberOf(doc, e, "g", kNeeded),
               b = IntNumberOf(doc, e, "b", kNeeded);
    // The colour is all or nothing: one missing component keeps the line's whole default colour,
    // never a mixture.
    if (r && g && b) line.SetColor(*r, *g, *b);
    if (const auto w = FiniteNumberOf(doc, e, widthKey, kNeeded)) line.penWidth = *w;
    if (const auto t = IntNumberOf(doc, e, "dashType", kNeeded)) line.dashType = *t;
    // Read as a number, so any finite non-zero value counts as true.
    if (const auto m = FiniteNumberOf(doc, e, "bModify", kNeeded)) line.bModify = *m != 0.0;
}

}  // namespace

std::unique_ptr<Sline> ReadSline(const XmlDoc& doc, const XmlDoc::LineRange& e, ManagPlan& plan,
                                 const ManagList* photos) {
    auto first = EndOf(doc, e, "vecBeg");
    if (!first) return nullptr;
    auto second = EndOf(doc, e, "vecEnd");
    if (!second) return nullptr;
    auto line = std::make_unique<Sline>();
    ReadStyle(doc, e, *line, "picsPlan");
    // Depends on ReadStyle having run, since that is where bModify comes from.
    if (line->bModify) {
        first->nodeNumber = second->nodeNumber = kNotSet;
    } else {
        *first = StoredPointNumberedNow(plan, *first, photos, &line->boundNode1);
        *second = StoredPointNumberedNow(plan, *second, photos, &line->boundNode2);
    }
    // The ends go in after renumbering, so the line receives the node numbers settled above.
    line->SetEnds(*first, *second);
    line->planFlag = true;
    return line;
}

std::unique_ptr<SlineHide> ReadSlineHide(const XmlDoc& doc, const XmlDoc::LineRange& e) {
    const auto first = EndOf(doc, e, "vecBeg");
    if (!first) return nullptr;
    const auto second = EndOf(doc, e, "vecEnd");
    if (!second) return nullptr;
    auto line = std::make_unique<SlineHide>();
    // Optional, unlike the values in ReadStyle: it is requested without the Needed flag.
    if (const auto w = FiniteNumberOf(doc, e, "wdt")) line->SetStripWidth(*w);
    ReadStyle(doc, e, *line, "picsHideLine");
    line->SetEnds(*first, *second);
    return line;
}
