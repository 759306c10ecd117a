// The picture fragment: laying on an axis through its anchor, sizing from the picture,
// the copy with its own picture, following nodes, the XML element and its reader.
#include <gtest/gtest.h>

#include <cmath>

#include "common/FakeFrame.h"
#include "common/FakeHost.h"
#include "common/JpegFiles.h"
#include "common/TempFolder.h"
#include "common/TestPictures.h"
#include "drawing/fragments/BmpRectFrag.h"
#include "drawing/tools/FragmentTool.h"
#include "model/manag/ManagPlan.h"
#include "model/nodes/MapNode.h"
#include "model/picture/PictureDecoder.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ShapeList.h"
#include "model/shape/ViewPort.h"
#include "model/xml/StgFile.h"
#include "platform/Err.h"

namespace {

// An axis end given by coordinates alone, bound to no node.
DimPoint Free(double x, double y) { return DimPoint::DimPointXY(x, y); }

// Where the anchor offset (picture frame: x along the base edge from C0, y across it)
// lies in the world for the fragment's corners.
PointD AnchorInWorld(const BmpRectFrag& f) {
    // An independent check of the layout: it works back from the corners alone. Sides C0-C1 and
    // C0-C3 must have a length, or the divisions below give no usable number.
    const auto& c = f.Corners();
    const double l = std::hypot(c[1].x - c[0].x, c[1].y - c[0].y);
    const double w = std::hypot(c[3].x - c[0].x, c[3].y - c[0].y);
    // Unit vectors along the base and across it, so the anchor offset is measured in world units
    // whatever way the picture is turned. For an upright picture with C0 at (0, 0), an anchor of
    // (10, 5) lands on (10, 5).
    const PointD u{(c[1].x - c[0].x) / l, (c[1].y - c[0].y) / l};
    const PointD n{(c[3].x - c[0].x) / w, (c[3].y - c[0].y) / w};
    const double ax = f.anchor.drawPoint.x, ay = f.anchor.drawPoint.y;
    return {c[0].x + ax * u.x + ay * n.x, c[0].y + ax * u.y + ay * n.y};
}

// The frame is declared before the scope that refers to it and so outlives it. The temporary
// folder is where the tests put the picture files and project files they make.
class Fragment : public ::testing::Test {
protected:
    FakeFrame frame;
    FrameScope scope{frame};
    FakeHost host;
    TempFolder dir{"zkv-frag"};
};

TEST_F(Fragment, AnchorLandsOnTheFirstAxisPointAndTheBaseRunsAlongTheAxis) {
    struct Case {
        // The horizontal case runs towards negative x and the vertical one has no finite slope, so
        // neither a lost direction nor a division by the x difference would go unnoticed.
        const char* name;
        PointD a, b;
    } cases[] = {
        {"diagonal", {2, 3}, {7, 9}},
        {"horizontal", {2, 3}, {-5, 3}},
        {"vertical", {2, 3}, {2, 10}},
    };
    for (const Case& c : cases) {
        BmpRectFrag f;
        // The axis given here is only a placeholder. The anchor and the axis points are replaced
        // afterwards, and the corners follow at the zero move.
        f.LoadFromStream(JpegBytes(dir, 40, 20), "k", Free(0, 0), Free(1, 0));
        f.anchor.SetPosition(10, 5);
        f.points = {Free(c.a.x, c.a.y), Free(c.b.x, c.b.y)};
        f.Move(0, 0, 0);  // lays the corners from the axis points
        const PointD at = AnchorInWorld(f);
        EXPECT_NEAR(at.x, c.a.x, 1e-9) << c.name;
        EXPECT_NEAR(at.y, c.a.y, 1e-9) << c.name;
        const auto& k = f.Corners();
        // A zero cross product says the base is parallel to the axis, but that also holds for a
        // base pointing backwards; the positive dot product rules that out.
        const double cross = (k[1].x - k[0].x) * (c.b.y - c.a.y) - (k[1].y - k[0].y) * (c.b.x - c.a.x);
        const double dot = (k[1].x - k[0].x) * (c.b.x - c.a.x) + (k[1].y - k[0].y) * (c.b.y - c.a.y);
        EXPECT_NEAR(cross, 0.0, 1e-9) << c.name;
        EXPECT_GT(dot, 0.0) << c.name;
        // The axis gives direction only. The diagonal one is about 7.8 long, yet the base keeps
        // the 40 units of the picture's width.
        EXPECT_NEAR(std::hypot(k[1].x - k[0].x, k[1].y - k[0].y), 40.0, 1e-9) << c.name;
    }
}

TEST_F(Fragment, AxisAlongXGivesAnUprightPictureAndEqualPointsKeepTheCorners) {
    BmpRectFrag f;
    f.LoadFromStream(JpegBytes(dir, 40, 20), "k", Free(0, 0), Free(5, 0));
    // The corners go round from C0: along the base to C1, up to C2, back to C3. With this axis and
    // no anchor offset C0 falls on the axis start.
    const auto& c = f.Corners();
    EXPECT_EQ(c[0], PointD(0, 0));
    EXPECT_EQ(c[1], PointD(40, 0));
    EXPECT_EQ(c[2], PointD(40, 20));
    EXPECT_EQ(c[3], PointD(0, 20));

    // Two equal points give no direction, so there is nothing to lay the picture along and the old
    // corners stay. The copy is taken by value, otherwise it would be compared with itself.
    const auto before = f.Corners();
    f.points = {Free(3, 3), Free(3, 3)};
    f.Move(0, 0, 0);
    EXPECT_EQ(f.Corners(), before);
}

TEST_F(Fragment, PictureSizeFollowsLengthAndWidth) {
    // length and width are in millimetres and the world in metres, with 1.0 standing for unset.
    // With only a length of 4500 the base is 4.5 and the other side 4.5 * 20 / 40 = 2.25.
    struct Case {
        double length, width;
        double wantLength, wantWidth;
    } cases[] = {
        {1.0, 1.0, 40, 20},        // both unset: one world unit per pixel
        {4500, 1.0, 4.5, 2.25},    // only the length: the aspect ratio holds
        {4500, 1000, 4.5, 1.0},    // both set
    };
    for (const Case& c : cases) {
        BmpRectFrag f;
        // Both sizes are set before loading, because the load is what turns them into the world
        // size.
        f.length = c.length;
        f.width = c.width;
        f.LoadFromStream(JpegBytes(dir, 40, 20), "k", Free(0, 0), Free(1, 0));
        EXPECT_DOUBLE_EQ(f.Width(), c.wantLength) << c.length << " x " << c.width;
        EXPECT_DOUBLE_EQ(f.Height(), c.wantWidth) << c.length << " x " << c.width;
    }
}

TEST_F(Fragment, UndecodableBytesFailWithTheLoaderText) {
    BmpRectFrag f;
    // Caught by hand rather than with a throw macro because the text matters: it has to carry the
    // picture's key and the decoder's reason, each on its own line.
    try {
        f.LoadFromStream(CopyPictureBytes("not a picture"), "k", Free(0, 0), Free(1, 0));
        FAIL() << "no Err";
    } catch (const Err& e) {
        EXPECT_EQ(e.Message(), "Не удается загрузить рисунок\nk\n" + std::string(kUnreadablePictureReason));
    }
    EXPECT_FALSE(f.IsLoaded());
}

TEST_F(Fragment, CopyIsAlwaysANewFragmentAndLeavesTheSourceAlone) {
    BmpRectFrag source;
    source.length = 4000;
    source.width = 3000;
    source.LoadFromStream(JpegBytes(dir, 40, 20), "key*1", Free(0, 0), Free(10, 0));
    source.anchor.SetPosition(1.5, 0.5);
    // Set away from the 1.0 expected in the copy, which shows that this value starts afresh while
    // the key, anchor and orientNumber are carried over.
    source.fsc = 2.0;
    source.orientNumber = 3;
    std::unique_ptr<Shape> copy(source.Clone());
    auto* c = dynamic_cast<BmpRectFrag*>(copy.get());
    ASSERT_TRUE(c);
    ASSERT_NE(c, &source);
    EXPECT_EQ(c->GetPictureKey(), "key*1");
    EXPECT_TRUE(c->IsLoaded());
    EXPECT_EQ(c->orientNumber, 3);
    EXPECT_EQ(c->anchor.drawPoint, PointD(1.5, 0.5));
    EXPECT_EQ(c->fsc, 1.0);
    // The width set explicitly is kept by the copy.
    EXPECT_DOUBLE_EQ(c->Width(), 4.0);
    // From the aspect ratio alone a length of 4 would give a height of 2, so 3 proves that the
    // explicit width came across.
    EXPECT_DOUBLE_EQ(c->Height(), 3.0);
    EXPECT_DOUBLE_EQ(source.Height(), 3.0);
    EXPECT_EQ(c->Corners(), source.Corners());

    // A fragment made from a picture file (no stream) is copied too, so a list copy of it
    // never shares the source.
    const auto file = dir / "sign.png";
    ASSERT_TRUE(SavePicture(GradientBitmap(8, 4), file, "PNG"));
    auto fromFile = new BmpRectFrag();
    ASSERT_TRUE(fromFile->LoadPictureFile(file.string()));
    ShapeList list;
    list.Append(fromFile);
    ShapeList copies;
    copies.CopyFrom(list);
    ASSERT_EQ(copies.Size(), 1u);
    EXPECT_NE(copies.Front(), fromFile);
    EXPECT_EQ(static_cast<BmpRectFrag*>(copies.Front())->GetFilePath(), file.string());
    // Both lists delete their contents, which works only because each holds its own object; a
    // shared fragment would be deleted twice.
    copies.DeleteAndClear();
    list.DeleteAndClear();
    // The factory makes and copies the class.
    EXPECT_EQ(CreateShape(ToolFragment)->Kind(), ShapeKinds::BmpRectFrag);
    EXPECT_NE(CloneShape(&source), nullptr);
}

TEST_F(Fragment, FollowsItsBoundNodesAndDoesNotMoveWhenBothAreBound) {
    BmpRectFrag f;
    f.LoadFromStream(JpegBytes(dir, 40, 20), "k", Free(0, 0), Free(10, 0));
    MapNode a, b;
    a.SetXYZ(5, 5, 0);
    b.SetXYZ(5, 15, 0);
    f.boundNode1 = &a;
    f.boundNode2 = &b;
    // The nodes give an axis from (5, 5) straight up. Setting the bound nodes does not lay the
    // picture by itself, so this call has to follow.
    f.UpdateFromNodes();
    EXPECT_EQ(f.Corners()[0], PointD(5, 5));
    const auto before = f.Corners();
    // With both ends bound the nodes alone decide where the picture lies, so moving or turning the
    // fragment changes nothing.
    f.Move(3, 4, 0);
    f.Rotate(1.0, 0, 0);
    EXPECT_EQ(f.Corners(), before);
    // Clears the pointer to the given node, as is needed before that node goes away.
    f.ForgetReferencesTo(&b);
    EXPECT_EQ(f.boundNode2, nullptr);
}

TEST_F(Fragment, PlusPressesScaleTheSelectedSides) {
    BmpRectFrag f;
    f.LoadFromStream(JpegBytes(dir, 40, 20), "k", Free(0, 0), Free(10, 0));
    f.SetSizeMm(1000, 500);
    // With this flag off a press scales the length only, which is why the width is still 500 after
    // ten presses.
    frame.Data().bFragScaleY = false;
    for (int i = 0; i < 10; ++i) f.ScaleUp();
    // Each press multiplies by 1.0081, so ten compound to about 1.084 and not to 1.081. The world
    // size follows each press without loading the picture again.
    EXPECT_NEAR(f.length, 1000 * std::pow(1.0081, 10), 1e-9);
    EXPECT_NEAR(f.length / 1000, 1.0840, 1e-4);
    EXPECT_DOUBLE_EQ(f.width, 500);
    EXPECT_NEAR(f.Width(), 1.0840, 1e-4);
}

TEST_F(Fragment, XmlElementInOrderWithTenDecimalOffsets) {
    BmpRectFrag f;
    // Only the two offsets are written with ten fixed decimals; the other numbers use the short
    // form. The width was left unset and appears as scaley 1.
    f.anchor.SetPosition(0.125, 2);
    f.length = 4500;
    f.orientNumber = 2;
    f.SetPictureKey("sign.png*17");
    XmlDoc doc;
    doc.AddRoot("name");
    // Writing is not free of side effects: a fragment without axis points receives (0, 0) and (10,
    // 0) here and keeps them. No picture has to be loaded, as the element stores just the key.
    f.WriteXml(doc);
    const std::string want =
        std::string(XmlDoc::kHeader) +
        "\n<name>\n<Object type=\"BmpRect\">\n<orientNumber>2</orientNumber>\n<name>sign.png*17</name>\n"
        "<smx>0.1250000000</smx>\n<smy>2.0000000000</smy>\n<scale>4500</scale>\n<scaley>1</scaley>\n"
        "<fsc>1</fsc>\n<vecBeg>\n<DimPoint>\n<x>0</x>\n<y>0</y>\n<z>0</z>\n<nodeNumber>-1000</nodeNumber>\n"
        "<page1>-1000</page1>\n<page2>-1000</page2>\n</DimPoint>\n</vecBeg>\n<vecEnd>\n<DimPoint>\n<x>10</x>\n"
        "<y>0</y>\n<z>0</z>\n<nodeNumber>-1000</nodeNumber>\n<page1>-1000</page1>\n<page2>-1000</page2>\n"
        "</DimPoint>\n</vecEnd>\n</Object>\n</name>\n";
    EXPECT_EQ(doc.ToString(), want);
    ASSERT_EQ(f.points.size(), 2u);  // the points written were given to the fragment
}

TEST_F(Fragment, PlacingClicks) {
    ViewPort vp;
    vp.mouseWorld = PointD(4, 6);
    {
        BmpRectFrag f;
        f.LoadFromStream(JpegBytes(dir, 40, 20), "k", Free(0, 0), Free(1, 0));
        // Loading gave the fragment an axis. Dropping it and the complete flag puts the fragment
        // back to waiting for its first click.
        f.points.clear();
        f.complete = false;
        FragmentTool tool(f);
        tool.OnClick(&vp);
        EXPECT_FALSE(f.complete) << "waits for the direction";
        // The second click gives direction only. It is 10 above the first, yet the base ends at y
        // = 6 + 40 = 46.
        vp.mouseWorld = PointD(4, 16);
        tool.OnClick(&vp);
        EXPECT_TRUE(f.complete);
        EXPECT_EQ(f.Corners()[0], PointD(4, 6));
        EXPECT_NEAR(f.Corners()[1].x, 4, 1e-9);
        EXPECT_NEAR(f.Corners()[1].y, 46, 1e-9);
    }
    // With turning switched off, one click supplies both axis points: the second is put one unit
    // to the right of the first, at x = 5, so the picture lies level.
    frame.Data().bFragNoRotate = true;
    BmpRectFrag f;
    f.LoadFromStream(JpegBytes(dir, 40, 20), "k", Free(0, 0), Free(1, 0));
    f.points.clear();
    vp.mouseWorld = PointD(4, 6);
    // A temporary tool is enough because the points and the complete flag are kept in the fragment
    // itself.
    FragmentTool(f).OnClick(&vp);
    ASSERT_TRUE(f.complete) << "one click places an unturned fragment";
    ASSERT_EQ(f.points.size(), 2u);
    EXPECT_EQ(f.points[1].x, 5.0);
    EXPECT_EQ(f.Corners()[1], PointD(44, 6));
}

TEST_F(Fragment, EditMovesThenTakesANewAnchorThenTurns) {
    ManagPlan plan(1);
    // The plan is entered under the same number it was created with, so the fragment's edit can
    // find it through the frame and take its snapshot there.
    frame.plans[1] = &plan;
    auto* f = new BmpRectFrag();
    f->LoadFromStream(JpegBytes(dir, 40, 20), "k", Free(0, 0), Free(10, 0));
    plan.list2.Append(f);
    const std::size_t snapshots = plan.SnapshotCount();
    ViewPort vp;

    // The first click has to fall on the picture, which covers (0, 0) to (40, 20), and be preceded
    // by a hit test that marks the fragment as hovered.
    vp.mouseWorld = PointD(5, 5);
    ASSERT_TRUE(f->HitTest(nullptr, &vp));
    f->OnEditClick(&vp);
    EXPECT_EQ(f->editState, kFragMoving);
    EXPECT_FALSE(frame.bDragFree);
    EXPECT_FALSE(f->HitTest(nullptr, &vp)) << "a fragment being edited is never hit";

    // The picture has followed the mouse by (+10, +10); the click there is the new anchor,
    // 5 from the picture's left edge and 5 above its base.
    vp.mouseWorld = PointD(15, 15);
    f->OnEditClick(&vp);
    EXPECT_EQ(f->Corners()[0], PointD(10, 10));
    EXPECT_EQ(f->editState, kFragTurning);
    EXPECT_NEAR(f->anchor.drawPoint.x, 5, 1e-9);
    EXPECT_NEAR(f->anchor.drawPoint.y, 5, 1e-9);

    // The third click sets the direction, straight up from the new anchor at (15, 15), and ends
    // the edit. Moving and turning together take one undo step.
    vp.mouseWorld = PointD(15, 30);
    f->OnEditClick(&vp);
    EXPECT_EQ(f->editState, kEditIdle);
    EXPECT_TRUE(frame.bDragFree);
    EXPECT_EQ(plan.SnapshotCount(), snapshots + 1);
    // Turned to point up the y axis with the anchor on (15, 15).
    const PointD at = AnchorInWorld(*f);
    EXPECT_NEAR(at.x, 15, 1e-9);
    EXPECT_NEAR(at.y, 15, 1e-9);
    EXPECT_NEAR(f->Corners()[1].x - f->Corners()[0].x, 0, 1e-9);

    // Cancelling a started edit puts the picture back where it was drawn.
    vp.mouseWorld = at;
    const auto before = f->Corners();
    f->HitTest(nullptr, &vp);
    f->OnEditClick(&vp);
    // Two clicks carry the edit past the move, so by the time it is cancelled the picture has
    // shifted by 50 and has a new anchor. Both have to be undone for the corners to match.
    vp.mouseWorld = PointD(at.x + 50, at.y);
    f->OnEditClick(&vp);
    f->CancelEdit();
    EXPECT_EQ(f->editState, kEditIdle);
    EXPECT_EQ(f->Corners(), before);
}

// A plan document with one fragment and a project file holding its picture.
class FragmentReader : public Fragment {
protected:
    void SetUp() override {
        frame.plans[2] = &plan;
        mono = new MapNodeMono();
        // Number 4 and photo 3 are what the round trip test puts into its second axis end. The
        // reader finds the node by them, so they have to agree.
        mono->number = 4;
        mono->photoNumber = 3;
        mono->SetXYZ(6, 1, 0);
        plan.list1.Append(mono);
    }
    // The fragment takes the path of a real save: its element into the Plan stream, its picture
    // beside it, then a commit. It is read through a second StgFile opened on the same path, so
    // only what reached the disk can come back.
    std::unique_ptr<BmpRectFrag> ReadBack(BmpRectFrag& written, bool withPicture = true) {
        XmlDoc doc;
        doc.AddRoot("name");
        written.WriteXml(doc);
        StgFile out;
        out.Create(dir / "p.zkv");
        out.WriteStream(doc.ToString(), "Plan");
        if (withPicture) written.StoreIn(out);
        out.Commit();
        StgFile in;
        in.Open(dir / "p.zkv");
        XmlDoc read;
        read.LoadStream(in.ReadStream("Plan"));
        // The reader needs the project file for the picture, which is not in the element, and the
        // plan for the nodes that the axis ends name.
        return ReadBmpRectFrag(read, read.FindChildren(read.Lines(), "Object").front(), in, &plan);
    }
    ManagPlan plan{2};
    MapNodeMono* mono = nullptr;
};

TEST_F(FragmentReader, RoundTripBindsTheMonoEndAndKeepsTheValues) {
    BmpRectFrag f;
    f.length = 4500;
    f.anchor.SetPosition(0.25, 0.5);
    // The second end stands exactly where the node stands, so following the node after reading
    // gives the same corners as the written fragment had.
    f.LoadFromStream(JpegBytes(dir, 40, 20), "pic.jpg*5", Free(1, 1), DimPoint(6, 1, 0, 4, kNotSet, kNotSet, 3));
    f.orientNumber = 2;
    auto read = ReadBack(f);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->boundNode2, mono);
    EXPECT_EQ(read->boundNode1, nullptr);
    EXPECT_EQ(read->orientNumber, 2);
    EXPECT_DOUBLE_EQ(read->length, 4500);
    EXPECT_EQ(read->anchor.drawPoint, PointD(0.25, 0.5));
    EXPECT_EQ(*read->GetPictureStream(), *f.GetPictureStream());
    EXPECT_EQ(read->Corners(), f.Corners());
    EXPECT_TRUE(host.Messages().empty());
}

// A lost picture costs just this fragment: the reader returns null and shows no message, so a
// caller has to allow for null.
TEST_F(FragmentReader, MissingPictureStreamGivesNothingQuietly) {
    BmpRectFrag f;
    f.LoadFromStream(JpegBytes(dir, 40, 20), "pic.jpg*5", Free(1, 1), Free(2, 1));
    EXPECT_EQ(ReadBack(f, false), nullptr);
    EXPECT_TRUE(host.Messages().empty());
}

}  // namespace
