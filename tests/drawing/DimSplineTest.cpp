// The curve length dimension: picking a curve and placing the label, its text when new and
// when read back, the label-only hit test, moving the label, and the stored element.
#include <gtest/gtest.h>

#include <memory>

#include "common/FakeHost.h"
#include "common/LocaleGuard.h"
#include "common/PlanScene.h"
#include "drawing/dimensions/DimSpline.h"
#include "drawing/dimensions/DimSplineXml.h"
#include "drawing/lines/Spline.h"
#include "model/shape/ViewPort.h"
#include "model/tools/create/ConstructionToolTable.h"
#include "platform/graphics/Font.h"

namespace {

// Drives a closed curve through the dimension's own construction tool: one click picks the curve,
// the next places the label. The points and the step live in the dimension, so the tests read them
// there after the tool has gone. Text and Reread pass the dimension through its stored form and
// back, which shows where a read dimension differs from a new one. The viewport is one shared
// object, so a click or hit test acts on the position set last.
struct DimOnPlan : ::testing::Test {
    PlanSceneViews views;
    FakeHost host;
    ManagPlan* plan = nullptr;
    Spline* curve = nullptr;
    ViewPort vp;

    void SetUp() override {
        plan = views.ownPlans[1].get();
        auto s = std::make_unique<Spline>();
        for (PointD p : {PointD(0, 0), PointD(3, 0), PointD(3, 4)}) s->points.push_back(DimPoint::DimPointXY(p.x, p.y));
        s->bOpenSpline = false;
        s->number = 2;
        s->picsPlan = 0.1;
        curve = s.get();
        // The release hands the raw pointer over, so the curve outlives this function; `curve`
        // only watches it.
        plan->list2.PushBack(s.release());
        vp.CreateMatrix();
        // The scale is 100 pixels to the metre with the origin at pixel (100, 600). World (3, 4)
        // is drawn at (3, -4), which lands on pixel (400, 200).
        vp.SetMatrix(Matrix(100, 0, 0, 100, 100, 600));
    }
    ViewPort* At(PointD p) {
        vp.mouseWorld = p;
        vp.mouseDraw = PointD(p.x, -p.y);
        return &vp;
    }
    // Clicks at the points through the dimension's own tool, as the plan hands them on.
    void Click(DimSpline& dim, std::initializer_list<PointD> at) {
        // The tool lives for this one call, so clicks that belong to one undo history must come in
        // a single list or use a tool held by the test.
        const std::unique_ptr<ConstructionTool> tool = MakeConstructionTool(dim);
        for (PointD p : at) tool->OnClick(At(p));
    }
    // Picks the curve at its control point (3, 0) and puts the label at `label`.
    DimSpline Make(PointD label) {
        DimSpline dim;
        Click(dim, {{3, 0}, label});
        return dim;
    }
    static std::string Text(DimSpline& d) {
        XmlDoc doc;
        doc.AddRoot("name");
        d.WriteXml(doc);
        return doc.ToString();
    }
    // Gives null both when the text has no Object element and when ReadDimSpline refuses the one
    // it has.
    static std::unique_ptr<DimSpline> Reread(const std::string& text) {
        XmlDoc doc;
        doc.LoadStream(text);
        const auto objects = doc.FindChildren(doc.Lines(), "Object");
        return objects.empty() ? nullptr : ReadDimSpline(doc, objects.front());
    }
};

}  // namespace

TEST_F(DimOnPlan, ANewDimensionShowsTheCurvesLength) {
    DimSpline miss;
    Click(miss, {{10, 10}});
    EXPECT_EQ(miss.CurrentStep(), DimSpline::Step::Pick);
    EXPECT_EQ(host.Messages().back(), "Укажите сплайн");
    DimSpline dim = Make({5, 5});
    EXPECT_TRUE(dim.IsComplete());
    EXPECT_EQ(dim.CurrentStep(), DimSpline::Step::Done);
    // The sides between the control points add up to 3 + 4 + 5 = 12, so 13.2 can only come from
    // measuring along the smooth curve.
    EXPECT_EQ(dim.Label(), "L=13.2") << "the closed curve as drawn, 13.16 m";
    EXPECT_EQ(dim.SplineNumber(), 2);
    // Moves a control point from y = 4 to 40 after the label was placed; the length was fixed when
    // the dimension was made.
    curve->points[2].y = 40;
    EXPECT_EQ(dim.Label(), "L=13.2") << "never recomputed";
}

TEST_F(DimOnPlan, TakingThePickBackPicksTheCurveAgain) {
    DimSpline dim;
    const std::unique_ptr<ConstructionTool> tool = MakeConstructionTool(dim);
    EXPECT_FALSE(tool->UndoPoint()) << "nothing picked";
    tool->OnClick(At({3, 0}));
    ASSERT_TRUE(tool->UndoPoint());
    EXPECT_TRUE(dim.points.empty());
    EXPECT_EQ(dim.CurrentStep(), DimSpline::Step::Pick) << "the next click picks a curve, not the label";
    // A click that misses must leave the undone point available, because the redo below still has
    // to bring it back.
    tool->OnClick(At({20, 20}));
    EXPECT_EQ(host.Messages().back(), "Укажите сплайн");
    EXPECT_TRUE(dim.points.empty());
    ASSERT_TRUE(tool->RedoPoint());
    EXPECT_EQ(dim.CurrentStep(), DimSpline::Step::Label);
    tool->OnClick(At({5, 5}));
    EXPECT_TRUE(dim.IsComplete());
    EXPECT_EQ(dim.points[0], DimPoint::DimPointXY(3, 0)) << "the point given back stays the arrow's";
}

// Covers the label box as the only target of a click, then the two edit clicks that move it.
TEST_F(DimOnPlan, OnlyTheLabelIsHitAndItMoves) {
    DimSpline dim = Make({5, 5});
    const QRectF box = dim.LabelBox();
    ASSERT_GT(box.width(), 0.0);
    // The font size 0.16 is in world units, so the box can be compared with world points without a
    // scale.
    EXPECT_NEAR(box.height(), Font("Arial", 0.16).GetHeight(), 1e-9);
    // The label stands above its anchor (5, 5), from x 5 to the right.
    EXPECT_TRUE(dim.HitTest(nullptr, At({5 + box.width() / 2, 5 + box.height() / 2})));
    EXPECT_FALSE(dim.HitTest(nullptr, At({5 + box.width() / 2, 5 - 0.01}))) << "below the underline";
    EXPECT_FALSE(dim.HitTest(nullptr, At({3, 2.5}))) << "the arrow is not hit";
    // With dimension lines switched off, the same point that was hit above must miss. The flag is
    // put back because the move below starts from a hit.
    views.Data().bShowDimLine = false;
    EXPECT_FALSE(dim.HitTest(nullptr, At({5 + box.width() / 2, 5 + box.height() / 2})));
    views.Data().bShowDimLine = true;
    // Besides checking the hit, this leaves the viewport on the label, and the first edit click
    // below uses that position through &vp.
    ASSERT_TRUE(dim.HitTest(nullptr, At({5 + box.width() / 2, 5 + box.height() / 2})));
    dim.OnEditClick(&vp);
    EXPECT_EQ(dim.editState, kEditMoveLabel);
    // The first edit click takes hold of the label and the second puts it down, so the edit
    // returns to idle here. points[1] is the label's anchor, while points[0] stays at the arrow.
    dim.OnEditClick(At({-2, 1}));
    EXPECT_EQ(dim.editState, kEditIdle);
    EXPECT_DOUBLE_EQ(dim.points[1].x, -2);
    EXPECT_DOUBLE_EQ(dim.LabelBox().x(), -2) << "the box goes with the label";
    EXPECT_TRUE(dim.HitTest(nullptr, At({-2 + box.width() / 2, 1 + box.height() / 2})));
}

TEST_F(DimOnPlan, ReadBackItShowsTheStoredLengthInMetres) {
    // The stored number must keep its decimal point in each locale; a comma would break both the
    // text comparison and the reading.
    for (const char* locale : kNumberTestLocales) {
        LocaleGuard guard(locale);
        DimSpline dim = Make({5, 5});
        const std::string text = Text(dim);
        EXPECT_NE(text.find("<Object type=\"DimSpline\">\n<orientNumber>1</orientNumber>\n<length>13.1632</length>\n"
                            "<rc>252</rc>\n<gc>75</gc>\n<bc>217</bc>\n<splNum>2</splNum>\n<vecBeg>\n"),
                  std::string::npos)
            << text;
        auto back = Reread(text);
        ASSERT_TRUE(back) << locale;
        // A new dimension rounds to one decimal without a unit, while a read one shows the stored
        // 13.1632 with two decimals and the unit.
        EXPECT_EQ(back->Label(), "L=13.16м");
        EXPECT_EQ(back->CurrentStep(), DimSpline::Step::Pick) << "a read dimension keeps step 0";
        EXPECT_TRUE(back->IsComplete());
        EXPECT_TRUE(back->HitTest(nullptr, At({5 + back->LabelBox().width() / 2, 5.05})));
        // Writing the read dimension again must give the same text, although its label and step
        // differ from those of the new one.
        EXPECT_EQ(Text(*back), text);
    }
    const std::string header = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<name>\n<Object type=\"DimSpline\">\n";
    const std::string point = "<DimPoint>\n<x>1</x>\n<y>2</y>\n</DimPoint>\n";
    // Both end points are required: a missing vecBeg here, or a missing vecEnd in the next check,
    // yields no dimension. The length may be absent, as the last case shows.
    EXPECT_EQ(Reread(header + "<vecEnd>\n" + point + "</vecEnd>\n</Object>\n</name>\n"), nullptr);
    EXPECT_EQ(Reread(header + "<vecBeg>\n" + point + "</vecBeg>\n</Object>\n</name>\n"), nullptr);
    auto bare = Reread(header + "<vecBeg>\n" + point + "</vecBeg>\n<vecEnd>\n" + point + "</vecEnd>\n</Object>\n</name>\n");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->Label(), "") << "no length, no label";
}
