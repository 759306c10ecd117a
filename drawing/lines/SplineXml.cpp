/*
 * Rebuilds a curve from its stored element by gathering the point children, ordering them by index
 * and then applying the optional settings. The size is checked before anything is allocated.
 * Handles are rebuilt once the points are in, and the curve is then marked complete.
 */
#include "drawing/lines/SplineXml.h"

#include <cmath>
#include <map>
#include <string>

#include "drawing/shared/PlanObjectXml.h"
#include "drawing/lines/Spline.h"

namespace {

// The index of a child opened as "<Points" + digits + ">", or -1.
long PointIndexOf(const std::string& line) {
    const std::string prefix = "<Points";
    // The size test asks for at least one character between prefix and bracket, so "<Points>" is
    // turned away while "<Points0>" goes on.
    if (line.compare(0, prefix.size(), prefix) != 0 || line.size() < prefix.size() + 2 || line.back() != '>')
        return -1;
    const std::string digits = line.substr(prefix.size(), line.size() - prefix.size() - 1);
    // Nine digits reach at most 999999999, which fits a 32-bit long, so stol cannot overflow.
    if (digits.empty() || digits.size() > 9) return -1;
    for (char c : digits)
        if (c < '0' || c > '9') return -1;
    return std::stol(digits);
}

}  // namespace

std::unique_ptr<Spline> ReadSpline(const XmlDoc& doc, const XmlDoc::LineRange& e) {
    const auto size = FiniteNumberOf(doc, e, "vecSize");
    if (!size || *size < 1.0) return nullptr;
    auto spline = std::make_unique<Spline>();
    if (const auto n = IntNumberOf(doc, e, "orientNumber")) spline->orientNumber = *n;
    // Each index once, the first child of that exact name; only the children that exist
    // are visited, whatever count the file claims.
    std::map<long, XmlDoc::LineRange> byIndex;
    for (const XmlDoc::LineRange& child : doc.FindChildren(e, "Points")) {
        const long i = PointIndexOf(child.begin->text);
        // The comparison is made in doubles: a vecSize of 3 keeps indices 0 to 2, and so does 2.5.
        if (i >= 0 && static_cast<double>(i) < *size) byIndex.try_emplace(i, child);
    }
    // The map yields ascending indices, so the children's order in the file does not matter, and
    // gaps close up: 0, 2, 5 become points 0, 1, 2.
    for (const auto& [i, child] : byIndex) {
        DimPoint p = ReadDimPoint(doc, child);
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        spline->points.push_back(DimPoint::DimPointXY(p.x, p.y));
    }
    if (const auto w = FiniteNumberOf(doc, e, "picsPlan")) spline->SetWidth(*w);
    const auto r = IntNumberOf(doc, e, "r"), g = IntNumberOf(doc, e, "g"), b = IntNumberOf(doc, e, "b");
    if (r && g && b) spline->SetColor(*r, *g, *b);
    if (const auto open = FiniteNumberOf(doc, e, "bOpenSpline")) spline->bOpenSpline = *open != 0.0;
    if (const auto t = IntNumberOf(doc, e, "dashType")) spline->SetDashStyle(*t);
    if (const auto n = IntNumberOf(doc, e, "number")) spline->number = *n;
    spline->RebuildHandles();
    spline->complete = true;
    spline->planFlag = true;
    return spline;
}
