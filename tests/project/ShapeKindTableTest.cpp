// The shape-kind table: every class of the program is found by its code and makes and
// copies its own class; a table whose entries share a code, a class or a reader is refused.
#include <gtest/gtest.h>

#include <set>
#include <typeindex>
#include <typeinfo>

#include "crater/Voronka.h"
#include "drawing/fragments/BmpRectFrag.h"
#include "drawing/constructions/ChangeParam.h"
#include "drawing/dimensions/DimAngle.h"
#include "drawing/dimensions/DimLine.h"
#include "drawing/dimensions/DimPlan.h"
#include "drawing/dimensions/DimSpline.h"
#include "drawing/constructions/FilletLine.h"
#include "drawing/lines/LineView.h"
#include "drawing/text/MyText.h"
#include "drawing/constructions/ParalLine.h"
#include "drawing/constructions/PerpenLine.h"
#include "drawing/lines/RectShape.h"
#include "drawing/lines/Sline.h"
#include "drawing/lines/SlineHide.h"
#include "drawing/lines/Spline.h"
#include "drawing/constructions/StretchLine.h"
#include "model/nodes/MapNode.h"
#include "model/nodes/Orientir.h"
#include "model/nodes/TsNode.h"
#include "model/picture/BmpRectFile.h"
#include "model/picture/BmpRectStream.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ShapeKindTable.h"
#include "photogrammetry/OrientLine.h"
#include "photogrammetry/PointMulti2.h"

namespace {

struct KindCase {
    ToolCode code;
    ShapeKind kind;
    std::type_index made;
    bool copied;  // CloneShape gives a copy of the same class
};

const KindCase kProgramKinds[] = {
    {ToolStereoNode, ShapeKind::MapNode, typeid(MapNode), true},
    {ToolMonoNode, ShapeKind::MapNodeMono, typeid(MapNodeMono), true},
    {ToolOrientir, ShapeKind::Orientir, typeid(Orientir), true},
    {ToolPictureFile, ShapeKind::BmpRectFile, typeid(BmpRectFile), false},
    {ToolPictureStream, ShapeKind::BmpRectStream, typeid(BmpRectStream), false},
    {ToolFragment, ShapeKind::BmpRectFrag, typeid(BmpRectFrag), true},
    {ToolDimLine, ShapeKind::DimLine, typeid(DimLine), true},
    {ToolText, ShapeKind::MyText, typeid(MyText), true},
    {ToolDimPlan, ShapeKind::DimPlan, typeid(DimPlan), true},
    {ToolDimAngle, ShapeKind::DimAngle, typeid(DimAngle), true},
    {ToolParallel, ShapeKind::ParalLine, typeid(ParalLine), false},
    {ToolPerpendicular, ShapeKind::PerpenLine, typeid(PerpenLine), false},
    {ToolStretch, ShapeKind::StretchLine, typeid(StretchLine), false},
    {ToolStation, ShapeKind::TsNode, typeid(TsNode), true},
    {ToolChangeParam, ShapeKind::ChangeParam, typeid(ChangeParam), false},
    {ToolFillet, ShapeKind::FilletLine, typeid(FilletLine), false},
    {ToolStitchLine, ShapeKind::OrientLine, typeid(OrientLine), false},
    {ToolViewLine, ShapeKind::LineView, typeid(LineView), false},
    {ToolPlacePlan, ShapeKind::PointMulti2, typeid(PointMulti2), true},
    {ToolLine, ShapeKind::Sline, typeid(Sline), true},
    {ToolHiddenLine, ShapeKind::SlineHide, typeid(SlineHide), false},
    {ToolRect, ShapeKind::RectShape, typeid(RectShape), true},
    {ToolCurve, ShapeKind::Spline, typeid(Spline), true},
    {ToolCurveDim, ShapeKind::DimSpline, typeid(DimSpline), true},
    {ToolCrater, ShapeKind::Voronka, typeid(Voronka), true},
};

TEST(ShapeKindTable, EveryKindOfTheProgramIsFoundByItsCodeAndMakesItsClass) {
    const ShapeKindTable& table = ShapeKindTable::Program();
    std::set<ShapeKind> expected;
    for (const KindCase& c : kProgramKinds) {
        SCOPED_TRACE(ToolNumber(c.code));
        expected.insert(c.kind);
        const ShapeKindEntry* entry = table.ByCode(c.code);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->kind, c.kind);
        EXPECT_EQ(table.ByKind(c.kind), entry);

        std::unique_ptr<Shape> made = CreateShape(c.code);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(std::type_index(typeid(*made)), c.made);
        EXPECT_EQ(made->Kind(), c.kind);

        std::unique_ptr<Shape> copy = CloneShape(made.get());
        if (c.copied) {
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(std::type_index(typeid(*copy)), c.made);
            EXPECT_NE(copy.get(), made.get());
        } else {
            EXPECT_EQ(copy, nullptr);
        }
    }
    // The vehicle has no tool code: the vehicle dialog makes it. It is copied.
    expected.insert(ShapeKind::CarFrag);
    ASSERT_NE(table.ByKind(ShapeKind::CarFrag), nullptr);
    EXPECT_TRUE(table.ByKind(ShapeKind::CarFrag)->clone);
    // Classes that no code makes: the arc comes from the fillet and angle tools and from files.
    for (ShapeKind codeless : {ShapeKind::Arc1}) {
        expected.insert(codeless);
        const ShapeKindEntry* entry = table.ByKind(codeless);
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->codes.empty());
        EXPECT_FALSE(entry->create);
    }
    // No class is missing (a registration the linker dropped) and none is unaccounted for.
    std::set<ShapeKind> registered;
    for (const ShapeKindEntry& e : table.Entries()) registered.insert(e.kind);
    EXPECT_EQ(registered, expected);
}

TEST(ShapeKindTable, ReadersAreFoundByTheStoredType) {
    const ShapeKindTable& table = ShapeKindTable::Program();
    const struct {
        const char* type;
        ShapeKind kind;
        PhotoReadPass pass;
    } photo[] = {
        {"MapNode", ShapeKind::MapNode, PhotoReadPass::Nodes},
        {"MapNodeMono", ShapeKind::MapNodeMono, PhotoReadPass::Nodes},
        {"BmpRect", ShapeKind::BmpRectStream, PhotoReadPass::Nodes},
        {"DimLine", ShapeKind::DimLine, PhotoReadPass::Lines},
        {"MyText", ShapeKind::MyText, PhotoReadPass::Nodes},
        {"OrientLine", ShapeKind::OrientLine, PhotoReadPass::Lines},
        {"SlineHide", ShapeKind::SlineHide, PhotoReadPass::Lines},
    };
    for (const auto& c : photo) {
        const ShapeKindEntry* entry = table.PhotoReaderOf(c.type);
        ASSERT_NE(entry, nullptr) << c.type;
        EXPECT_EQ(entry->kind, c.kind) << c.type;
        EXPECT_EQ(entry->photoPass, c.pass) << c.type;
    }
    ASSERT_NE(table.PlanReaderOf("DimLine"), nullptr);
    EXPECT_TRUE(table.PlanReaderOf("DimLine")->storedPlan);
    ASSERT_NE(table.PlanReaderOf("MyText"), nullptr);
    EXPECT_TRUE(table.PlanReaderOf("MyText")->storedPlan);
    // A plan's "BmpRect" objects are fragments; vehicles have their own type.
    for (const auto& [type, kind] : {std::pair{"BmpRect", ShapeKind::BmpRectFrag}, std::pair{"CarFrag", ShapeKind::CarFrag}}) {
        ASSERT_NE(table.PlanReaderOf(type), nullptr) << type;
        EXPECT_EQ(table.PlanReaderOf(type)->kind, kind) << type;
    }
    for (const char* type : {"Sline", "RectShape", "Spline", "DimSpline"}) {
        ASSERT_NE(table.PlanReaderOf(type), nullptr) << type;
        EXPECT_TRUE(table.PlanReaderOf(type)->storedPlan) << type;
    }
    EXPECT_EQ(table.PlanReaderOf("SlineHide"), nullptr) << "hidden lines live on photographs";
    for (const char* type : {"DimPlan", "Arc1"}) {
        ASSERT_NE(table.PlanReaderOf(type), nullptr) << type;
        EXPECT_TRUE(table.PlanReaderOf(type)->storedPlan) << type;
        EXPECT_EQ(table.PhotoReaderOf(type), nullptr) << type;
    }
    EXPECT_EQ(table.PlanReaderOf("MapNode"), nullptr);
    EXPECT_EQ(table.PhotoReaderOf("Unknown"), nullptr);
}

ShapeKindEntry Entry(ShapeKind kind, std::vector<ToolCode> codes, const char* xmlType = "") {
    ShapeKindEntry e;
    e.kind = kind;
    e.codes = std::move(codes);
    e.xmlType = xmlType;
    return e;
}

ShapeXmlReader NoReader() {
    return [](const XmlDoc&, const XmlDoc::LineRange&, const ShapeReadContext&) { return std::unique_ptr<Shape>(); };
}

TEST(ShapeKindTable, EntriesThatShareACodeAClassOrAReaderAreRefused) {
    ShapeKindEntry planA = Entry(ShapeKind::Sline, {}, "Sline"), planB = Entry(ShapeKind::Spline, {}, "Sline");
    planA.planReader = planB.planReader = NoReader();
    ShapeKindEntry photoA = Entry(ShapeKind::Sline, {}, "Sline"), photoB = Entry(ShapeKind::Spline, {}, "Sline");
    photoA.photoReader = photoB.photoReader = NoReader();
    const struct {
        const char* what;
        std::vector<ShapeKindEntry> entries;
    } refused[] = {
        {"one code", {Entry(ShapeKind::DimLine, {ToolDimLine}), Entry(ShapeKind::DimPlan, {ToolDimLine})}},
        {"one class", {Entry(ShapeKind::DimLine, {ToolDimLine}), Entry(ShapeKind::DimLine, {})}},
        {"a code of another class", {Entry(ShapeKind::DimLine, {ToolDimPlan})}},
        {"one plan reader type", {planA, planB}},
        {"one photograph reader type", {photoA, photoB}},
    };
    for (const auto& c : refused) EXPECT_THROW(ShapeKindTable{c.entries}, ShapeKindTableError) << c.what;

    // One type may be read on photographs by one class and on plans by another.
    ShapeKindEntry onPlan = Entry(ShapeKind::Spline, {}, "Sline");
    onPlan.planReader = NoReader();
    EXPECT_NO_THROW(ShapeKindTable({photoA, onPlan}));
}

TEST(ShapeKindTable, AnAddedDuplicateIsRefusedAndTheTableStaysAsItWas) {
    ShapeKindTable table({Entry(ShapeKind::DimLine, {ToolDimLine})});
    EXPECT_THROW(table.Add(Entry(ShapeKind::DimPlan, {ToolDimLine})), ShapeKindTableError);
    ASSERT_EQ(table.Entries().size(), 1u);
    EXPECT_EQ(table.ByCode(ToolDimLine)->kind, ShapeKind::DimLine);
    EXPECT_EQ(table.ByKind(ShapeKind::DimPlan), nullptr);

    table.Add(Entry(ShapeKind::DimPlan, {ToolDimPlan}));
    EXPECT_EQ(table.ByCode(ToolDimPlan)->kind, ShapeKind::DimPlan);
    table.Remove(ShapeKind::DimPlan);
    EXPECT_EQ(table.ByCode(ToolDimPlan), nullptr);
    EXPECT_EQ(table.ByCode(ToolDimLine)->kind, ShapeKind::DimLine);
}

}  // namespace
