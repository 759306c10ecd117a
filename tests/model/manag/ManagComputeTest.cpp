// Recomputing a photograph's marks: which pairs are intersected, what is relabelled, and
// what the plan is told; and the aiming sight of the node tools in the manager's paint.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "../ModelTestShapes.h"
#include "common/FakeFrame.h"
#include "common/TestPictures.h"
#include "model/manag/Manag.h"
#include "model/shape/ViewPort.h"
#include "platform/graphics/Graphics.h"

namespace {

// NaN isn't equal to itself, so a plain comparison would fail where both marks of a pair hold NaN.
bool SameValue(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// Two fitted photographs with marks 1 and 2 on the left. Mark 1 has a twin on the right; mark 2
// doesn't, because the right's mark 2 points at the third photograph.
class ManagCompute : public ::testing::Test {
protected:
    void SetUp() override {
        left.photoNumber = 1;
        right.photoNumber = 2;
        left.solution.found = right.solution.found = true;
        frame.left = &left;
        frame.right = &right;
        leftOne = Mark(left, 1, &right.list1);
        leftTwo = Mark(left, 2, &right.list1);
        rightOne = Mark(right, 1, &left.list1);
        Mark(right, 2, &third.list1);  // same number, paired elsewhere: not a twin
    }
    // The pairing is the address of the partner's list1. A twin needs both the same number and a
    // pairList pointing back at the other photograph.
    TestNode* Mark(Manag& m, int number, ShapeList* pairList) {
        auto* n = new TestNode(ShapeKinds::MapNode, number);
        n->pairList = pairList;
        m.list1.Append(n);
        return n;
    }

    FakeFrame frame;
    // Built from frame, so it's declared after it. Members are destroyed in reverse order, which
    // ends the scope while frame still exists.
    FrameScope scope{frame};
    Manag left, right, third;
    TestNode *leftOne = nullptr, *leftTwo = nullptr, *rightOne = nullptr;
};

TEST_F(ManagCompute, StereoRecomputeRelabelsTwinsAndTellsThePlan) {
    left.ComputeStereoNodes(false);
    // The one pair with a twin is updated, then the stations of both photographs. Mark 2 leaves no
    // call.
    EXPECT_EQ(frame.planCalls, (std::vector<std::string>{"update 1", "station 1", "station 2"}));
    EXPECT_EQ(leftOne->ownPhoto, 1);
    EXPECT_EQ(rightOne->ownPhoto, 2);
    EXPECT_EQ(leftTwo->ownPhoto, -1) << "a mark without a twin is left alone";
    // An error of -1 marks a pair that wasn't intersected, so any other value shows that the
    // computation ran.
    EXPECT_FALSE(leftOne->error == -1.0);
    EXPECT_TRUE(SameValue(leftOne->error, rightOne->error));
    EXPECT_TRUE(SameValue(leftOne->base, rightOne->base));

    frame.planCalls.clear();
    right.ComputeStereoNodes(true);
    EXPECT_TRUE(frame.planCalls.empty()) << "quiet: the plan is not touched";

    // With a photograph not fitted the pair is not intersected, whichever side computes it.
    for (Manag* unfitted : {&right, &left}) {
        // Both flags are restored in each round, so exactly one photograph is unfitted at a time.
        // The marks still hold values from earlier computations, and -1 must replace them on both
        // sides.
        left.solution.found = right.solution.found = true;
        unfitted->solution.found = false;
        left.ComputeStereoNodes(true);
        EXPECT_EQ(leftOne->error, -1.0);
        EXPECT_EQ(rightOne->error, -1.0);
    }
}

TEST_F(ManagCompute, MonoRecomputeAddsOnlyWhatThePlanLacksWithoutRelabelling) {
    // Tells the fake frame that this mark is already on the plan. Of the three marks on the left,
    // two are then expected to be added.
    frame.marksOnPlan.insert(leftTwo);
    Mark(left, 2, &right.list1);  // a second mark 2 with no twin on the right
    right.list1.Append(new TestNode(ShapeKinds::MapNode, 2));
    static_cast<TestNode*>(right.list1.Back())->pairList = &left.list1;

    left.ComputeMonoNodes();
    EXPECT_EQ(frame.planCalls, (std::vector<std::string>{"add 1 2 1", "add 2 2 1"}));
    // Both twins keep the initial -1, where the stereo recompute would have set 1 and 2.
    EXPECT_EQ(leftOne->ownPhoto, -1);
    EXPECT_EQ(rightOne->ownPhoto, -1);
}

TEST(ManagPaint, TheSightFollowsTheCursorInClientPixelsOnlyWhileChecked) {
    FakeFrame frame;
    FrameScope scope(frame);
    frame.Data().markerRadius = 20.0f;
    frame.Data().markerAspect = 1.0f;
    frame.SwitchToolMode(ToolStereoNode);
    Manag m;
    ViewPort vp;
    vp.mouseClient = PointD(50, 50);

    for (bool checked : {false, true}) {
        frame.sightChecked = checked;
        QImage image(100, 100, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            // The inner block destroys g before the image is read, so drawing has finished by
            // then.
            Graphics g(image);
            g.ScaleTransform(3, 3);  // the view's transform must not move the sight
            m.Paint(&g, &vp);
        }
        // With radius 20 and aspect 1 around (50, 50), the sight passes through (70, 50). If the
        // threefold scale applied, it would fall outside the image. Comparing with checked covers
        // both cases: green when on, not green when off.
        EXPECT_EQ(image.pixelColor(70, 50) == QColor(0, 255, 0), checked) << checked;
        EXPECT_EQ(image.pixelColor(50, 50), QColor(Qt::white));
    }
}

}  // namespace

#include "model/picture/BmpRect.h"

namespace {

TEST(ManagPicture, QuarterTurnsCountBackToZeroAndClearingFreesThePicture) {
    Manag m;
    // Width and height differ, so a missing quarter turn would change the size. Both sides are
    // converted to the same format so that the later comparison is about pixels.
    const QImage original = GradientBitmap(4, 2).convertToFormat(QImage::Format_ARGB32);
    m.picture->LoadFromStream(EncodedPicture(original, "PNG"), "photo.png*1", "photo.png", "photo.png");
    ASSERT_TRUE(m.picture->IsLoaded());

    // Four right turns come back to 0 and to the original pixels.
    const int right[] = {1, 2, 3, 0};
    for (int expected : right) {
        m.RotateRight();
        EXPECT_EQ(m.rotCount, expected);
    }
    EXPECT_EQ(m.picture->GetBitmap().convertToFormat(QImage::Format_ARGB32), original);
    // Left turns count downwards, so the value keeps its sign and runs from -3 to 3: three left
    // turns are -3, not 1.
    const int left[] = {-1, -2, -3, 0};
    for (int expected : left) {
        m.RotateLeft();
        EXPECT_EQ(m.rotCount, expected);
    }
    m.RotateLeft();
    m.RotateRight();
    EXPECT_EQ(m.rotCount, 0);

    m.name = "photo.png*1";
    // Leaves the count at 1, so the 0 expected after ClearAll shows that it was reset.
    m.RotateRight();
    m.ClearAll();
    EXPECT_FALSE(m.picture->IsLoaded());
    EXPECT_EQ(m.picture->GetPictureKey(), "");
    EXPECT_EQ(m.rotCount, 0);
    EXPECT_EQ(m.name, "photo.png*1") << "the stored header stays";
}

}  // namespace
