#include "drawing/text/MyTextXml.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "drawing/text/MyText.h"
#include "drawing/shared/PlanObjectXml.h"
#include "model/manag/ManagList.h"
#include "model/manag/ManagPlan.h"
#include "model/xml/XmlValue.h"

namespace {

std::optional<double> NumberOf(const XmlDoc& doc, const XmlDoc::LineRange& e, const std::string& key) {
    double v = 0.0;
    if (!doc.GetNumber(e, key, v) || std::isnan(v)) return std::nullopt;
    return v;
}

// Out-of-range values saturate: converting a larger double is undefined.
int Saturated(double v) { return static_cast<int>(std::clamp(v, -2147483648.0, 2147483647.0)); }

// A stored colour keeps its three colour bytes; anything outside them is no colour.
unsigned StoredColorRef(double v) { return static_cast<unsigned>(std::clamp(v, 0.0, static_cast<double>(0xFFFFFF))); }

// A size that cannot give a text (zero, negative, not finite) reads as 1 m.
float ScaleOf(double stored, int progVersion) {
    double scale = progVersion == kUnversionedProject ? stored * kTextSizeToScale : stored;
    if (!std::isfinite(scale) || scale <= 0.0 || scale > 3.0e38) scale = 1.0;
    return static_cast<float>(scale);
}

// The point stored in the child `key` ("DimPoint1", "DimPoint2"); the default point when
// the child is missing. The search matches by containment, so the point is read inside
// the child, never from the object itself.
DimPoint StoredPoint(const XmlDoc& doc, const XmlDoc::LineRange& e, const char* key) {
    const auto children = doc.FindChildren(e, key);
    return children.empty() ? DimPoint() : ReadDimPoint(doc, children.front());
}

}  // namespace

int StoredTextPlan(const XmlDoc& doc, const XmlDoc::LineRange& e) {
    const auto v = FiniteNumberOf(doc, e, "orientNumber", StoredValue::Needed);
    return v ? Saturated(*v) : 1;
}

std::unique_ptr<MyText> ReadMyText(const XmlDoc& doc, const XmlDoc::LineRange& e, int progVersion, ManagPlan* plan,
                                   const ManagList* photos) {
    std::string text;
    const bool hasText = doc.GetText(e, "str", text);
    const auto height = NumberOf(doc, e, "shHeight"), radio = NumberOf(doc, e, "iRadio");
    const auto colour = NumberOf(doc, e, "colref");
    if (!hasText || !height || !radio || !colour) return nullptr;
    auto label = std::make_unique<MyText>();
    label->orientNumber = StoredTextPlan(doc, e);
    const bool leader = FiniteNumberOf(doc, e, "bVinLine", StoredValue::Needed).value_or(0.0) != 0.0;
    label->anchorPoint = StoredPoint(doc, e, "DimPoint1");
    if (leader) label->leaderEnd = StoredPoint(doc, e, "DimPoint2");
    if (plan) {
        label->anchorPoint = StoredPointNumberedNow(*plan, label->anchorPoint, photos, &label->boundNode1);
        if (leader) label->leaderEnd = StoredPointNumberedNow(*plan, label->leaderEnd, photos, &label->boundNode2);
    }
    label->SetText(text, leader, Saturated(*radio), StoredColorRef(*colour), ScaleOf(*height, progVersion));
    return label;
}

XmlDoc::Position MyText::WriteXml(XmlDoc& doc) {
    XmlDoc::Position end = doc.AddChild(doc.RootEnd(), "Object");
    doc.AddAttr(end, "type", "MyText");
    XmlAddValue<int>(doc, end, "orientNumber", orientNumber);
    XmlAddString(doc, end, "str", str_);
    XmlAddValue<float>(doc, end, "shHeight", scale_);
    XmlAddValue<int>(doc, end, "iRadio", anchorCode_);
    XmlAddValue<bool>(doc, end, "bVinLine", leader_);
    XmlAddValue<unsigned>(doc, end, "colref", colref_);
    WithNodeIds(anchorPoint, boundNode1).WriteXml(doc, doc.AddChild(end, "DimPoint1"));
    if (leader_) WithNodeIds(leaderEnd, boundNode2).WriteXml(doc, doc.AddChild(end, "DimPoint2"));
    return end;
}
