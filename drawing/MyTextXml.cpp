#include "drawing/MyTextXml.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "drawing/MyText.h"
#include "model/manag/ManagList.h"
#include "model/manag/ManagPlan.h"
#include "model/nodes/Orientir.h"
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

// A stored photograph number as the photographs stand after the load's sort.
int Translated(int stored, const ManagList* photos) {
    return stored > 0 && photos ? photos->TranslateStoredNumber(stored) : stored;
}

// The node a stored point names on the plan: a measuring-object vertex, a mono node of
// its photograph, or the stereo node of its pair.
Shape* NodeOnPlan(ManagPlan& plan, const DimPoint& p) {
    if (p.nodeNumber == kNotSet) return nullptr;
    if (p.nodeNumber >= -3 && p.nodeNumber <= -1) {
        Orientir* o = plan.FirstOrientir();
        return o ? o->Vertex(p.nodeNumber) : nullptr;
    }
    if (p.page3 > 0) return plan.FindMapNodeMonoByNumber(p.nodeNumber, p.page3);
    return plan.FindMapNodeByNumber(p.nodeNumber, p.page1, p.page2);
}

// The point stored in the child `key` ("DimPoint1", "DimPoint2"); the default point when
// the child is missing. The search matches by containment, so the point is read inside
// the child, never from the object itself.
DimPoint StoredPoint(const XmlDoc& doc, const XmlDoc::LineRange& e, const char* key, const ManagList* photos) {
    const auto children = doc.FindChildren(e, key);
    if (children.empty()) return DimPoint();
    DimPoint p = ReadDimPoint(doc, children.front());
    p.page1 = Translated(p.page1, photos);
    p.page2 = Translated(p.page2, photos);
    p.page3 = Translated(p.page3, photos);
    return p;
}

}  // namespace

int StoredTextPlan(const XmlDoc& doc, const XmlDoc::LineRange& e) {
    const auto v = NumberOf(doc, e, "orientNumber");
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
    const bool leader = NumberOf(doc, e, "bVinLine").value_or(0.0) != 0.0;
    label->anchorPoint = StoredPoint(doc, e, "DimPoint1", plan ? photos : nullptr);
    if (leader) label->leaderEnd = StoredPoint(doc, e, "DimPoint2", plan ? photos : nullptr);
    if (plan) {
        label->boundNode1 = NodeOnPlan(*plan, label->anchorPoint);
        if (leader) label->boundNode2 = NodeOnPlan(*plan, label->leaderEnd);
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
