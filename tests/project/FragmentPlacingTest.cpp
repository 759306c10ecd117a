// The picture fragment on the plan: laying by axis and anchor, placing and edit clicks
// with their node bindings, the +/- presses, the copy of an explicit width, and the plan
// reader through the "Plan" stream of a real compound file.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "common/FakeFrame.h"
#include "common/FakeHost.h"
#include "common/JpegFiles.h"
#include "common/TempFolder.h"
#include "drawing/fragments/BmpRectFrag.h"
#include "drawing/tools/FragmentTool.h"
#include "model/manag/ManagList.h"
#include "model/manag/ManagPlan.h"
#include "model/nodes/MapNode.h"
#include "model/shape/ViewPort.h"
#include "model/xml/StgFile.h"
#include "project/PlanXml.h"

namespace {

// A point with coordinates only, tied to no node. Tests that need a tie build a DimPoint with the
// node's number and pages instead.
DimPoint Free(double x, double y) { return DimPoint::DimPointXY(x, y); }

class FragmentOnPlan : public ::testing::Test {
protected:
    PictureBytes Jpeg(int w, int h) { return JpegBytes(dir, w, h); }
    // A fragment of 651 x 1700 mm with its anchor at (0.1, 0.05) m.
    std::unique_ptr<BmpRectFrag> Sized() {
        // The sizes and the anchor are set before LoadFromStream because loading also lays the
        // corners. The explicit width of 1700 overrides the 2:1 shape of the 40 x 20 picture.
        auto f = std::make_unique<BmpRectFrag>();
        f->length = 651;
        f->width = 1700;
        f->anchor.SetPosition(0.1, 0.05);
        f->LoadFromStream(Jpeg(40, 20), "k", Free(0, 0), Free(1, 0));
        return f;
    }

    FakeFrame frame;
    FrameScope scope{frame};
    FakeHost host;
    TempFolder dir{"zkv-fragplan"};
};

TEST_F(FragmentOnPlan, AnchorLandsOnAAndTheLongSideRunsAlongAToB) {
    const PointD a{3.0, -2.0};
    // The quarter and half turns show a wrong sign or swapped axes; 30 degrees has both sine and
    // cosine at work. n is u turned by +90 degrees, the direction of the width.
    for (double degrees : {0.0, 90.0, 30.0, 180.0}) {
        const double t = degrees * std::numbers::pi / 180.0;
        const PointD u{std::cos(t), std::sin(t)}, n{-std::sin(t), std::cos(t)};
        auto f = Sized();
        f->points = {Free(a.x, a.y), Free(a.x + 5 * u.x, a.y + 5 * u.y)};
        // Assigning points does not lay the fragment again; a move by zero does, so the corners
        // are read only after it.
        f->Move(0, 0, 0);
        // The axis is 5 m long but gives only the direction; the side keeps its 0.651 m. At 0
        // degrees the corners are (2.9, -2.05), (3.551, -2.05), (3.551, -0.35) and (2.9, -0.35).
        const auto& c = f->Corners();
        // C0 = A - R(t)(0.1, 0.05); then along u by the length, across by the width.
        const PointD c0{a.x - 0.1 * u.x - 0.05 * n.x, a.y - 0.1 * u.y - 0.05 * n.y};
        const PointD want[4] = {c0,
                                {c0.x + 0.651 * u.x, c0.y + 0.651 * u.y},
                                {c0.x + 0.651 * u.x + 1.7 * n.x, c0.y + 0.651 * u.y + 1.7 * n.y},
                                {c0.x + 1.7 * n.x, c0.y + 1.7 * n.y}};
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(c[k].x, want[k].x, 1e-9) << degrees << " corner " << k;
            EXPECT_NEAR(c[k].y, want[k].y, 1e-9) << degrees << " corner " << k;
        }
    }
}

TEST_F(FragmentOnPlan, SecondClickOnTheFirstPointIsNotTaken) {
    auto f = Sized();
    // Takes the laid fragment back to the state before placing, so that the tool starts with the
    // first point.
    f->points.clear();
    f->complete = false;
    FragmentTool tool(*f);
    ViewPort vp;
    vp.mouseWorld = PointD(2, 2);
    tool.OnClick(&vp);
    // Two equal points give no direction, so the click is dropped: one point stays and the tool
    // still waits for the direction, which the click at (2, 5) then gives.
    tool.OnClick(&vp);
    EXPECT_FALSE(f->complete);
    EXPECT_EQ(f->points.size(), 1u);
    EXPECT_EQ(f->CurrentStep(), FragmentTool::Step::Direction);
    vp.mouseWorld = PointD(2, 5);
    tool.OnClick(&vp);
    EXPECT_TRUE(f->complete);
    EXPECT_EQ(f->points.size(), 2u);
}

TEST_F(FragmentOnPlan, EqualStoredAxisPointsAreLaidUnrotated) {
    auto f = std::make_unique<BmpRectFrag>();
    f->length = 2000;
    // With no direction in the stored axis the fragment lies along x. The length of 2000 mm gives
    // 2 m and the unset width follows the picture, 2 / 2 = 1 m, so the corners run from (4, 4) to
    // (6, 5).
    f->LoadFromStream(Jpeg(40, 20), "k", Free(4, 4), Free(4, 4));
    const auto& c = f->Corners();
    EXPECT_EQ(c[0], PointD(4, 4));
    EXPECT_NEAR(c[1].x, 6, 1e-12);
    EXPECT_NEAR(c[1].y, 4, 1e-12);
    EXPECT_NEAR(c[3].y, 5, 1e-12);
}

TEST_F(FragmentOnPlan, EditClicksBindTheNewPointsToTheSnappedNodes) {
    MapNode old, other;
    old.SetXYZ(0, 0, 0);
    other.SetXYZ(20, 20, 0);
    auto f = Sized();
    // Both ends start on the same old node, so a binding that the edit failed to replace would
    // show at either end.
    f->boundNode1 = &old;
    f->boundNode2 = &old;
    ViewPort vp;
    // The point must lie inside the fragment, which spans (-0.1, -0.05) to (0.551, 1.65). The
    // first edit click picks it up, the second sets the anchor and the third turns it.
    vp.mouseWorld = PointD(0.2, 0.5);
    ASSERT_TRUE(f->HitTest(nullptr, &vp));
    f->OnEditClick(&vp);
    // The click that takes the new anchor snaps to `other`.
    f->snapped = true;
    f->nodeUnderCursor = &other;
    f->snapPoint = DimPoint(20, 20, 0, 7, 1, 2, kNotSet);
    f->OnEditClick(&vp);
    EXPECT_EQ(f->boundNode1, &other);
    // The turning click lands on free ground.
    f->snapped = false;
    f->nodeUnderCursor = nullptr;
    vp.mouseWorld = PointD(20, 30);
    f->OnEditClick(&vp);
    EXPECT_EQ(f->boundNode2, nullptr);
    // Following the nodes keeps the point where the edit put it.
    f->UpdateFromNodes();
    // If the first end were still bound to the old node, UpdateFromNodes would pull it back to (0,
    // 0).
    EXPECT_EQ(f->points[0].x, 20.0);
    EXPECT_EQ(f->points[0].y, 20.0);
}

TEST_F(FragmentOnPlan, PressesKeepTheAspectOfAWidthNotSet) {
    // No width is set, so it follows the picture: 1000 mm long and 40 x 20 gives 0.5 m. The
    // presses must keep this ratio whenever the length changes.
    auto f = std::make_unique<BmpRectFrag>();
    f->length = 1000;
    f->LoadFromStream(Jpeg(40, 20), "k", Free(0, 0), Free(1, 0));
    ASSERT_DOUBLE_EQ(f->Height(), 0.5);
    struct Case {
        bool x, y;
        double wantLength, wantWidth;
    } cases[] = {
        {true, false, 1.0840, 0.5420},  // the width follows the length
        {true, true, 1.0840, 0.5420},   // the width starts from the picture's width
        {false, true, 1.0, 0.5420},
    };
    // Ten presses enlarge a side by about 8.4 %, from 1.0 to 1.0840 and from 0.5 to 0.5420. With
    // only y on, the length stays 1.0. Ten presses back must return to the start within 1e-9, so
    // the steps down undo the steps up exactly.
    for (const Case& c : cases) {
        // Each case works on a new copy, since pressing with y on gives the fragment a width of
        // its own, and the next case needs one not set.
        auto g = std::unique_ptr<BmpRectFrag>(static_cast<BmpRectFrag*>(f->Clone()));
        frame.Data().bFragScaleX = c.x;
        frame.Data().bFragScaleY = c.y;
        for (int i = 0; i < 10; ++i) g->ScaleUp();
        EXPECT_NEAR(g->Width(), c.wantLength, 1e-4) << c.x << c.y;
        EXPECT_NEAR(g->Height(), c.wantWidth, 1e-4) << c.x << c.y;
        for (int i = 0; i < 10; ++i) g->ScaleDown();
        EXPECT_NEAR(g->Width(), 1.0, 1e-9);
        EXPECT_NEAR(g->Height(), 0.5, 1e-9);
    }
}

TEST_F(FragmentOnPlan, CopyKeepsAnExplicitWidthAndAnAspectWidth) {
    auto f = Sized();
    std::unique_ptr<BmpRectFrag> copy(static_cast<BmpRectFrag*>(f->Clone()));
    EXPECT_DOUBLE_EQ(copy->Width(), 0.651);
    EXPECT_DOUBLE_EQ(copy->Height(), 1.7);
    EXPECT_EQ(*copy->GetPictureStream(), *f->GetPictureStream());
    // A width of 1.0 counts as not set rather than as 1 mm, so the height comes from the picture:
    // 0.651 / 2 = 0.3255 m.
    f->width = 1.0;
    copy.reset(static_cast<BmpRectFrag*>(f->Clone()));
    EXPECT_DOUBLE_EQ(copy->Height(), 0.651 / 2);
}

// A finished move is one undo step of the plan whose drawing holds the fragment, and none
// of any plan for a fragment no plan holds (a preview, a vehicle's piece), though its
// number names a plan.
TEST_F(FragmentOnPlan, AFinishedMoveIsAnUndoStepOnlyOfThePlanHoldingTheFragment) {
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "held by plan 2" : "held by no plan");
        ManagPlan plan1{1}, plan2{2};
        frame.plans = {{1, &plan1}, {2, &plan2}};
        auto owned = Sized();
        // The number names plan 2 in both rounds, so only the fragment's place in list2 can
        // account for the different outcome.
        owned->orientNumber = 2;
        owned->points = {Free(0, 0), Free(1, 0)};
        owned->Move(0, 0, 0);
        // When held, the plan's list takes ownership and owned becomes null; otherwise owned keeps
        // the fragment. f is a plain pointer that serves both cases.
        BmpRectFrag* f = held ? static_cast<BmpRectFrag*>(plan2.list2.Append(std::move(owned))) : owned.get();
        ViewPort vp;
        vp.mouseWorld = PointD(0.2, 0.5);
        ASSERT_TRUE(f->HitTest(nullptr, &vp));
        // Counted after the fragment is in place, so that only snapshots made by the three clicks
        // are measured.
        const std::size_t before1 = plan1.SnapshotCount(), before2 = plan2.SnapshotCount();
        // Picked up, dropped on a new anchor, turned: the move is finished.
        f->OnEditClick(&vp);
        vp.mouseWorld = PointD(3, 1);
        f->OnEditClick(&vp);
        vp.mouseWorld = PointD(3, 4);
        f->OnEditClick(&vp);
        ASSERT_EQ(f->points.size(), 2u);
        EXPECT_EQ(f->points[1].y, 4.0) << "the move was finished";
        EXPECT_EQ(plan2.SnapshotCount(), before2 + (held ? 1u : 0u));
        EXPECT_EQ(plan1.SnapshotCount(), before1);
        // The frame keeps plain addresses of plans that are local to this round, so they are
        // removed before the plans go.
        frame.plans.clear();
    }
}

// A plan document of fragments in a real project file, read by the plans' readers.
class FragmentPlanStream : public FragmentOnPlan {
protected:
    // All fragments share one "Plan" document, and each picture goes into a stream named by its
    // key, so fragments written together need different keys. corruptFirst puts text under the
    // first key, leaving the document itself correct.
    void Write(std::vector<BmpRectFrag*> frags, bool corruptFirst = false) {
        XmlDoc doc;
        doc.AddRoot("name");
        for (BmpRectFrag* f : frags) f->WriteXml(doc);
        StgFile out;
        out.Create(dir / "p.zkv");
        out.WriteStream(doc.ToString(), "Plan");
        for (std::size_t i = 0; i < frags.size(); ++i) {
            if (i == 0 && corruptFirst)
                out.WriteStream("not a picture", frags[i]->GetPictureKey());
            else
                frags[i]->StoreIn(out);
        }
        out.Commit();
    }
    // The project file stays open while the plan is read, because the reader takes the pictures
    // from it through the pointer. A failed ASSERT leaves only this helper, not the test that
    // called it.
    void ReadInto(ManagPlan& plan) {
        StgFile in;
        in.Open(dir / "p.zkv");
        ASSERT_TRUE(ReadPlanXml(plan, in.ReadStream("Plan"), false, photos, &in));
    }
    ManagList photos;
};

TEST_F(FragmentPlanStream, EachPlanReadsItsOwnFragmentsAndBindsItsOwnNodes) {
    ManagPlan plan1(1), plan2(2);
    auto* node1 = new MapNode();
    // Both nodes have the same number and pages and differ only in position and plan. A search in
    // the plan on show instead of the plan being read would find node1.
    node1->number = 5;
    node1->page1 = 1;
    node1->page2 = 2;
    node1->SetXYZ(1, 1, 0);
    plan1.list1.Append(node1);
    auto* node2 = new MapNode();
    node2->number = 5;
    node2->page1 = 1;
    node2->page2 = 2;
    node2->SetXYZ(8, 8, 0);
    plan2.list1.Append(node2);
    frame.plan = &plan1;  // plan 1 on show while plan 2 reads

    auto f = Sized();
    f->orientNumber = 2;
    // The first point carries number 5 and pages 1 and 2, which is how the reader finds the node
    // to bind; the second is free.
    f->points = {DimPoint(8, 8, 0, 5, 1, 2, kNotSet), Free(12, 8)};
    f->Move(0, 0, 0);
    Write({f.get()});
    // Both plans read the same text. The fragment's orientNumber is 2, so plan 1 takes nothing and
    // plan 2 takes it.
    ReadInto(plan1);
    ReadInto(plan2);
    EXPECT_TRUE(plan1.list2.Empty());
    ASSERT_EQ(plan2.list2.Size(), 1u);
    auto* read = dynamic_cast<BmpRectFrag*>(plan2.list2.Front());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->boundNode1, node2);
    EXPECT_EQ(read->Corners(), f->Corners());
    EXPECT_EQ(*read->GetPictureStream(), *f->GetPictureStream());
}

TEST_F(FragmentPlanStream, APictureThatDoesNotDecodeLosesOnlyItsFragment) {
    ManagPlan plan(1);
    auto bad = Sized();
    // Sized() gives every fragment the key "k", so both get their own; otherwise the bad bytes and
    // the good picture would share one stream name.
    bad->SetPictureKey("bad.jpg*1");
    auto good = Sized();
    good->SetPictureKey("good.jpg*2");
    Write({bad.get(), good.get()}, true);
    ReadInto(plan);
    ASSERT_EQ(plan.list2.Size(), 1u);
    EXPECT_EQ(static_cast<BmpRectFrag*>(plan.list2.Front())->GetPictureKey(), "good.jpg*2");
    // Reading a plan drops such a fragment without a word, whereas reading a fragment file reports
    // it.
    EXPECT_TRUE(host.Messages().empty());
}

TEST_F(FragmentPlanStream, AnUnrotatedFragmentOnOneNodeSurvivesSaveAndReopen) {
    ManagPlan plan(1);
    auto* node = new MapNode();
    node->number = 3;
    node->page1 = 1;
    node->page2 = 2;
    node->SetXYZ(2, 3, 0);
    plan.list1.Append(node);
    // Without rotation one click is enough: it completes the fragment, and no direction is asked
    // for.
    frame.Data().bFragNoRotate = true;
    auto f = Sized();
    f->points.clear();
    f->snapped = true;
    f->nodeUnderCursor = node;
    f->snapPoint = DimPoint(2, 3, 0, 3, 1, 2, kNotSet);
    ViewPort vp;
    // The tool is a temporary object, but it works on the fragment by reference, so the placing
    // outlasts it.
    FragmentTool(*f).OnClick(&vp);
    ASSERT_TRUE(f->complete);
    f->UpdateFromNodes();  // both points now lie on the node
    const auto placed = f->Corners();
    Write({f.get()});
    ReadInto(plan);
    ASSERT_EQ(plan.list2.Size(), 1u);
    auto* read = static_cast<BmpRectFrag*>(plan.list2.Front());
    // Run again on the fragment read back, since following the node must not turn or shift it even
    // though its two axis points coincide.
    read->UpdateFromNodes();
    EXPECT_EQ(read->boundNode1, node);
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(read->Corners()[k].x, placed[k].x, 1e-9);
        EXPECT_NEAR(read->Corners()[k].y, placed[k].y, 1e-9);
    }
}

}  // namespace
