/*
 * Creates a photograph's hidden line from the frame's width setting, keeps its derived values in
 * step when the picture turns, and stores it as an "Object" element that ReadSlineHide can read
 * back.
 */
#include "drawing/lines/SlineHide.h"

#include "geometry/PictureTurn.h"
#include "model/frame/FrameState.h"
#include "model/xml/XmlValue.h"

SlineHide::SlineHide() : Sline(Frame().Data().hideLineLength, 0) {}

void SlineHide::FollowPictureTurn(const PictureTurn& turn) {
    Shape::FollowPictureTurn(turn);
    RecomputeFromEnds();
}

XmlDoc::Position SlineHide::WriteXml(XmlDoc& doc) {
    // Returns before adding anything, so a line without both ends leaves no empty element.
    if (points.size() < 2) return XmlDoc::Position();
    XmlDoc::Position end = doc.AddChild(doc.RootEnd(), "Object");
    doc.AddAttr(end, "type", "SlineHide");
    XmlAddValue<int>(doc, end, "orientNumber", orientNumber);
    XmlAddValue<double>(doc, end, "wdt", wdt);
    XmlAddValue<int>(doc, end, "r", r);
    XmlAddValue<int>(doc, end, "g", g);
    XmlAddValue<int>(doc, end, "b", b);
    // ReadSlineHide looks the width up under this key, whereas a plan line uses "picsPlan".
    XmlAddValue<double>(doc, end, "picsHideLine", penWidth);
    XmlAddValue<int>(doc, end, "dashType", dashType);
    XmlAddValue<bool>(doc, end, "bModify", bModify);
    StoredEnd(0).WriteXml(doc, doc.AddChild(end, "vecBeg"));
    StoredEnd(1).WriteXml(doc, doc.AddChild(end, "vecEnd"));
    return end;
}
