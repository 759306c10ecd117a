// DimPoint: a 3-D point of a shape that may be bound, by number, to a node point; the
// binding survives copies, undo snapshots and saving. Plain value, owned by its shape.
#pragma once

#include "geometry/PointD.h"
#include "model/xml/XmlDoc.h"

class Shape;

// -1000 marks an integer field of a DimPoint as "not set".
inline constexpr int kNotSet = -1000;

struct DimPoint {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    int nodeNumber = kNotSet;  // -1, -2, -3 name vertex A, B, C of the measuring object
    int page1 = kNotSet;       // photographs of a bound stereo node
    int page2 = kNotSet;
    int page3 = kNotSet;       // photograph of a bound mono node (1..149)

    DimPoint() = default;
    DimPoint(double x_, double y_, double z_, int node, int p1, int p2, int p3)
        : x(x_), y(y_), z(z_), nodeNumber(node), page1(p1), page2(p2), page3(p3) {}

    // An unbound point (x, y, 0).
    static DimPoint DimPointXY(double x, double y) { return DimPoint(x, y, 0.0, kNotSet, kNotSet, kNotSet, kNotSet); }

    void CopyFrom(const DimPoint& other) { *this = other; }

    // Adds the child "DimPoint" before `pos` with x, y, z, nodeNumber, page1, page2 and,
    // when it holds a photograph number, page3.
    void WriteXml(XmlDoc& doc, XmlDoc::Position pos) const;

    // The node this point names, looked up in list 1 of the plan on show: null when the point
    // is unbound or the node does not exist there.
    Shape* FindNode() const;

    bool operator==(const DimPoint&) const = default;
};

// page3 holds a photograph number only inside 1..149; anything else counts as unset.
inline bool IsStoredPage3(int page3) { return page3 > 0 && page3 < 150; }

// The first child "DimPoint" of `parent` (the default point when there is none). Missing
// values keep their defaults; the integers are truncated toward zero. A missing DimPoint,
// or a value of it other than page3 (stored only when set), is noted in the document's
// tally of unreadable values (XmlDoc::NoteMissing).
DimPoint ReadDimPoint(const XmlDoc& doc, const XmlDoc::LineRange& parent);

// A PointD as the element "PointD" with "x" and "y", added before `pos`; and read back from
// the first child "PointD" of `parent` (false, `out` unchanged, when there is none).
void WritePointD(XmlDoc& doc, XmlDoc::Position pos, const PointD& p);
bool ReadPointD(const XmlDoc& doc, const XmlDoc::LineRange& parent, PointD& out);
