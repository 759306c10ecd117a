// PointD and RectD: plain 2-D geometry values of the scene model (world metres or
// pixels, as the caller says).
#pragma once

#include "platform/Err.h"

struct PointD {
    double x = 0.0;
    double y = 0.0;
    PointD() = default;
    PointD(double x_, double y_) : x(x_), y(y_) {}
    bool operator==(const PointD&) const = default;
};

struct RectD {
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
    RectD() = default;
    RectD(double minX_, double minY_, double maxX_, double maxY_)
        : minX(minX_), minY(minY_), maxX(maxX_), maxY(maxY_) {
        if (minX > maxX || minY > maxY) throw Err("Incorrect max min values in RectD");
    }
    double Width() const { return maxX - minX; }
    double Height() const { return maxY - minY; }
};
