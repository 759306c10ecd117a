// The photograph views offscreen: rounding helper, resize and wheel, clicks by tool mode,
// the first-click flag, captions, the active frame and the read-out.
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

#include "app/frame/MainFrame.h"
#include "app/views/Bmp1View.h"
#include "app/views/Bmp2View.h"
#include "common/FakeFrame.h"
#include "common/FakeHost.h"
#include "common/PictureFixtures.h"
#include "common/TempFolder.h"
#include "common/TestPictures.h"
#include "model/frame/OrientRecompute.h"
#include "model/manag/Manag.h"
#include "model/picture/BmpRect.h"
#include "model/shape/NodePoint.h"
#include "model/shape/ShapeKind.h"
#include "photogrammetry/ui/MapNodeDlg.h"
#include "platform/graphics/Graphics.h"

namespace {

// A release reports no held buttons, because Qt leaves the button that caused the event out of the
// held set on release. The event goes through sendEvent, so the view has handled it when this
// returns and a test can check the result on its next line.
void SendMouse(QWidget* to, QEvent::Type type, QPointF at, Qt::MouseButton button) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, at, to->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(to, &event);
}

// Two calls at the same point stay two single clicks: Qt builds double clicks from window system
// input, not from events sent this way.
void Click(QWidget* to, QPointF at, Qt::MouseButton button = Qt::LeftButton) {
    SendMouse(to, QEvent::MouseButtonPress, at, button);
    SendMouse(to, QEvent::MouseButtonRelease, at, button);
}

// No button is held, so Qt passes the move on only to a widget with mouse tracking turned on. The
// wheel test relies on this to set the zoom's anchor.
void MoveTo(QWidget* to, QPointF at) {
    QMouseEvent event(QEvent::MouseMove, at, to->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(to, &event);
}

// The delta goes in as the vertical angle, where 120 is one notch of an ordinary wheel. The pixel
// delta stays zero, so a view has just the angle to work from.
void Wheel(QWidget* to, int delta, QPointF at = {5, 5}) {
    QWheelEvent event(at, to->mapToGlobal(at), QPoint(0, 0), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(to, &event);
}

// Sends the event alone and leaves Qt's own focus widget as it was, so a test can put a view into
// either state whatever the window system does.
void SendFocus(QWidget* to, QEvent::Type type) {
    QFocusEvent event(type, Qt::OtherFocusReason);
    QApplication::sendEvent(to, &event);
}

int CountNodes(const Manag& m) {
    int n = 0;
    for (const Shape* s : m.list1) n += s->IsA(ShapeKinds::MapNode) ? 1 : 0;
    return n;
}

// Draws straight into an image of the view's size, with no paint event. QImage leaves new pixels
// uninitialised, so the colour checks depend on DrawContent painting the background too.
QImage Render(PhotoView& view) {
    QImage image(view.size(), QImage::Format_RGB32);
    Graphics g(image);
    view.DrawContent(g);
    return image;
}

// An orange such as (255, 165, 0) passes, while the highlight frame's (255, 0, 128) fails on both
// green and blue, so a frame along the top edge is not taken for caption ink.
bool IsOrange(QRgb p) { return qRed(p) > 200 && qGreen(p) > 110 && qGreen(p) < 210 && qBlue(p) < 80; }

// The rightmost column of orange ink in the top band, -1 when there is none.
int OrangeRightEdge(const QImage& image) {
    int right = -1;
    // The search stops at row 40, so orange drawn lower down does not count; the height test keeps
    // a shorter image in range.
    for (int y = 0; y < 40 && y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (IsOrange(image.pixel(x, y))) right = std::max(right, x);
    return right;
}

// Two photograph views side by side in one window, over a fake frame with two managers.
struct ViewRig {
    FakeFrame frame;
    // Declared after the frame it refers to, so it is built later and destroyed earlier than that
    // frame.
    FrameScope scope{frame};
    FakeHost host;
    // The managers stand before the window, so on destruction the window and its views go first
    // and the managers they show go after them.
    Manag left, right;
    QWidget window;
    // Both views are children of the window, which deletes them; these pointers own nothing.
    Bmp1View* v1 = nullptr;
    Bmp2View* v2 = nullptr;

    ViewRig() {
        frame.left = &left;
        frame.right = &right;
        // The photograph numbers are set in two places, on the managers and in the fake frame's
        // own map, and the two must agree.
        left.photoNumber = 1;
        right.photoNumber = 2;
        frame.photoNumbers[&left] = 1;
        frame.photoNumbers[&right] = 2;
        v1 = new Bmp1View(&window);
        v2 = new Bmp2View(&window);
        window.resize(800, 300);
        // Both views are 400 wide and 300 high. The tests count on this: at scale one, client y
        // becomes world y as 300 - y.
        v1->setGeometry(0, 0, 400, 300);
        v2->setGeometry(400, 0, 400, 300);
        window.show();
        // Lets the events caused by show() arrive now, so that they cannot change the focus state
        // set by hand below.
        QApplication::processEvents();
        // The left view holds the focus, its activating click already made.
        SendFocus(v2, QEvent::FocusOut);
        Focus(v1);
    }

    // Moves the focus as a user would, then drops the first-click flag. The flag must be cleared
    // last, because the FocusIn before it raises it, and the next click would then be swallowed.
    void Focus(PhotoView* view) {
        SendFocus(view == v1 ? static_cast<PhotoView*>(v2) : v1, QEvent::FocusOut);
        SendFocus(view, QEvent::FocusIn);
        view->ClearActivationFlag();
    }
};

}  // namespace

TEST(PhotoViewHelpers, RoundHalfAwayTable) {
    // Halves go away from zero, and INT_MIN stands for whatever does not fit an int. 2147483647.5
    // would round to 2147483648, one past INT_MAX, so it gives INT_MIN and is not clamped. For
    // -2147483648.0 the same INT_MIN is the true value.
    const struct {
        double x;
        int expected;
    } cases[] = {
        {2.5, 3},       {-2.5, -3},     {2.4999, 2},         {-0.5, -1},        {0.0, 0},
        {-0.4999, 0},   {7.0, 7},       {2147483647.0, INT_MAX}, {-2147483648.0, INT_MIN},
        {std::numeric_limits<double>::quiet_NaN(), INT_MIN}, {1e12, INT_MIN}, {-1e12, INT_MIN},
        {std::numeric_limits<double>::infinity(), INT_MIN},  {2147483647.5, INT_MIN},
    };
    for (const auto& c : cases) EXPECT_EQ(RoundHalfAway(c.x), c.expected) << c.x;
    EXPECT_EQ(RoundPoint(PointD(1.5, -1.5)), QPoint(2, -2));
}

TEST(PhotoView, ResizePutsTheOriginAtTheLowerLeftAtScaleOne) {
    ViewRig rig;
    // Zooms first, so that the resize has a scale to put back to one.
    Wheel(rig.v1, 120);
    ASSERT_NE(rig.v1->Port().GetMatrix().M11(), 1.0);
    rig.v1->resize(350, 220);
    QApplication::processEvents();
    // The vertical offset equals the new height, 220, which puts the world origin on the bottom
    // edge.
    EXPECT_EQ(rig.v1->Port().GetMatrix(), Matrix(1, 0, 0, 1, 0, 220));
    EXPECT_EQ(rig.v1->Port().clientWidth, 350);
    EXPECT_EQ(rig.v1->Port().clientHeight, 220);
    // World (0, 0) is the lower-left pixel corner, y up.
    PointD p(10, 200);
    // Converts p in place: x stays 10, and y becomes 220 - 200 = 20.
    rig.v1->Port().ScreenToWorld(p);
    EXPECT_DOUBLE_EQ(p.x, 10);
    EXPECT_DOUBLE_EQ(p.y, 20);
}

TEST(PhotoView, WheelZoomsOneStepPerNotchAboutTheLastMousePoint) {
    const double step = ViewPort::kZoomStep;
    const struct {
        // Four deltas of 30 add up to 120 and make one step, while 40 + 40 = 80 makes none. In the
        // last case neither 90 nor 90 - 60 = 30 reaches a notch. One notch in the right view
        // counts two steps, hence step * step.
        const char* name;
        bool right;
        std::vector<int> deltas;
        double factor;
    } cases[] = {
        {"left notch", false, {120}, step},
        {"right notch", true, {120}, step * step},
        {"left out", false, {-120}, 1 / step},
        {"zero delta", false, {0}, 1.0},
        {"touchpad gathered", false, {30, 30, 30, 30}, step},
        {"touchpad short of a notch", true, {40, 40}, 1.0},
        {"two notches at once", false, {240}, step * step},
        {"turn back drops the rest", false, {90, -60}, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case, so no part of a notch gathered in one case carries over into
        // the next.
        ViewRig rig;
        PhotoView* view = c.right ? static_cast<PhotoView*>(rig.v2) : rig.v1;
        MoveTo(view, {100, 80});
        PointD before(100, 80);
        view->Port().ScreenToWorld(before);
        // The wheel events come at (300, 10), away from the last move at (100, 80), so a zoom
        // about the wheel's own position would fail the checks below.
        for (int d : c.deltas) Wheel(view, d, {300, 10});
        EXPECT_NEAR(view->Port().GetMatrix().M11(), c.factor, 1e-12);
        // The point under the last mouse move stays where it was.
        PointD after(100, 80);
        view->Port().ScreenToWorld(after);
        EXPECT_NEAR(after.x, before.x, 1e-9);
        EXPECT_NEAR(after.y, before.y, 1e-9);
    }
    // The factors above come from the same constant as the code, so they would follow any change
    // to it. This pins its value, about 1.2138 for one step.
    EXPECT_NEAR(step * step, 1.4733438, 1e-7);
}

TEST(PhotoView, StereoClicksNumberByPairingAndADoubleClickPlacesOneNode) {
    ViewRig rig;
    rig.frame.Data().bCalib = true;  // calibration mode stands in for a measuring object
    rig.frame.SwitchToolMode(ToolStereoNode);
    for (int i = 0; i < 3; ++i) Click(rig.v1, {50.0 + 10 * i, 100});
    ASSERT_EQ(CountNodes(rig.left), 3);
    // Three marks with no partner on the right take 1, 2 and 3, so the next is 4.
    EXPECT_EQ(rig.v1->NextNodeNumber(), 4);
    // The right photograph counts its own pairing with the left one.
    EXPECT_EQ(rig.v2->NextNodeNumber(), 1);

    // A double click: press, release, double click, release.
    SendMouse(rig.v1, QEvent::MouseButtonPress, {200, 150}, Qt::LeftButton);
    SendMouse(rig.v1, QEvent::MouseButtonRelease, {200, 150}, Qt::LeftButton);
    // Qt sends a double click in place of the second press. The first press has already placed
    // node 4, so this event must add nothing and the count goes from 3 to 4, not 5.
    SendMouse(rig.v1, QEvent::MouseButtonDblClick, {200, 150}, Qt::LeftButton);
    SendMouse(rig.v1, QEvent::MouseButtonRelease, {200, 150}, Qt::LeftButton);
    ASSERT_EQ(CountNodes(rig.left), 4);
    EXPECT_EQ(rig.v1->LastNodeNumber(), 4);

    const NodePoint* last = rig.left.list1.Back()->AsNodePoint();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->Number(), 4);
    // Compares addresses: the mark refers to the right photograph's own list, not to a copy of it.
    EXPECT_EQ(last->PairList(), &rig.right.list1);
    // Client (200, 150) of a 300-high view at scale 1 is world (200, 150).
    EXPECT_DOUBLE_EQ(last->DrawPoint().x, 200);
    EXPECT_DOUBLE_EQ(last->DrawPoint().y, 150);
}

TEST(PhotoView, StereoMarksReachTheOpenNodeList) {
    ViewRig rig;
    rig.frame.Data().bCalib = true;
    MapNodeDlgHooks hooks{[] {}, [] {}};
    // Built before the clicks, because it must be open to receive the marks. It is also destroyed
    // before the rig, and so before its parent window, which would otherwise delete it a second
    // time.
    auto dialog = std::make_unique<MapNodeDlg>(&rig.window, hooks);
    rig.frame.SwitchToolMode(ToolStereoNode);
    Click(rig.v1, {50, 60});
    CMyListCtrl& list = dialog->List();
    ASSERT_EQ(list.rowCount(), 1);
    // Column 1 shows the mark on the left photograph and column 2 the one on the right, which is
    // still empty.
    EXPECT_EQ(list.CellText(0, 1), QString::fromUtf8(MapNodeDlg::kPlus));
    EXPECT_EQ(list.CellText(0, 2), QString());
    // Without this the click on the right view would be taken as its activating click and place no
    // mark.
    rig.Focus(rig.v2);
    Click(rig.v2, {70, 80});
    // Both marks have number 1, so the second fills the row already there instead of adding
    // another.
    ASSERT_EQ(list.rowCount(), 1);
    EXPECT_EQ(list.CellText(0, 2), QString::fromUtf8(MapNodeDlg::kPlus));
    EXPECT_EQ(CountNodes(rig.right), 1);
}

TEST(PhotoView, NodeClicksWithoutAMeasuringObjectAskForIt) {
    for (ToolCode mode : {ToolStereoNode, ToolMonoNode}) {
        SCOPED_TRACE(ToolNumber(mode));
        ViewRig rig;
        // bCalib is left unset here, unlike in the tests that place nodes, so the click is refused
        // with a message.
        rig.frame.SwitchToolMode(mode);
        rig.Focus(rig.v2);
        Click(rig.v2, {40, 40});
        EXPECT_EQ(rig.host.LastMessage(), kNeedMeasuringObject);
        EXPECT_TRUE(rig.right.list1.Empty());
    }
    // This mode is refused for another reason: the message asks for a photograph, and the list
    // stays empty as well.
    ViewRig rig;
    rig.frame.SwitchToolMode(ToolOrientir);
    Click(rig.v1, {40, 40});
    EXPECT_EQ(rig.host.LastMessage(), kLoadPhotoFirst);
    EXPECT_TRUE(rig.left.list1.Empty());
}

TEST(PhotoView, FirstClickAfterFocusOnlyClearsTheFlag) {
    ViewRig rig;
    rig.frame.Data().bCalib = true;
    rig.frame.SwitchToolMode(ToolStereoNode);
    // The rig has already cleared the flag, so a further FocusIn is needed to raise it again.
    SendFocus(rig.v1, QEvent::FocusIn);
    EXPECT_TRUE(rig.v1->FirstClickPending());
    Click(rig.v1, {60, 60});
    EXPECT_EQ(CountNodes(rig.left), 0);
    EXPECT_FALSE(rig.v1->FirstClickPending());
    Click(rig.v1, {60, 60});
    EXPECT_EQ(CountNodes(rig.left), 1);

    // A press that comes before the focus it brings (an inactive window on X11) is the
    // activating click; the focus arriving after it does not swallow the next click.
    SendFocus(rig.v1, QEvent::FocusOut);
    // The view has no focus at this moment, so the press is used up as the activating click and
    // the count below stays at 1.
    Click(rig.v1, {70, 70});
    SendFocus(rig.v1, QEvent::FocusIn);
    EXPECT_FALSE(rig.v1->FirstClickPending());
    EXPECT_EQ(CountNodes(rig.left), 1);
    Click(rig.v1, {70, 70});
    EXPECT_EQ(CountNodes(rig.left), 2);

    // A middle press or a right release clears the flag as well.
    for (Qt::MouseButton button : {Qt::MiddleButton, Qt::RightButton}) {
        // Raises the flag afresh for each button, so the second pass does not succeed on what the
        // first one cleared.
        SendFocus(rig.v1, QEvent::FocusIn);
        Click(rig.v1, {60, 60}, button);
        EXPECT_FALSE(rig.v1->FirstClickPending()) << button;
    }
}

TEST(PhotoView, CaptionShowsPhotographAndMeasuringObject) {
    // The measuring object appears in the caption when there are two of them and is left out when
    // there is one. Photograph numbers 0 and -1 both give an empty caption, with no ink drawn.
    const struct {
        const char* name;
        int photo;
        int orient;
        int multi;
        const char* expected;
    } cases[] = {
        {"two objects", 3, 2, 2, "3(м.о.№2)"},
        {"one object", 3, 2, 1, "3"},
        {"no number", 0, 1, 2, ""},
        {"unnumbered", -1, 1, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ViewRig rig;
        rig.frame.Data().iMultiOrient = c.multi;
        rig.left.photoNumber = c.photo;
        rig.left.orientNumber = c.orient;
        // Called after the numbers are set, so that the caption is made from them.
        rig.v1->SetManag(&rig.left);
        EXPECT_EQ(rig.v1->CaptionText().toStdString(), c.expected);
        const QImage image = Render(*rig.v1);
        const int edge = OrangeRightEdge(image);
        if (*c.expected) {
            // Orange ink at the top-left corner, beginning next to (2, 2).
            EXPECT_GT(edge, 5);
            EXPECT_LT(edge, 200);
        } else {
            EXPECT_EQ(edge, -1);
        }
    }
    // The rig's own photograph number, 1, gives the caption here. Clearing it lasts until
    // UpdateCaption builds the text again from the manager.
    ViewRig rig;
    rig.v1->SetManag(&rig.left);
    rig.v1->ClearCaption();
    EXPECT_EQ(OrangeRightEdge(Render(*rig.v1)), -1);
    rig.v1->UpdateCaption();
    EXPECT_GT(OrangeRightEdge(Render(*rig.v1)), 5);
}

TEST(PhotoView, LiveReadOutOnlyInStereoModeWhilePendingActiveAndFocused) {
    const struct {
        const char* name;
        ToolCode mode;
        bool pending;
        bool focused;
        bool live;
    } cases[] = {
        {"all conditions", ToolStereoNode, true, true, true},
        {"other mode", ToolNone, true, true, false},
        {"nothing pending", ToolStereoNode, false, true, false},
        {"no focus", ToolStereoNode, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ViewRig rig;
        rig.v1->SetManag(&rig.left);  // caption "1"
        // The text is set in every case, so whether it is drawn depends on the mode, the waiting
        // mark and the focus alone.
        rig.v1->SetLiveText("2   -0.042");
        rig.frame.SwitchToolMode(c.mode);
        rig.frame.markAwaitsTwin = c.pending;
        if (!c.focused) SendFocus(rig.v1, QEvent::FocusOut);
        const int edge = OrangeRightEdge(Render(*rig.v1));
        // The caption itself must be found first: an edge of -1 would otherwise pass as a read-out
        // that is rightly hidden.
        ASSERT_GT(edge, 0);
        // The caption "1" ends within 30 pixels; the read-out runs much further.
        EXPECT_EQ(edge > 60, c.live) << edge;
    }
}

TEST(PhotoView, ExifOrientationDoesNotTurnTheLoadedPhotograph) {
    TempFolder dir("zkv-photoview");
    const auto file = dir / "turned.jpg";
    std::string output;
    // Makes a 40 x 20 picture, red on the left half and blue on the right. Its orientation tag,
    // EXIF number 274, holds 6, which asks a viewer for a quarter turn. The script needs Python
    // with PIL.
    const std::string script =
        "import sys\nfrom PIL import Image\nim = Image.new('RGB', (40, 20), (0, 0, 255))\n"
        "im.paste((255, 0, 0), (0, 0, 20, 20))\nexif = Image.Exif()\nexif[274] = 6\n"
        "im.save(sys.argv[1], exif=exif.tobytes(), quality=95)\n";
    ASSERT_EQ(RunPythonScript(dir.Path(), script, file.string(), output), 0) << output;

    ViewRig rig;
    ASSERT_TRUE(rig.v1->LoadPhoto(file.string()));
    const BmpRect& picture = *rig.left.picture;
    // Had the tag been obeyed, the picture would measure 20 x 40.
    EXPECT_EQ(picture.Width(), 40);
    EXPECT_EQ(picture.Height(), 20);
    const QImage& bitmap = picture.GetBitmap();
    // Both samples lie well away from the colour border at x = 20, and the limits are loose,
    // because JPEG does not keep colours exactly.
    EXPECT_GT(qRed(bitmap.pixel(5, 10)), 200);
    EXPECT_GT(qBlue(bitmap.pixel(35, 10)), 200);
    const std::vector<PointD> corners = picture.GetPoints();
    // Stops the test here if the count is wrong, since the corners are indexed next. Corners 0 and
    // 2 are opposite ones, the origin and (width, height).
    ASSERT_EQ(corners.size(), 4u);
    EXPECT_EQ(corners[0], PointD(0, 0));
    EXPECT_EQ(corners[2], PointD(40, 20));
    // rfind with position 0 tests whether the caption begins with the file name; more text may
    // follow it.
    EXPECT_EQ(picture.GetCaption().rfind("turned.jpg", 0), 0u);

    // A file that is no picture leaves the view without one.
    const auto broken = dir / "broken.jpg";
    WriteFileBytes(broken, "not a picture");
    EXPECT_FALSE(rig.v2->LoadPhoto(broken.string()));
    EXPECT_FALSE(rig.right.picture->IsLoaded());
}

TEST(PhotoView, FitShowsTheWholePhotographAndHoldFitKeepsTheView) {
    ViewRig rig;
    TempFolder dir("zkv-photoview");
    const auto file = dir / "wide.png";
    ASSERT_TRUE(SavePicture(GradientBitmap(1200, 600), file, "PNG"));
    ASSERT_TRUE(rig.v1->LoadPhoto(file.string()));
    rig.v1->FitPhoto();
    const Matrix fitted = rig.v1->Port().GetMatrix();
    // Both far corners of the picture land inside the 400 x 300 view.
    for (PointD corner : {PointD(0, 0), PointD(1200, 600)}) {
        // The matrix works with y downwards while picture points have y upwards, so y is negated
        // before mapping.
        const QPointF c = fitted.Map({corner.x, -corner.y});
        EXPECT_GE(c.x(), 0);
        EXPECT_LE(c.x(), 400);
        EXPECT_GE(c.y(), 0);
        EXPECT_LE(c.y(), 300);
    }
    // The width decides the fit: 400 / 1200 is about 0.33, while the height alone would allow 300
    // / 600 = 0.5.
    EXPECT_LT(fitted.M11(), 0.4);
    // Resizing puts the view back to scale one, so a fit that ignored the hold would show as a
    // changed matrix below.
    rig.v1->resize(400, 290);
    QApplication::processEvents();
    rig.v1->SetHoldFit(true);
    rig.v1->FitPhoto();
    EXPECT_EQ(rig.v1->Port().GetMatrix(), Matrix(1, 0, 0, 1, 0, 290));
    rig.v1->ClearHoldFit();
    // Without a photograph nothing happens.
    rig.v2->FitPhoto();
    EXPECT_EQ(rig.v2->Port().GetMatrix(), Matrix(1, 0, 0, 1, 0, 300));
}

TEST(PhotoView, KeyDRecomputesWithRefitOnlyInTheLeftView) {
    // Notes the refit argument of each call, so the list gives both how many recomputes were asked
    // for and of which kind.
    struct CountingRecompute final : OrientRecompute {
        std::vector<bool> calls;
        void Recompute(bool refit) override { calls.push_back(refit); }
    } recompute;
    SetOrientRecompute(&recompute);
    ViewRig rig;
    for (QWidget* view : {static_cast<QWidget*>(rig.v1), static_cast<QWidget*>(rig.v2)}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_D, Qt::NoModifier, 0, 0, 0, "d");
        QApplication::sendEvent(view, &press);
    }
    // The registered object is local to this test, so it is taken out before it goes out of scope
    // and leaves a dangling pointer.
    SetOrientRecompute(nullptr);
    // Two key presses give one entry: the left view asks for a recompute with refit, and the right
    // view asks for none.
    EXPECT_EQ(recompute.calls, std::vector<bool>{true});
}

// --- in the main frame ---

namespace {

// The same pair of views inside a real main frame, for behaviour that depends on the frame:
// activation, the Tab key and loading by side.
struct FrameViewRig {
    FakeHost host;
    std::unique_ptr<CMainFrame> frame;
    Manag left, right;
    PhotoView* v1 = nullptr;
    PhotoView* v2 = nullptr;

    FrameViewRig() {
        FrameParts parts;
        parts.makeView = [](ViewKind kind, ProjectPlans&) { return MakePhotoView(kind); };
        frame = std::make_unique<CMainFrame>(std::move(parts));
        // The cast is unchecked; it holds because the factory above makes photograph views for
        // these two kinds.
        v1 = static_cast<PhotoView*>(frame->View(ViewKind::Bmp1View));
        v2 = static_cast<PhotoView*>(frame->View(ViewKind::Bmp2View));
        left.photoNumber = 1;
        right.photoNumber = 2;
        // From here the views show the rig's own managers, so marks and loaded pictures can be
        // read from left and right.
        v1->SetManag(&left);
        v2->SetManag(&right);
        frame->resize(1000, 700);
        frame->show();
        frame->activateWindow();
        QApplication::processEvents();
    }
};

}  // namespace

TEST(PhotoViewInFrame, MakePhotoViewMakesTheTwoPhotographViews) {
    EXPECT_NE(dynamic_cast<Bmp1View*>(MakePhotoView(ViewKind::Bmp1View).get()), nullptr);
    EXPECT_NE(dynamic_cast<Bmp2View*>(MakePhotoView(ViewKind::Bmp2View).get()), nullptr);
    // For a kind that is not a photograph view the result is null, not an error.
    EXPECT_EQ(MakePhotoView(ViewKind::PlanView), nullptr);
}

TEST(PhotoViewInFrame, HighlightFrameOnlyWhileActiveAndFocused) {
    FrameViewRig rig;
    auto frameDrawn = [](const QImage& image) {
        // The top edge at mid-width: (255, 0, 128) at alpha 190 over the blue-grey.
        const QRgb p = image.pixel(image.width() / 2, 0);
        return qRed(p) > 210 && qGreen(p) < 70;
    };
    // Two separate states are needed for the highlight: the frame's active view and the view's own
    // focus.
    rig.frame->SetActiveView(rig.v1);
    SendFocus(rig.v1, QEvent::FocusIn);
    const QImage on = Render(*rig.v1);
    EXPECT_TRUE(frameDrawn(on));
    const QRgb edge = on.pixel(on.width() / 2, 0);
    // Alpha 190 of 255 is about 0.745, so red is 0.745 * 255 = 190 plus a quarter of the
    // background's 145 or so, near 227. Green has no share from the frame colour, so its 40 is
    // background alone.
    EXPECT_NEAR(qRed(edge), 227, 4);
    EXPECT_NEAR(qGreen(edge), 40, 4);
    EXPECT_NEAR(qBlue(edge), 147, 4);
    // The other photograph view is neither active nor focused.
    EXPECT_FALSE(frameDrawn(Render(*rig.v2)));
    // Active without the focus (a tool window holds it): no frame.
    SendFocus(rig.v1, QEvent::FocusOut);
    // Makes sure the loss of focus did not also change the active view, so the missing highlight
    // below is due to the focus alone.
    ASSERT_EQ(rig.frame->ActiveShellView(), rig.v1);
    EXPECT_FALSE(frameDrawn(Render(*rig.v1)));
}

TEST(PhotoViewInFrame, ClickIntoAnotherViewActivatesItAndTabLetsTheNextClickAct) {
    FrameViewRig rig;
    rig.frame->Data().bCalib = true;
    rig.frame->SwitchToolMode(ToolStereoNode);
    // Starts from another view, so that the click on the left one has to activate it.
    rig.frame->SetActiveView(rig.frame->View(ViewKind::PlanView));
    // The frame's filter focuses the view before the press reaches it: swallowed.
    Click(rig.v1, {80, 80});
    EXPECT_EQ(rig.frame->ActiveShellView(), rig.v1);
    ASSERT_TRUE(rig.v1->HasViewFocus());
    EXPECT_EQ(CountNodes(rig.left), 0);
    Click(rig.v1, {80, 80});
    EXPECT_EQ(CountNodes(rig.left), 1);

    // Tab moves to the right view and clears its flag: the first click acts.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, 0, 0, 0);
    // The key goes to the left view, which holds the focus after the clicks above.
    QApplication::sendEvent(rig.v1, &tab);
    ASSERT_EQ(rig.frame->ActiveShellView(), rig.v2);
    EXPECT_TRUE(rig.v2->HasViewFocus());
    EXPECT_FALSE(rig.v2->FirstClickPending());
    Click(rig.v2, {80, 80});
    EXPECT_EQ(CountNodes(rig.right), 1);
}

TEST(PhotoViewInFrame, LoadLeftAndRightPhotoFillTheShownManagers) {
    FrameViewRig rig;
    TempFolder dir("zkv-photoview");
    const auto file = dir / "left.png";
    ASSERT_TRUE(SavePicture(GradientBitmap(64, 48), file, "PNG"));
    const auto broken = dir / "right.jpg";
    WriteFileBytes(broken, "no picture here");
    // The call names no view or manager, so the picture has to reach the rig's managers through
    // the main frame that is running.
    EXPECT_TRUE(LoadLeftPhoto(file.string()));
    EXPECT_FALSE(LoadRightPhoto(broken.string()));
    // Checked after the failed load on the right, so it also shows that the failure did not
    // disturb the left photograph.
    ASSERT_TRUE(rig.left.picture->IsLoaded());
    EXPECT_EQ(rig.left.picture->Width(), 64);
    EXPECT_EQ(rig.left.picture->GetPoints()[2], PointD(64, 48));
    EXPECT_FALSE(rig.right.picture->IsLoaded());
}
