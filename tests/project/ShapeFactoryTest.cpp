// The tool-mode code table of the shape factory, the class order of the shape copier and the
// kind tree, over every kind of the program (so with the kinds of every layer linked).
#include <gtest/gtest.h>

#include <map>

#include "model/ModelTestShapes.h"
#include "model/shape/ShapeFactory.h"

namespace {

// Codes listed in the map must give the kind beside them, and every other code in the range must
// give no kind and a null shape. For instance code 3 gives MapNode, while code 2, a gap in the
// map, gives an empty optional and nullptr. For a listed code only the kind is compared here; no
// shape is made from it.
TEST(ShapeFactory, CodeTable) {
    const std::map<int, ShapeKind> makers = {
        {1, ShapeKinds::Sline},        {3, ShapeKinds::MapNode},      {4, ShapeKinds::MapNodeMono},
        {6, ShapeKinds::Orientir},     {8, ShapeKinds::BmpRectFile},  {9, ShapeKinds::BmpRectStream},
        {10, ShapeKinds::BmpRectFrag}, {11, ShapeKinds::RectShape},   {12, ShapeKinds::DimLine},
        {13, ShapeKinds::DimPlan},     {14, ShapeKinds::DimAngle},    {17, ShapeKinds::MyText},
        {18, ShapeKinds::TsNode},      {19, ShapeKinds::Voronka},     {22, ShapeKinds::ParalLine},
        {23, ShapeKinds::PerpenLine},  {24, ShapeKinds::StretchLine}, {25, ShapeKinds::FilletLine},
        {26, ShapeKinds::ChangeParam}, {27, ShapeKinds::Spline},      {28, ShapeKinds::DimSpline},
        {30, ShapeKinds::OrientLine},  {31, ShapeKinds::LineView},    {32, ShapeKinds::SlineHide},
        {34, ShapeKinds::PointMulti2},
    };
    // A std::map silently drops a second pair with the same key, so a code entered twice above
    // would lose a row unnoticed. The count catches that, and it must change together with the
    // map.
    ASSERT_EQ(makers.size(), 25u);
    // The range runs past both ends of the map (1 and 34), so negative codes, zero and codes above
    // the last one are tried along with the gaps.
    for (int code = -5; code <= 45; ++code) {
        auto it = makers.find(code);
        std::optional<ShapeKind> kind = ShapeKindOfCode(static_cast<ToolCode>(code));
        if (it == makers.end()) {
            EXPECT_FALSE(kind.has_value()) << "code " << code;
            EXPECT_EQ(CreateShape(static_cast<ToolCode>(code)), nullptr) << "code " << code;
        } else {
            // The assertion ends the test on an empty optional, before the next line dereferences
            // it.
            ASSERT_TRUE(kind.has_value()) << "code " << code;
            EXPECT_EQ(*kind, it->second) << "code " << code;
        }
    }
}

TEST(ShapeFactory, CloneOrderDecidesTheCopiedClass) {
    struct Case {
        ShapeKind kind;
        // Empty for a kind that must not be copied at all.
        std::optional<ShapeKind> copiedAs;
    };
    const Case cases[] = {
        {ShapeKinds::MapNodeOrient, ShapeKinds::MapNode},   // a vertex comes back as a plain node
        {ShapeKinds::MapNodeMono, ShapeKinds::MapNodeMono},
        {ShapeKinds::TsNode, ShapeKinds::TsNode},
        {ShapeKinds::MapNode, ShapeKinds::MapNode},
        {ShapeKinds::Orientir, ShapeKinds::Orientir},
        {ShapeKinds::BmpRectFrag, ShapeKinds::BmpRectFrag},
        {ShapeKinds::DimPlan, ShapeKinds::DimPlan},
        {ShapeKinds::Arc1, ShapeKinds::Arc1},
        {ShapeKinds::PointMulti2, ShapeKinds::PointMulti2},
        {ShapeKinds::Sline, ShapeKinds::Sline},
        {ShapeKinds::Voronka, ShapeKinds::Voronka},
        {ShapeKinds::BmpRect, std::nullopt},
        {ShapeKinds::BmpRectFile, std::nullopt},
        {ShapeKinds::BmpRectStream, std::nullopt},
        {ShapeKinds::SlineHide, std::nullopt},
        {ShapeKinds::OrientLine, std::nullopt},
        {ShapeKinds::LineView, std::nullopt},
        {ShapeKinds::ParalLine, std::nullopt},
        {ShapeKinds::StretchLine, std::nullopt},
        {ShapeKinds::ChangeParam, std::nullopt},
        {ShapeKinds::FilletLine, std::nullopt},
    };
    for (const Case& c : cases) {
        // The shape is a TestShape that is given the kind, not an object of the real class. So a
        // copied kind is checked only through the answer of CloneKindOf, and CloneShape is called
        // just where it must give null.
        TestShape s(c.kind);
        EXPECT_EQ(CloneKindOf(s), c.copiedAs) << c.kind;
        if (!c.copiedAs) {
            EXPECT_EQ(CloneShape(&s), nullptr) << c.kind;
        }
    }
    EXPECT_EQ(CloneShape(nullptr), nullptr);
}

// The relation runs one way, from a kind to its bases: MapNodeMono is a MapNode, but MapNode is
// not a MapNodeMono. It also reaches past the nearest base, as BmpRectFrag counts both as
// BmpRectStream and as BmpRect.
TEST(ShapeKind, KindTestsFollowTheKindTreeNotTheClasses) {
    struct Case {
        ShapeKind kind, base;
        bool isA;
    };
    // The false rows matter as much as the true ones: SlineHide is not a Sline and DimPlan is not
    // a DimLine, however close the names are, so code that tests for the one kind does not catch
    // the other.
    const Case cases[] = {
        {ShapeKinds::MapNodeMono, ShapeKinds::MapNode, true},
        {ShapeKinds::TsNode, ShapeKinds::MapNode, true},
        {ShapeKinds::MapNode, ShapeKinds::MapNodeMono, false},
        {ShapeKinds::BmpRectFrag, ShapeKinds::BmpRectStream, true},
        {ShapeKinds::BmpRectFrag, ShapeKinds::BmpRect, true},
        {ShapeKinds::BmpRectFile, ShapeKinds::BmpRectStream, false},
        {ShapeKinds::ParalLine, ShapeKinds::ModifLine, true},
        {ShapeKinds::StretchLine, ShapeKinds::BaseDraw, true},
        {ShapeKinds::SlineHide, ShapeKinds::Sline, false},
        {ShapeKinds::DimPlan, ShapeKinds::DimLine, false},
        {ShapeKinds::DimLine, ShapeKinds::BaseDraw, false},
        {ShapeKinds::Voronka, ShapeKinds::Shape, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KindIsA(c.kind, c.base), c.isA) << c.kind << " / " << c.base;
    }
}

}  // namespace
