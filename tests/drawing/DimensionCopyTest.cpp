// The copy of a straight dimension (a photograph's dimension line, a plan dimension): it
// keeps the value and its text, the pens and brush, the text box and the leader, and it
// does not share the edit backup of the shape it was copied from.
#include <gtest/gtest.h>

#include <memory>

#include "drawing/dimensions/DimLine.h"
#include "drawing/dimensions/DimPlan.h"
#include "model/frame/FrameState.h"

namespace {

// A dimension whose text box and edit are set by the test, not by a paint and a click.
template <class T>
struct OpenDimension : T {
    using T::textBox;
    using T::BeginEdit;
};

template <class T>
void CopyKeepsTheSharedMembers() {
    OpenDimension<T> dim;
    dim.points = {DimPoint::DimPointXY(0, 0), DimPoint::DimPointXY(10, 0), DimPoint::DimPointXY(5, 3)};
    dim.SetValue(12.5);
    dim.SetColor(10, 20, 30);
    dim.leader.legDist = 3.0;
    dim.leader.legZn = -1.0;
    dim.leader.end1 = PointD(0, 3);
    dim.leader.end2 = PointD(10, 3);
    dim.textBox = {PointD(1, 2), PointD(3, 2), PointD(1, 4), PointD(3, 4)};
    dim.BeginEdit(kEditMoveLabel);

    std::unique_ptr<Shape> made(dim.Clone());
    auto* copy = dynamic_cast<T*>(made.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Value(), 12.5);
    EXPECT_EQ(copy->Text(), dim.Text());
    EXPECT_FALSE(copy->Text().empty());
    EXPECT_EQ(copy->DimensionPen().GetColor(), QColor(10, 20, 30));
    EXPECT_EQ(copy->DimensionPen().GetWidth(), dim.DimensionPen().GetWidth());
    EXPECT_EQ(copy->TextBox(), dim.TextBox());
    EXPECT_EQ(copy->leader.legDist, 3.0);
    EXPECT_EQ(copy->leader.legZn, -1.0);
    EXPECT_EQ(copy->leader.end1, PointD(0, 3));
    EXPECT_EQ(copy->leader.end2, PointD(10, 3));
    EXPECT_EQ(copy->GetPoints(), dim.GetPoints());

    // The points move on both; a cancel takes them back only where the edit began.
    for (Shape* s : {static_cast<Shape*>(&dim), static_cast<Shape*>(copy)}) s->points[2] = DimPoint::DimPointXY(7, 7);
    copy->CancelEdit();
    EXPECT_EQ(copy->points[2], DimPoint::DimPointXY(7, 7));
    dim.CancelEdit();
    EXPECT_EQ(dim.points[2], DimPoint::DimPointXY(5, 3));
    EXPECT_EQ(dim.editState, kEditIdle);
    Frame().bDragFree = true;  // the edit held other drags
}

TEST(DimensionCopy, APhotographDimensionLineKeepsItsValuePensTextBoxAndLeader) { CopyKeepsTheSharedMembers<DimLine>(); }

TEST(DimensionCopy, APlanDimensionKeepsItsValuePensTextBoxAndLeader) { CopyKeepsTheSharedMembers<DimPlan>(); }

}  // namespace
