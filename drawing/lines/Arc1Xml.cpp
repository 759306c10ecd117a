#include "drawing/lines/Arc1Xml.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "drawing/lines/Arc1.h"
#include "platform/text/Numbers.h"

namespace {

std::optional<double> FiniteOf(const XmlDoc& doc, const XmlDoc::LineRange& e, const std::string& key) {
    double v = 0.0;
    if (!doc.GetNumber(e, key, v) || !std::isfinite(v)) return std::nullopt;
    return v;
}

// The angles are kept as floats: a value beyond their range is no angle.
bool FitsFloat(double v) { return std::abs(v) <= std::numeric_limits<float>::max(); }

}  // namespace

std::unique_ptr<Arc1> ReadArc1Xml(const XmlDoc& doc, const XmlDoc::LineRange& e) {
    const auto r = FiniteOf(doc, e, "r"), g = FiniteOf(doc, e, "g"), b = FiniteOf(doc, e, "b");
    const auto width = FiniteOf(doc, e, "picsPlan");
    const auto cx = FiniteOf(doc, e, "cenx"), cy = FiniteOf(doc, e, "ceny"), rad = FiniteOf(doc, e, "rad");
    const auto start = FiniteOf(doc, e, "startAng"), sweep = FiniteOf(doc, e, "endAng");
    if (!r || !g || !b || !width || !cx || !cy || !rad || !start || !sweep) return nullptr;
    if (!FitsFloat(*start) || !FitsFloat(*sweep)) return nullptr;
    const auto strel = FiniteOf(doc, e, "bStrel");
    const bool arrows = strel && *strel != 0.0;
    // Files written before angle arcs existed stored the width of a plain arc as a whole number.
    const double penWidth = strel ? *width : std::trunc(*width);
    auto arc = std::make_unique<Arc1>(PointD(*cx, *cy), *rad, static_cast<float>(*start), static_cast<float>(*sweep),
                                      arrows);
    arc->SetStyle(ClampToInt(*r), ClampToInt(*g), ClampToInt(*b), penWidth);
    if (const auto orient = FiniteOf(doc, e, "orientNumber")) arc->orientNumber = ClampToInt(*orient);
    return arc;
}
