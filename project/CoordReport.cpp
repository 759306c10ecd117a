/*
 * Builds the report as one UTF-8 string in two passes over the plan: numbered nodes from list1,
 * then dimension lines from list2, each in list order. The stream version converts that same
 * string, so both forms have the same content.
 */
#include "project/CoordReport.h"

#include <cmath>
#include <ostream>

#include "drawing/dimensions/DimLine.h"
#include "model/manag/DimensionEnd.h"
#include "model/manag/Manag.h"
#include "model/shape/NodePoint.h"
#include "model/shape/Shape.h"
#include "platform/text/Codepage.h"
#include "platform/text/Numbers.h"

namespace {

constexpr const char* kEol = "\r\n";

// Accepts null and may return null, so callers test the result.
const NodePoint* NodeOf(const Shape* s) {
    if (!s || !s->IsA(ShapeKinds::MapNode)) return nullptr;
    return s->AsNodePoint();
}

// The distance in the XOY plane between the 3-D points the line's ends stand on (its own
// ends, not some other node carrying the same number); 0 when one has none.
double PlaneDistance(const Shape& line) {
    // Null for a line of another class, which then counts as having no untied ends.
    const auto* dim = dynamic_cast<const DimLine*>(&line);
    auto end = [&](std::size_t k) { return DimensionEnd(line, k, dim && dim->EndUntied(k), true); };
    const auto a = end(0), b = end(1);
    if (!a || !b || !a->point || !b->point) return 0.0;
    // Height is left out: ends at (0, 0, 0) and (3, 4, 12) give 5, though they are 13 apart in
    // space.
    return std::hypot(a->point->x - b->point->x, a->point->y - b->point->y);
}

// A line short of points shows 0 for the missing end and does not read past the array.
int EndNumber(const Shape& line, std::size_t k) { return k < line.points.size() ? line.points[k].nodeNumber : 0; }

// The 3-D length the dimension line shows.
double LineValue(const Shape& line) {
    const auto* dim = dynamic_cast<const DimLine*>(&line);
    return dim ? dim->Value() : 0.0;
}

}  // namespace

std::string CoordReportText(const Manag& plan) {
    std::string text = std::string("   Координаты маркиров") + kEol;
    for (const Shape* s : plan.list1) {
        const NodePoint* n = NodeOf(s);
        // Nodes whose number is 0 or negative stay out of the report.
        if (!n || n->Number() <= 0) continue;
        const auto p = n->Point3d();
        text += std::to_string(n->Number()) + ":   " + FormatG(p[0]) + "   " + FormatG(p[1]) + "   " + FormatG(p[2]) + kEol;
    }
    text += kEol;
    text += std::string("Измерянные расстояния") + kEol;
    text += std::string("Отрезок\t В пространстве\t На плоскости XOY\t До наиб. удал. точки") + kEol;
    for (const Shape* s : plan.list2) {
        if (!s->IsA(ShapeKinds::DimLine)) continue;
        text += std::to_string(EndNumber(*s, 0)) + " - " + std::to_string(EndNumber(*s, 1)) + "   " +
                FormatG(LineValue(*s)) + "   " + FormatG(PlaneDistance(*s)) + kEol;
    }
    return text;
}

void WriteCoordReport(const Manag& plan, std::ostream& out) {
    const std::string bytes = Utf8ToCp1251(CoordReportText(plan));
    // Written by length as raw bytes, so stream formatting such as a field width does not apply.
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
