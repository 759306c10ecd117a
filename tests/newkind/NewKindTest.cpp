// A shape kind and its construction tool added by this file alone: its name, its place in
// the kind tree, its tool code and its tool's restart all come from its registrations, and
// the factory, the kind test, the copier and the new-shape tool take them from there. A
// program of its own, so that the program's other tests see the program's kinds only.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "common/FakeFrame.h"
#include "model/manag/Manag.h"
#include "model/shape/Shape.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ShapeKindTable.h"
#include "model/shape/ViewPort.h"
#include "model/tools/create/ConstructionTool.h"
#include "model/tools/create/ConstructionToolTable.h"
#include "model/tools/create/NewShape.h"

namespace {

// A mark of the line family made by one click, whose tool starts the next mark; and a stamp,
// a kind of mark no copy is made of, one per start of its tool.
constexpr ShapeKind kMarkKind{"TestMark"};
constexpr ShapeKind kStampKind{"TestStamp"};
constexpr ToolCode kMarkTool{90};
constexpr ToolCode kStampTool{91};

class Mark : public Shape {
public:
    ShapeKind Kind() const override { return kMarkKind; }
    void UpdateComplete() override { complete = !points.empty(); }
};

class Stamp : public Mark {
public:
    ShapeKind Kind() const override { return kStampKind; }
};

class OneClickTool : public ConstructionTool {
public:
    explicit OneClickTool(Mark& mark) : mark_(mark) {}
    void OnClick(ViewPort* vp) override {
        mark_.points.push_back(DimPoint::DimPointXY(vp->mouseWorld.x, vp->mouseWorld.y));
        mark_.UpdateComplete();
    }

private:
    Mark& mark_;
};

ShapeKindEntry MarkEntry() {
    ShapeKindEntry e;
    e.kind = kMarkKind;
    e.parent = ShapeKinds::BaseDraw;
    e.codes = {kMarkTool};
    e.create = CreateAs<Mark>;
    e.clone = CopyAs<Mark>;
    return e;
}

ShapeKindEntry StampEntry() {
    ShapeKindEntry e;
    e.kind = kStampKind;
    e.parent = kMarkKind;
    e.codes = {kStampTool};
    e.create = CreateAs<Stamp>;
    return e;
}

const ShapeKindRegistration kMark{MarkEntry()};
const ShapeKindRegistration kStamp{StampEntry()};
const ConstructionToolRegistration kMarkToolRegistration{kMarkKind, ConstructionToolOf<OneClickTool, Mark>()};
const ConstructionToolRegistration kStampToolRegistration{kStampKind, ConstructionToolOf<OneClickTool, Mark>(),
                                                          ToolRestart::None};

TEST(NewKind, ItsCodeParentAndCopyComeFromItsRegistration) {
    for (const auto& [code, kind] : {std::pair{kMarkTool, kMarkKind}, std::pair{kStampTool, kStampKind}}) {
        SCOPED_TRACE(kind.Name());
        EXPECT_EQ(ShapeKindOfCode(code), kind);
        const std::unique_ptr<Shape> made = CreateShape(code);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->Kind(), kind);
        EXPECT_TRUE(made->IsA(ShapeKinds::BaseDraw));
        EXPECT_FALSE(made->IsA(ShapeKinds::Sline));
        const std::vector<ShapeKind> tools = ConstructionToolKinds();
        EXPECT_NE(std::find(tools.begin(), tools.end(), kind), tools.end());
    }
    EXPECT_EQ(ParentKind(kMarkKind), ShapeKinds::BaseDraw);
    EXPECT_EQ(ParentKind(kStampKind), kMarkKind);
    EXPECT_TRUE(KindIsA(kStampKind, kMarkKind));
    EXPECT_FALSE(KindIsA(kMarkKind, kStampKind));
    // A stamp has no copy of its own: it is copied as the kind above it.
    Stamp stamp;
    EXPECT_EQ(CloneKindOf(stamp), kMarkKind);
    const std::unique_ptr<Shape> copy = CloneShape(&stamp);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Kind(), kMarkKind);
    // The kinds the program registers are there beside it.
    EXPECT_EQ(ShapeKindOfCode(ToolLine), ShapeKinds::Sline);
    EXPECT_TRUE(KindIsA(ShapeKinds::ParalLine, ShapeKinds::ModifLine));
}

TEST(NewKind, ItsToolRestartsAsItsRegistrationSays) {
    FakeFrame frame;
    FrameScope scope{frame};
    Manag manag;
    ViewPort vp;
    for (const auto& [code, restarts] : {std::pair{kMarkTool, true}, std::pair{kStampTool, false}}) {
        SCOPED_TRACE(ToolNumber(code));
        manag.StartNewShape(code);
        Shape* first = manag.NewShapeTool()->GetShape();
        ASSERT_NE(first, nullptr);
        ASSERT_EQ(manag.CurrentTool(), manag.NewShapeTool());
        EXPECT_FALSE(manag.NewShapeTool()->EndIfComplete()) << "no point yet";

        vp.mouseWorld = PointD(3.0, 4.0);
        manag.CurrentTool()->OnClick(&vp);
        ASSERT_TRUE(manag.NewShapeTool()->EndIfComplete());
        const Shape* kept = manag.list1.Empty() ? nullptr : manag.list1.Back();
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->Kind(), ShapeKindOfCode(code));
        const Shape* next = manag.NewShapeTool()->GetShape();
        if (restarts) {
            ASSERT_NE(next, nullptr);
            EXPECT_NE(next, kept);
            EXPECT_EQ(next->Kind(), ShapeKindOfCode(code));
            EXPECT_EQ(manag.CurrentTool(), manag.NewShapeTool());
            manag.CancelTool();
        } else {
            EXPECT_EQ(next, nullptr);
            EXPECT_EQ(manag.CurrentTool(), manag.DrawTool());
        }
    }
}

}  // namespace
