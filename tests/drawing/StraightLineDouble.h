// StraightLineDouble: a stand-in for the plan's straight line in the tests of the tools
// that pick lines: a plain line (or a curve) between two points whose highlighting hit
// test answers within a fixed distance of its segment. Owned by the test's plan list.
#pragma once

#include <algorithm>
#include <cmath>

#include "model/shape/DimPoint.h"
#include "model/shape/Shape.h"
#include "model/shape/ViewPort.h"

class StraightLineDouble : public Shape {
public:
    StraightLineDouble(PointD a, PointD b, ShapeKind kind = ShapeKinds::Sline) : kind_(kind) {
        points = {DimPoint::DimPointXY(a.x, a.y), DimPoint::DimPointXY(b.x, b.y)};
        layer = 50;
    }
    ShapeKind Kind() const override { return kind_; }
    double StripWidth() const override { return strip; }
    double LineWidth() const override { return 0.02; }
    Shape* HitTestHighlight(Graphics*, ViewPort* vp) override {
        highlighted = DistanceTo(vp->mouseWorld) < kReach;
        ++hitTests;
        return highlighted ? this : nullptr;
    }
    Shape* GetIfHighlighted() override { return highlighted ? this : nullptr; }
    Shape* Clone() const override { return new StraightLineDouble(*this); }

    // Distance from p to the segment.
    double DistanceTo(PointD p) const {
        const double ax = points[0].x, ay = points[0].y, dx = points[1].x - ax, dy = points[1].y - ay;
        const double len2 = dx * dx + dy * dy;
        const double t = len2 > 0 ? std::clamp(((p.x - ax) * dx + (p.y - ay) * dy) / len2, 0.0, 1.0) : 0.0;
        return std::hypot(p.x - ax - t * dx, p.y - ay - t * dy);
    }

    static constexpr double kReach = 0.05;
    bool highlighted = false;
    double strip = -1.0;
    int hitTests = 0;

private:
    ShapeKind kind_;
};
