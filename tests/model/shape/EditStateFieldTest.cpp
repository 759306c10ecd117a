// The count of shapes being edited that the editing tools read before they walk a list: it
// follows every way a state is set, copied and dropped, so that it is zero exactly when no
// shape alive is being edited.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "model/shape/EditState.h"

TEST(EditStateField, CountsTheStatesNotAtRestThroughSetsCopiesAndEnds) {
    const int base = EditStateField::Busy();
    {
        EditStateField a;
        EXPECT_EQ(EditStateField::Busy(), base) << "made at rest";
        a = kEditDragEnd;
        EXPECT_EQ(EditStateField::Busy(), base + 1);
        a = kEditMoveLabel;
        EXPECT_EQ(EditStateField::Busy(), base + 1) << "from one edit to another";
        EditStateField copy(a);
        EXPECT_EQ(EditStateField::Busy(), base + 2) << "a copy of an edited shape is edited too";
        EditStateField rest;
        copy = rest;
        EXPECT_EQ(EditStateField::Busy(), base + 1) << "assigned a state at rest";
        rest = a;
        EXPECT_EQ(EditStateField::Busy(), base + 2);
        a = kEditIdle;
        EXPECT_EQ(EditStateField::Busy(), base + 1);
        EXPECT_TRUE(rest == kEditMoveLabel);
        EXPECT_TRUE(a != kEditMoveLabel);
    }
    EXPECT_EQ(EditStateField::Busy(), base) << "dropped while edited";

    std::vector<EditStateField> many(5, EditStateField(kFragMoving));
    EXPECT_EQ(EditStateField::Busy(), base + 5);
    many.erase(many.begin(), many.begin() + 2);
    EXPECT_EQ(EditStateField::Busy(), base + 3);
    many.clear();
    EXPECT_EQ(EditStateField::Busy(), base);
}
