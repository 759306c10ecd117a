// XML form of DimPoint and PointD.
#include "model/shape/DimPoint.h"
#include "model/xml/XmlValue.h"
#include "platform/text/Numbers.h"

#include <cmath>

void DimPoint::WriteXml(XmlDoc& doc, XmlDoc::Position pos) const {
    XmlDoc::Position end = doc.AddChild(pos, "DimPoint");
    XmlAddValue<double>(doc, end, "x", x);
    XmlAddValue<double>(doc, end, "y", y);
    XmlAddValue<double>(doc, end, "z", z);
    XmlAddValue<int>(doc, end, "nodeNumber", nodeNumber);
    XmlAddValue<int>(doc, end, "page1", page1);
    XmlAddValue<int>(doc, end, "page2", page2);
    if (IsStoredPage3(page3)) XmlAddValue<int>(doc, end, "page3", page3);
}

namespace {

void ReadInt(const XmlDoc& doc, const XmlDoc::LineRange& range, const char* key, int& out, bool needed = true) {
    double v = 0.0;
    const XmlDoc::NumberFound found = needed ? doc.FindNeededNumber(range, key, v) : doc.FindNumber(range, key, v);
    if (found == XmlDoc::NumberFound::Read) out = ClampToInt(v);
}

// A coordinate: one that holds no finite number is not a number, so that the readers drop
// the point as they drop one beyond the double range. A missing one keeps its default and
// is named.
void ReadCoordinate(const XmlDoc& doc, const XmlDoc::LineRange& range, const char* key, double& out) {
    if (doc.FindNeededNumber(range, key, out) == XmlDoc::NumberFound::Unreadable) out = std::nan("");
}

}  // namespace

DimPoint ReadDimPoint(const XmlDoc& doc, const XmlDoc::LineRange& parent) {
    DimPoint p;
    std::vector<XmlDoc::LineRange> found = doc.FindChildren(parent, "DimPoint");
    if (found.empty()) {
        doc.NoteMissing(parent, "DimPoint");
        return p;
    }
    const XmlDoc::LineRange& e = found.front();
    ReadCoordinate(doc, e, "x", p.x);
    ReadCoordinate(doc, e, "y", p.y);
    ReadCoordinate(doc, e, "z", p.z);
    ReadInt(doc, e, "nodeNumber", p.nodeNumber);
    ReadInt(doc, e, "page1", p.page1);
    ReadInt(doc, e, "page2", p.page2);
    int page3 = kNotSet;
    ReadInt(doc, e, "page3", page3, false);  // stored only when set
    p.page3 = IsStoredPage3(page3) ? page3 : kNotSet;
    return p;
}

void WritePointD(XmlDoc& doc, XmlDoc::Position pos, const PointD& p) {
    XmlDoc::Position end = doc.AddChild(pos, "PointD");
    XmlAddValue<double>(doc, end, "x", p.x);
    XmlAddValue<double>(doc, end, "y", p.y);
}

bool ReadPointD(const XmlDoc& doc, const XmlDoc::LineRange& parent, PointD& out) {
    std::vector<XmlDoc::LineRange> found = doc.FindChildren(parent, "PointD");
    if (found.empty()) return false;
    PointD p;
    ReadCoordinate(doc, found.front(), "x", p.x);
    ReadCoordinate(doc, found.front(), "y", p.y);
    out = p;
    return true;
}
