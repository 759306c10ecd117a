// The tool-mode code table of the shape factory and the class order of the shape copier.
#include <gtest/gtest.h>

#include <map>

#include "../ModelTestShapes.h"
#include "model/shape/ShapeFactory.h"

namespace {

// Every code from -5 to 45 is tried, 51 in all. The 25 in the table must give their kind, and the
// other 26 must give no kind and a null shape. Codes outside the table are therefore checked as
// strictly as those in it, including the gaps such as 2, 5 and 7.
TEST(ShapeFactory, CodeTable) {
    const std::map<int, ShapeKind> makers = {
        {1, ShapeKind::Sline},        {3, ShapeKind::MapNode},      {4, ShapeKind::MapNodeMono},
        {6, ShapeKind::Orientir},     {8, ShapeKind::BmpRectFile},  {9, ShapeKind::BmpRectStream},
        {10, ShapeKind::BmpRectFrag}, {11, ShapeKind::RectShape},   {12, ShapeKind::DimLine},
        {13, ShapeKind::DimPlan},     {14, ShapeKind::DimAngle},    {17, ShapeKind::MyText},
        {18, ShapeKind::TsNode},      {19, ShapeKind::Voronka},     {22, ShapeKind::ParalLine},
        {23, ShapeKind::PerpenLine},  {24, ShapeKind::StretchLine}, {25, ShapeKind::FilletLine},
        {26, ShapeKind::ChangeParam}, {27, ShapeKind::Spline},      {28, ShapeKind::DimSpline},
        {30, ShapeKind::OrientLine},  {31, ShapeKind::LineView},    {32, ShapeKind::SlineHide},
        {34, ShapeKind::PointMulti2},
    };
    // std::map silently drops a second entry with the same key, so a code typed twice would shrink
    // the table without a word; the size check catches that.
    ASSERT_EQ(makers.size(), 25u);
    for (int code = -5; code <= 45; ++code) {
        auto it = makers.find(code);
        std::optional<ShapeKind> kind = ShapeKindOfCode(static_cast<ToolCode>(code));
        if (it == makers.end()) {
            EXPECT_FALSE(kind.has_value()) << "code " << code;
            EXPECT_EQ(CreateShape(static_cast<ToolCode>(code)), nullptr) << "code " << code;
        } else {
            // An assertion that ends the test here, because the next line dereferences the
            // optional.
            ASSERT_TRUE(kind.has_value()) << "code " << code;
            EXPECT_EQ(*kind, it->second) << "code " << code;
        }
    }
}

// Each case gives a TestShape nothing but a kind, so the result depends on the kind alone. An
// empty copiedAs means that the kind has no copy.
TEST(ShapeFactory, CloneOrderDecidesTheCopiedClass) {
    struct Case {
        ShapeKind kind;
        std::optional<ShapeKind> copiedAs;
    };
    // Being copyable does not follow from the parent kind: BmpRectFrag is copied as itself while
    // BmpRectStream, which it counts as, is not copied at all.
    const Case cases[] = {
        {ShapeKind::MapNodeOrient, ShapeKind::MapNode},   // a vertex comes back as a plain node
        {ShapeKind::MapNodeMono, ShapeKind::MapNodeMono},
        {ShapeKind::TsNode, ShapeKind::TsNode},
        {ShapeKind::MapNode, ShapeKind::MapNode},
        {ShapeKind::Orientir, ShapeKind::Orientir},
        {ShapeKind::BmpRectFrag, ShapeKind::BmpRectFrag},
        {ShapeKind::DimPlan, ShapeKind::DimPlan},
        {ShapeKind::Arc1, ShapeKind::Arc1},
        {ShapeKind::PointMulti2, ShapeKind::PointMulti2},
        {ShapeKind::Sline, ShapeKind::Sline},
        {ShapeKind::Voronka, ShapeKind::Voronka},
        {ShapeKind::BmpRect, std::nullopt},
        {ShapeKind::BmpRectFile, std::nullopt},
        {ShapeKind::BmpRectStream, std::nullopt},
        {ShapeKind::SlineHide, std::nullopt},
        {ShapeKind::OrientLine, std::nullopt},
        {ShapeKind::LineView, std::nullopt},
        {ShapeKind::ParalLine, std::nullopt},
        {ShapeKind::StretchLine, std::nullopt},
        {ShapeKind::ChangeParam, std::nullopt},
        {ShapeKind::FilletLine, std::nullopt},
    };
    for (const Case& c : cases) {
        TestShape s(c.kind);
        EXPECT_EQ(CloneKindOf(s), c.copiedAs) << static_cast<int>(c.kind);
        if (!c.copiedAs) {
            // CloneShape is called just for the kinds without a copy, where it must return null
            // and so leaves nothing to free.
            EXPECT_EQ(CloneShape(&s), nullptr) << static_cast<int>(c.kind);
        }
    }
    EXPECT_EQ(CloneShape(nullptr), nullptr);
}

// The relation runs one way and over several levels: TsNode counts as MapNode, MapNode does not
// count as MapNodeMono, and BmpRectFrag counts as both BmpRectStream and BmpRect.
TEST(ShapeKind, KindTestsFollowTheKindTreeNotTheClasses) {
    struct Case {
        ShapeKind kind, base;
        bool isA;
    };
    const Case cases[] = {
        {ShapeKind::MapNodeMono, ShapeKind::MapNode, true},
        {ShapeKind::TsNode, ShapeKind::MapNode, true},
        {ShapeKind::MapNode, ShapeKind::MapNodeMono, false},
        {ShapeKind::BmpRectFrag, ShapeKind::BmpRectStream, true},
        {ShapeKind::BmpRectFrag, ShapeKind::BmpRect, true},
        {ShapeKind::BmpRectFile, ShapeKind::BmpRectStream, false},
        {ShapeKind::ParalLine, ShapeKind::ModifLine, true},
        {ShapeKind::StretchLine, ShapeKind::BaseDraw, true},
        {ShapeKind::SlineHide, ShapeKind::Sline, false},
        {ShapeKind::DimPlan, ShapeKind::DimLine, false},
        {ShapeKind::DimLine, ShapeKind::BaseDraw, false},
        {ShapeKind::Voronka, ShapeKind::Shape, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KindIsA(c.kind, c.base), c.isA) << static_cast<int>(c.kind) << " / " << static_cast<int>(c.base);
    }
}

}  // namespace
