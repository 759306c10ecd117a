/*
 * Simulated clicks build a measuring object of three vertices A, B and C, and the tests check how
 * it accepts, steps back, moves, copies and stores them. The tool and OnEditClick take the
 * position from the view port, so mouseWorld has to be set before each call. The turn of the three
 * points is checked at the third click and again when a moved vertex is dropped, and a refusal
 * shows up as a message in the fake host. Undone vertices wait in the object itself, not in the
 * tool, so different tools can work on one object in turn.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/FakeFrame.h"
#include "common/FakeHost.h"
#include "model/nodes/Orientir.h"
#include "model/shape/ViewPort.h"
#include "model/tools/create/OrientirTool.h"

namespace {

class OrientirScene : public testing::Test {
protected:
    // Clicks the points (y up) in turn through the measuring-object tool.
    void Click(Orientir& o, const std::vector<PointD>& points) {
        // A new tool for each call is enough, because the progress is kept in the object's
        // vertices.
        OrientirTool tool(o);
        for (const PointD& p : points) {
            vp.mouseWorld = p;
            tool.OnClick(&vp);
        }
    }
    std::vector<PointD> Points(const Orientir& o) {
        std::vector<PointD> out;
        for (const auto& v : o.vertices) out.push_back(v->drawPoint);
        return out;
    }

    FakeHost host;
    FakeFrame frame;
    // Declared after frame, so it is destroyed first and never outlasts the frame it refers to.
    FrameScope scope{frame};
    ViewPort vp;
};

TEST_F(OrientirScene, ThirdClickAcceptsCounterClockwiseAndClearsClockwise) {
    struct Case {
        const char* what;
        std::vector<PointD> clicks;
        bool accepted;
    };
    // The sign of (B - A) x (C - A) tells the turn. The first case gives 10 * 8 - 0 * 5 = 80 and
    // is accepted, the second gives -80 and is refused. A zero, as for points on one line, is
    // accepted. The first thin case gives only about 0.0002, which still has to count as positive.
    const Case cases[] = {
        {"counter-clockwise", {{0, 0}, {10, 0}, {5, 8}}, true},
        {"clockwise", {{0, 0}, {5, 8}, {10, 0}}, false},
        {"collinear", {{0, 0}, {5, 0}, {10, 0}}, true},
        {"obtuse at A", {{0, 0}, {10, 0}, {-4, 3}}, true},
        {"pixel marks", {{1200, 1900}, {3100, 2050}, {2150, 2800}}, true},
        {"pixel marks clockwise", {{1200, 1900}, {2150, 2800}, {3100, 2050}}, false},
        // Nearly collinear far from the origin: the circumcentre is rounding noise, so
        // the sign of the turn decides.
        {"thin, counter-clockwise", {{4000, 3000}, {4001, 3000}, {4002, 3000.0002}}, true},
        {"thin, clockwise", {{4000, 3000}, {4002, 3000.0002}, {4001, 3000}}, false},
    };
    for (const Case& c : cases) {
        host.Clear();
        Orientir o;
        Click(o, c.clicks);
        // The static check on the bare points has to agree with what the tool did with the same
        // clicks.
        EXPECT_EQ(Orientir::CheckCounterClockwise(c.clicks), c.accepted) << c.what;
        if (c.accepted) {
            ASSERT_EQ(o.vertices.size(), 3u) << c.what;
            EXPECT_TRUE(host.Messages().empty()) << c.what;
            EXPECT_EQ(Points(o), c.clicks) << c.what;
            // Vertices are numbered downwards from -1: A is -1, B is -2 and C is -3.
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(o.vertices[k]->number, -1 - k) << c.what;
                EXPECT_EQ(o.vertices[k]->label, std::string(1, static_cast<char>('A' + k))) << c.what;
            }
        } else {
            // A refusal removes all three vertices, not just the last, so the next click starts
            // again with A.
            EXPECT_TRUE(o.vertices.empty()) << c.what;
            EXPECT_EQ(host.Messages(), std::vector<std::string>{kClockwiseMessage}) << c.what;
        }
    }
}

TEST_F(OrientirScene, FourthClickUndoAndRedo) {
    Orientir o;
    OrientirTool tool(o);
    // With no vertex placed and none undone, both steps report false and change nothing.
    EXPECT_FALSE(tool.UndoPoint());
    EXPECT_FALSE(tool.RedoPoint());
    // The fourth point is ignored: it neither replaces C nor starts a new triangle.
    Click(o, {{0, 0}, {10, 0}, {5, 8}, {20, 20}});
    EXPECT_EQ(o.vertices.size(), 3u);
    // The tests refresh the flag with UpdateComplete after the vertices change and before they
    // read it.
    o.UpdateComplete();
    EXPECT_TRUE(o.IsComplete());

    ASSERT_TRUE(tool.UndoPoint());
    EXPECT_EQ(o.vertices.size(), 2u);
    // The step follows from the number of vertices: with A and B left, C is the next to place.
    EXPECT_EQ(o.CurrentStep(), OrientirTool::Step::C);
    o.UpdateComplete();
    EXPECT_FALSE(o.IsComplete());
    EXPECT_EQ(o.GetPoints().size(), 2u);
    ASSERT_TRUE(tool.RedoPoint());
    EXPECT_EQ(o.vertices.back()->drawPoint, PointD(5, 8));
    EXPECT_EQ(o.vertices.back()->number, -3);
    EXPECT_EQ(o.CurrentStep(), OrientirTool::Step::Done);

    ASSERT_TRUE(tool.UndoPoint());
    // The undone C would otherwise come back as a second C beside the new one.
    o.AddVertex(std::make_unique<MapNodeOrient>("C", PointD(4, 9)));
    EXPECT_FALSE(tool.RedoPoint()) << "a new vertex empties the redo list";
}

TEST_F(OrientirScene, RefusedMoveKeepsTheVertexMoving) {
    Orientir o;
    Click(o, {{0, 0}, {10, 0}, {5, 8}});
    // No hit test runs here, so the flags are set by hand. A vertex is picked up only with the
    // hover flags set on the object and on the vertex.
    o.hover = true;
    MapNodeOrient& c = *o.vertices[2];
    c.hover = true;
    vp.mouseWorld = PointD(5, 8);
    o.OnEditClick(&vp);  // picks C up
    ASSERT_EQ(c.editState, kEditMoveShape);

    // C goes below the line AB, which turns the triangle clockwise: 10 * -8 = -80.
    vp.mouseWorld = PointD(5, -8);
    o.OnEditClick(&vp);
    EXPECT_EQ(host.Messages(), std::vector<std::string>{kClockwiseMessage});
    EXPECT_EQ(c.editState, kEditMoveShape);
    EXPECT_EQ(c.drawPoint, PointD(5, 8));
    EXPECT_EQ(frame.deltaDlgRefreshes, 0) << "a refused move drops nothing";

    // The vertex is still held after the refusal, so one more click at an allowed place drops it;
    // there is no need to pick it up again.
    vp.mouseWorld = PointD(6, 9);
    o.OnEditClick(&vp);
    EXPECT_EQ(c.editState, kEditIdle);
    EXPECT_EQ(c.drawPoint, PointD(6, 9));
    // A drop updates the 3D point along with the drawn one, with z at zero.
    EXPECT_EQ(c.point3d, Point3(6, 9, 0));
    EXPECT_EQ(host.Messages().size(), 1u);
    EXPECT_EQ(frame.deltaDlgRefreshes, 1);
}

TEST_F(OrientirScene, VertexDragHoldsTheViewsAndOpensTheDiscrepancyListOnce) {
    Orientir o;
    Click(o, {{0, 0}, {10, 0}, {5, 8}});
    MapNodeOrient& c = *o.vertices[2];
    vp.mouseWorld = PointD(5, 8);
    o.OnEditClick(&vp);  // not hovered: no drag starts
    EXPECT_EQ(frame.holdFitCalls, 0);
    EXPECT_EQ(frame.deltaDlgOpens, 0);

    o.hover = true;
    c.hover = true;
    // A drag is two clicks, one to pick up and one to drop. It starts from the vertex's present
    // position, so drags can follow one another.
    auto drag = [&](PointD to) {
        vp.mouseWorld = c.drawPoint;
        o.OnEditClick(&vp);
        EXPECT_EQ(c.editState, kEditMoveShape);
        vp.mouseWorld = to;
        o.OnEditClick(&vp);
        EXPECT_EQ(c.editState, kEditIdle);
    };
    drag({6, 9});
    EXPECT_TRUE(frame.viewsHoldFit);
    EXPECT_EQ(frame.holdFitCalls, 1);
    EXPECT_EQ(frame.deltaDlgOpens, 1);
    // Refreshes count the drops, while the opening above depends on whether the views already hold
    // their fit.
    EXPECT_EQ(frame.deltaDlgRefreshes, 1);

    drag({5, 9});  // the views still hold: the list is neither held nor opened again
    EXPECT_EQ(frame.holdFitCalls, 1);
    EXPECT_EQ(frame.deltaDlgOpens, 1);
    EXPECT_EQ(frame.deltaDlgRefreshes, 2);

    frame.viewsHoldFit = false;  // closing all tools lets the views fit again
    drag({5, 8});
    EXPECT_EQ(frame.holdFitCalls, 2);
    EXPECT_EQ(frame.deltaDlgOpens, 2);
    EXPECT_EQ(frame.deltaDlgRefreshes, 3);
}

TEST_F(OrientirScene, VerticesByNumberAndTheSideView) {
    Orientir o;
    Click(o, {{0, 0}, {10, 0}, {5, 8}});
    EXPECT_EQ(o.GetVertexByNumber(-1), o.vertices[0].get());
    EXPECT_EQ(o.GetVertexByNumber(-3), o.vertices[2].get());
    EXPECT_EQ(o.GetVertexByNumber(-4), nullptr);
    // Vertex numbers are negative, so the positive 1 does not find A.
    EXPECT_EQ(o.GetVertexByNumber(1), nullptr);
    EXPECT_EQ(o.ResolveVertexPoint(o.vertices[2].get()), o.vertices[2].get());
    // With this value the object's own sideMark stands in for C and carries its number -3; B still
    // resolves to itself.
    frame.Data().vidPlan = 2;
    EXPECT_EQ(o.GetVertexByNumber(-3), &o.sideMark);
    EXPECT_EQ(o.sideMark.number, -3);
    EXPECT_EQ(o.ResolveVertexPoint(o.vertices[2].get()), &o.sideMark);
    EXPECT_EQ(o.ResolveVertexPoint(o.vertices[1].get()), o.vertices[1].get());
}

TEST_F(OrientirScene, CopyIsDeep) {
    Orientir o;
    Click(o, {{0, 0}, {10, 0}, {5, 8}});
    o.orientNumber = 2;
    // One undo leaves two vertices and one entry to redo, so the copy is checked for both lists.
    OrientirTool(o).UndoPoint();
    std::unique_ptr<Shape> copy(o.Clone());
    auto& c = static_cast<Orientir&>(*copy);
    ASSERT_EQ(c.vertices.size(), 2u);
    ASSERT_EQ(c.redo.size(), 1u);
    EXPECT_NE(c.vertices[0].get(), o.vertices[0].get());
    EXPECT_EQ(c.vertices[1]->drawPoint, PointD(10, 0));
    EXPECT_EQ(c.redo[0]->number, -3);
    EXPECT_EQ(c.layer, 10);
}

TEST_F(OrientirScene, XmlHoldsThreeVerticesWithSixDecimals) {
    Orientir o;
    Click(o, {{0.5, 0}, {10, 0.25}, {5, 8}});
    XmlDoc out;
    out.AddRoot("name");
    ASSERT_NE(o.WriteXml(out), XmlDoc::Position());
    const std::string text = out.ToString();
    EXPECT_NE(text.find("<Object type=\"Orientir\">\n<orientNumber>1</orientNumber>\n<A>\n<x>0.500000</x>\n"
                        "<y>0.000000</y>\n</A>\n<B>\n<x>10.000000</x>\n<y>0.250000</y>\n</B>\n<C>"),
              std::string::npos)
        << text;

    XmlDoc in;
    in.LoadStream(text);
    const std::vector<XmlDoc::LineRange> objects = in.FindChildren(in.Lines(), "Object");
    ASSERT_EQ(objects.size(), 1u);
    std::array<PointD, 3> read;
    ASSERT_TRUE(Orientir::ReadVertexPoints(in, objects.front(), read));
    // Exact comparison works because these coordinates lose nothing when written with six
    // decimals.
    EXPECT_EQ(std::vector<PointD>(read.begin(), read.end()), Points(o));

    std::string withoutOne = text;
    // The erased line has 15 characters and a line break. Only B has this y, so B alone becomes
    // incomplete and the whole read fails.
    withoutOne.erase(withoutOne.find("<y>0.250000</y>\n"), 16);
    XmlDoc missing;
    missing.LoadStream(withoutOne);
    const std::vector<XmlDoc::LineRange> incomplete = missing.FindChildren(missing.Lines(), "Object");
    ASSERT_EQ(incomplete.size(), 1u);
    EXPECT_FALSE(Orientir::ReadVertexPoints(missing, incomplete.front(), read)) << withoutOne;

    OrientirTool(o).UndoPoint();
    XmlDoc partial;
    partial.AddRoot("name");
    // With two vertices nothing is written and the returned position is the default one; the two
    // lines are the root's opening and closing tags.
    EXPECT_EQ(o.WriteXml(partial), XmlDoc::Position());
    EXPECT_EQ(partial.WrittenLines().size(), 2u);
}

}  // namespace
