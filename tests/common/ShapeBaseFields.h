// The base fields of a shape for copy tests: one set of distinct values that no class
// gives a new shape, and the check that a copy holds the same.
#pragma once

#include <gtest/gtest.h>

#include "model/shape/Shape.h"

// Gives every base field of s a value unlike the class's own, the bound nodes and the node
// under the cursor `a` and `b`, the owner `list`.
inline void SetDistinctBaseFields(Shape& s, Shape* a, Shape* b, ShapeList* list) {
    s.hitPriority = 7;
    s.hover = true;
    s.snapped = true;
    s.snapPoint = DimPoint(1.5, 2.5, 3.5, 41, 42, 43, 44);
    s.nodeUnderCursor = b;
    s.snapMarks = {SnapMark{PointD(4.0, 5.0), 6.0, 0.5, false}};
    s.previewMarks = {SnapMark{PointD(7.0, 8.0), 9.0, 1.5, true}, SnapMark{}};
    s.boundNode1 = a;
    s.boundNode2 = b;
    s.producesResults = !s.producesResults;
    s.r = 11;
    s.g = 12;
    s.b = 13;
    s.points = {DimPoint::DimPointXY(1, 2), DimPoint::DimPointXY(3, 4), DimPoint(5, 6, 7, 8, 9, 10, 11)};
    s.redoPoints = {DimPoint::DimPointXY(12, 13)};
    s.fixedCount = 2;
    s.owner = list;
    s.editState = kEditDragPoint;
    s.planFlag = !s.planFlag;
    s.complete = !s.complete;
    s.layer = 77;
    s.step = 1;
    s.orientNumber = 4;
}

// Every base field of `copy` is the one of `from`, but the owner: a copy belongs to no list.
inline void ExpectBaseFieldsCopied(const Shape& copy, const Shape& from) {
    EXPECT_EQ(copy.hitPriority, from.hitPriority);
    EXPECT_EQ(copy.hover, from.hover);
    EXPECT_EQ(copy.snapped, from.snapped);
    EXPECT_EQ(copy.snapPoint, from.snapPoint);
    EXPECT_EQ(copy.nodeUnderCursor, from.nodeUnderCursor);
    auto sameMarks = [](const std::vector<SnapMark>& x, const std::vector<SnapMark>& y) {
        if (x.size() != y.size()) return false;
        for (std::size_t i = 0; i < x.size(); ++i)
            if (x[i].at != y[i].at || x[i].half != y[i].half || x[i].penWidth != y[i].penWidth ||
                x[i].onPlan != y[i].onPlan)
                return false;
        return true;
    };
    EXPECT_TRUE(sameMarks(copy.snapMarks, from.snapMarks));
    EXPECT_TRUE(sameMarks(copy.previewMarks, from.previewMarks));
    EXPECT_EQ(copy.boundNode1, from.boundNode1);
    EXPECT_EQ(copy.boundNode2, from.boundNode2);
    EXPECT_EQ(copy.producesResults, from.producesResults);
    EXPECT_EQ(copy.r, from.r);
    EXPECT_EQ(copy.g, from.g);
    EXPECT_EQ(copy.b, from.b);
    EXPECT_EQ(copy.points, from.points);
    EXPECT_EQ(copy.redoPoints, from.redoPoints);
    EXPECT_EQ(copy.fixedCount, from.fixedCount);
    EXPECT_EQ(copy.editState, from.editState);
    EXPECT_EQ(copy.planFlag, from.planFlag);
    EXPECT_EQ(copy.complete, from.complete);
    EXPECT_EQ(copy.layer, from.layer);
    EXPECT_EQ(copy.step, from.step);
    EXPECT_EQ(copy.orientNumber, from.orientNumber);
    EXPECT_EQ(copy.owner, nullptr);
}
