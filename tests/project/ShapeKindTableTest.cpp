// The shape-kind table: every class of the program is found by its code and makes and
// copies its own class; a table whose entries share a code, a class or a reader is refused.
#include <gtest/gtest.h>

#include <set>
#include <typeindex>
#include <typeinfo>

#include "common/ShapeBaseFields.h"
#include "crater/Voronka.h"
#include "drawing/lines/Arc1.h"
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
#include "model/shape/ShapeList.h"
#include "photogrammetry/OrientLine.h"
#include "photogrammetry/PointMulti2.h"

namespace {

// What the table must hold for one tool code. The class is kept as a std::type_index, since a
// std::type_info cannot be copied into a field.
struct KindCase {
    ToolCode code;
    ShapeKind kind;
    std::type_index made;
    bool copied;  // CloneShape gives a copy of the same class
};

// The kinds that a tool code makes, one row each. A new kind with a tool needs a row here, or the
// comparison of whole sets at the end of the next test fails.
const KindCase kProgramKinds[] = {
    {ToolStereoNode, ShapeKinds::MapNode, typeid(MapNode), true},
    {ToolMonoNode, ShapeKinds::MapNodeMono, typeid(MapNodeMono), true},
    {ToolOrientir, ShapeKinds::Orientir, typeid(Orientir), true},
    {ToolPictureFile, ShapeKinds::BmpRectFile, typeid(BmpRectFile), false},
    {ToolPictureStream, ShapeKinds::BmpRectStream, typeid(BmpRectStream), false},
    {ToolFragment, ShapeKinds::BmpRectFrag, typeid(BmpRectFrag), true},
    {ToolDimLine, ShapeKinds::DimLine, typeid(DimLine), true},
    {ToolText, ShapeKinds::MyText, typeid(MyText), true},
    {ToolDimPlan, ShapeKinds::DimPlan, typeid(DimPlan), true},
    {ToolDimAngle, ShapeKinds::DimAngle, typeid(DimAngle), true},
    {ToolParallel, ShapeKinds::ParalLine, typeid(ParalLine), false},
    {ToolPerpendicular, ShapeKinds::PerpenLine, typeid(PerpenLine), false},
    {ToolStretch, ShapeKinds::StretchLine, typeid(StretchLine), false},
    {ToolStation, ShapeKinds::TsNode, typeid(TsNode), true},
    {ToolChangeParam, ShapeKinds::ChangeParam, typeid(ChangeParam), false},
    {ToolFillet, ShapeKinds::FilletLine, typeid(FilletLine), false},
    {ToolStitchLine, ShapeKinds::OrientLine, typeid(OrientLine), false},
    {ToolViewLine, ShapeKinds::LineView, typeid(LineView), false},
    {ToolPlacePlan, ShapeKinds::PointMulti2, typeid(PointMulti2), true},
    {ToolLine, ShapeKinds::Sline, typeid(Sline), true},
    {ToolHiddenLine, ShapeKinds::SlineHide, typeid(SlineHide), false},
    {ToolRect, ShapeKinds::RectShape, typeid(RectShape), true},
    {ToolCurve, ShapeKinds::Spline, typeid(Spline), true},
    {ToolCurveDim, ShapeKinds::DimSpline, typeid(DimSpline), true},
    {ToolCrater, ShapeKinds::Voronka, typeid(Voronka), true},
};

// Each row is followed from code to entry, from kind to entry, then to a made shape and to its
// copy. The kinds met on the way are gathered in `expected`, which is finally compared with
// everything registered.
TEST(ShapeKindTable, EveryKindOfTheProgramIsFoundByItsCodeAndMakesItsClass) {
    const ShapeKindTable& table = ShapeKindTable::Program();
    std::set<ShapeKind> expected;
    for (const KindCase& c : kProgramKinds) {
        SCOPED_TRACE(ToolNumber(c.code));
        expected.insert(c.kind);
        const ShapeKindEntry* entry = table.ByCode(c.code);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->kind, c.kind);
        // Pointers are compared, so both lookups must lead to the very same entry and not to two
        // entries that look alike.
        EXPECT_EQ(table.ByKind(c.kind), entry);

        std::unique_ptr<Shape> made = CreateShape(c.code);
        ASSERT_NE(made, nullptr);
        // typeid of the dereferenced pointer gives the object's real class. It is checked apart
        // from Kind(), because a class could report the right kind and still be the wrong class,
        // or the reverse.
        EXPECT_EQ(std::type_index(typeid(*made)), c.made);
        EXPECT_EQ(made->Kind(), c.kind);

        std::unique_ptr<Shape> copy = CloneShape(made.get());
        if (c.copied) {
            ASSERT_NE(copy, nullptr);
            // A derived class that inherited its base's copying would give back a base object;
            // comparing the real class of the copy shows that.
            EXPECT_EQ(std::type_index(typeid(*copy)), c.made);
            EXPECT_NE(copy.get(), made.get());
        } else {
            EXPECT_EQ(copy, nullptr);
        }
    }
    // The vehicle has no tool code: the vehicle dialog makes it. It is copied.
    expected.insert(ShapeKinds::CarFrag);
    ASSERT_NE(table.ByKind(ShapeKinds::CarFrag), nullptr);
    EXPECT_TRUE(table.ByKind(ShapeKinds::CarFrag)->clone);
    // Classes that no code makes: the arc comes from the fillet and angle tools and from files.
    for (ShapeKind codeless : {ShapeKinds::Arc1}) {
        expected.insert(codeless);
        const ShapeKindEntry* entry = table.ByKind(codeless);
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->codes.empty());
        // With neither codes nor a maker the entry can still be found by its kind, but CreateShape
        // has no way to it.
        EXPECT_FALSE(entry->create);
    }
    // No class is missing (a registration the linker dropped) and none is unaccounted for.
    std::set<ShapeKind> registered;
    for (const ShapeKindEntry& e : table.Entries()) registered.insert(e.kind);
    // Sets are compared, so a kind that is missing and a kind too many both fail: the 25 rows
    // above plus CarFrag and Arc1 make 27 kinds.
    EXPECT_EQ(registered, expected);
}

// A shape of the entry's class: its own maker, or for a class no tool makes one built here.
std::unique_ptr<Shape> MadeOfKind(const ShapeKindEntry& entry) {
    // An entry's maker may be empty, so it is tested before it is called.
    if (entry.create) return entry.create();
    if (entry.kind == ShapeKinds::Arc1) return std::make_unique<Arc1>(PointD(1, 2), 5.0, 10.0f, 80.0f, true);
    // A null tells the caller that a kind has neither a maker nor a case here; the caller's
    // assertion then fails with a hint instead of passing the kind over.
    return nullptr;
}

// Goes over the table itself and not over a list of its own, so a newly registered kind that can
// be copied is checked without a change here, as long as MadeOfKind can build it.
TEST(ShapeKindTable, EveryCopiedKindsCopyCarriesEveryBaseFieldButTheOwner) {
    // The nodes and the list are declared outside the loop because the shapes are given their
    // addresses; they outlive every shape made in it.
    MapNode a, b;
    ShapeList list;
    for (const ShapeKindEntry& entry : ShapeKindTable::Program().Entries()) {
        if (!entry.clone) continue;
        SCOPED_TRACE(std::string(entry.kind.Name()));
        std::unique_ptr<Shape> made = MadeOfKind(entry);
        ASSERT_NE(made, nullptr) << "a copied class the test cannot make: give MadeOfKind a maker";
        SetDistinctBaseFields(*made, &a, &b, &list);
        // The entry's own function is called and not CloneShape, so what is tested is surely this
        // entry's copying and not the choice of an entry.
        const std::unique_ptr<Shape> copy = entry.clone(*made);
        ASSERT_NE(copy, nullptr);
        // What a class's own rule gives its copy afresh: a node copy's measuring object and
        // complete flag are a new shape's; a label's copy, without its edit backup, is at rest.
        if (copy->IsA(ShapeKinds::MapNode)) {
            // First the fresh values are checked, then they are overwritten with the original's,
            // so that the comparison of all base fields below does not stumble over them. The
            // order matters: overwritten first, the checks would only see the original's values.
            // The test by IsA takes in the kinds under MapNode too, such as MapNodeMono and
            // TsNode.
            EXPECT_EQ(copy->orientNumber, 1);
            EXPECT_FALSE(copy->complete);
            copy->orientNumber = made->orientNumber;
            copy->complete = made->complete;
        }
        if (copy->IsA(ShapeKinds::MyText)) {
            // The same two steps as for nodes: check the state the copy starts with, then level it
            // for the comparison.
            EXPECT_EQ(copy->editState, kEditIdle);
            copy->editState = made->editState;
        }
        ExpectBaseFieldsCopied(*copy, *made);
    }
}

// The stored type is looked up separately for photographs and for plans, and the same name may
// lead to different classes: "BmpRect" gives BmpRectStream on a photograph and BmpRectFrag on a
// plan.
TEST(ShapeKindTable, ReadersAreFoundByTheStoredType) {
    const ShapeKindTable& table = ShapeKindTable::Program();
    const struct {
        const char* type;
        ShapeKind kind;
        // The reading pass the entry must be assigned to; in these rows the line-like kinds belong
        // to Lines, and nodes, pictures and labels to Nodes.
        PhotoReadPass pass;
    } photo[] = {
        {"MapNode", ShapeKinds::MapNode, PhotoReadPass::Nodes},
        {"MapNodeMono", ShapeKinds::MapNodeMono, PhotoReadPass::Nodes},
        {"BmpRect", ShapeKinds::BmpRectStream, PhotoReadPass::Nodes},
        {"DimLine", ShapeKinds::DimLine, PhotoReadPass::Lines},
        {"MyText", ShapeKinds::MyText, PhotoReadPass::Nodes},
        {"OrientLine", ShapeKinds::OrientLine, PhotoReadPass::Lines},
        {"SlineHide", ShapeKinds::SlineHide, PhotoReadPass::Lines},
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
    for (const auto& [type, kind] : {std::pair{"BmpRect", ShapeKinds::BmpRectFrag}, std::pair{"CarFrag", ShapeKinds::CarFrag}}) {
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
        // A type with a reader on one side only must give null on the other; the lookup does not
        // fall back to the plan's reader.
        EXPECT_EQ(table.PhotoReaderOf(type), nullptr) << type;
    }
    EXPECT_EQ(table.PlanReaderOf("MapNode"), nullptr);
    // A type that nobody registered gives null and no exception, so a caller has to test the
    // result before using it.
    EXPECT_EQ(table.PhotoReaderOf("Unknown"), nullptr);
}

// Builds an entry with just the keys that can clash. Maker, copier and readers are left as a new
// entry has them, and a test adds a reader where it needs one.
ShapeKindEntry Entry(ShapeKind kind, std::vector<ToolCode> codes, const char* xmlType = "") {
    ShapeKindEntry e;
    e.kind = kind;
    e.codes = std::move(codes);
    e.xmlType = xmlType;
    return e;
}

// A reader that can be called but yields no shape. It makes an entry count as having a reader; the
// tests below only register it.
ShapeXmlReader NoReader() {
    return [](const XmlDoc&, const XmlDoc::LineRange&, const ShapeReadContext&) { return std::unique_ptr<Shape>(); };
}

TEST(ShapeKindTable, EntriesThatShareACodeAClassOrAReaderAreRefused) {
    // The two entries differ in kind and have no codes, so the shared type "Sline" together with a
    // reader on the same side is all they can clash over.
    ShapeKindEntry planA = Entry(ShapeKinds::Sline, {}, "Sline"), planB = Entry(ShapeKinds::Spline, {}, "Sline");
    planA.planReader = planB.planReader = NoReader();
    ShapeKindEntry photoA = Entry(ShapeKinds::Sline, {}, "Sline"), photoB = Entry(ShapeKinds::Spline, {}, "Sline");
    photoA.photoReader = photoB.photoReader = NoReader();
    // Each row breaks a single rule, so a failure points at the check that is gone. The ToolMove
    // row holds one entry only: it is refused for the code itself, not for a duplicate.
    const struct {
        const char* what;
        std::vector<ShapeKindEntry> entries;
    } refused[] = {
        {"one code", {Entry(ShapeKinds::DimLine, {ToolDimLine}), Entry(ShapeKinds::DimPlan, {ToolDimLine})}},
        {"one class", {Entry(ShapeKinds::DimLine, {ToolDimLine}), Entry(ShapeKinds::DimLine, {})}},
        {"a mode of the frame's own", {Entry(ShapeKinds::DimLine, {ToolMove})}},
        {"one plan reader type", {planA, planB}},
        {"one photograph reader type", {photoA, photoB}},
    };
    // The constructor does the checking, so a table with clashing entries never comes into being.
    for (const auto& c : refused) EXPECT_THROW(ShapeKindTable{c.entries}, ShapeKindTableError) << c.what;

    // One type may be read on photographs by one class and on plans by another.
    ShapeKindEntry onPlan = Entry(ShapeKinds::Spline, {}, "Sline");
    // Both entries carry the type "Sline", but photoA reads it on photographs and this one on
    // plans, so the type is unique on each side.
    onPlan.planReader = NoReader();
    EXPECT_NO_THROW(ShapeKindTable({photoA, onPlan}));
}

// Add must either take the whole entry or change nothing: after the refusal the count, the owner
// of the code and the lookup by kind are all looked at, so an entry left half registered would
// show.
TEST(ShapeKindTable, AnAddedDuplicateIsRefusedAndTheTableStaysAsItWas) {
    ShapeKindTable table({Entry(ShapeKinds::DimLine, {ToolDimLine})});
    EXPECT_THROW(table.Add(Entry(ShapeKinds::DimPlan, {ToolDimLine})), ShapeKindTableError);
    ASSERT_EQ(table.Entries().size(), 1u);
    EXPECT_EQ(table.ByCode(ToolDimLine)->kind, ShapeKinds::DimLine);
    EXPECT_EQ(table.ByKind(ShapeKinds::DimPlan), nullptr);

    // The kind refused a moment ago is accepted with a code of its own, which shows that the
    // failed attempt did not leave the kind marked as taken.
    table.Add(Entry(ShapeKinds::DimPlan, {ToolDimPlan}));
    EXPECT_EQ(table.ByCode(ToolDimPlan)->kind, ShapeKinds::DimPlan);
    table.Remove(ShapeKinds::DimPlan);
    EXPECT_EQ(table.ByCode(ToolDimPlan), nullptr);
    // Removing one entry must clear its code and still leave the other entry within reach by its
    // own code.
    EXPECT_EQ(table.ByCode(ToolDimLine)->kind, ShapeKinds::DimLine);
}

}  // namespace
