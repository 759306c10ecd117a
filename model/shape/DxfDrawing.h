// DxfDrawing: what a drawing shape of a plan adds to the plan's DXF drawing: its line
// entities and the points that count for the drawing's extents. The plan's export fills
// one through Shape::AddToDxf and writes it; it holds plain values only.
#pragma once

#include <vector>

#include "geometry/Point3.h"

struct DxfDrawing {
    struct Line {
        Point3 start, end;
    };

    void AddLine(const Point3& start, const Point3& end) { lines.push_back({start, end}); }
    void AddExtentPoint(const Point3& p) { extentPoints.push_back(p); }

    std::vector<Line> lines;          // on the layer LINES, in the order added
    std::vector<Point3> extentPoints; // taken into $EXTMIN / $EXTMAX with the nodes
};
