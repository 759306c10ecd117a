// Fragments and vehicles through the real main window: the library dialog hands an anchored
// library fragment to the plan, two clicks on plan nodes place it, the vehicle dialog's
// sedan template is placed by two clicks, the project is saved and opened in a fresh frame, and both are
// there, drawn where they were. While being placed, both follow the mouse without the
// focus. The vehicle preview opens fitted and zooms with the wheel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QWheelEvent>
#include <cmath>
#include <functional>

#include "FragmentPlacing.h"
#include "PartlyReadSave.h"
#include "ProgramRig.h"
#include "app/frame/CommandTable.h"
#include "app/views/PlanView.h"
#include "common/FakeHost.h"
#include "common/MeasuringTriangle.h"
#include "common/PictureFixtures.h"
#include "common/PlanViewPoints.h"
#include "common/TempFolder.h"
#include "common/TestPictures.h"
#include "drawing/fragments/CarFrag.h"
#include "model/manag/ManagPlan.h"
#include "model/nodes/MapNode.h"
#include "model/nodes/Orientir.h"
#include "model/picture/BmpRect.h"
#include "model/shape/ShapeFactory.h"
#include "model/tools/create/NewShape.h"
#include "platform/graphics/Graphics.h"
#include "platform/ui/FrameKeys.h"
#include "project/ui/CarSetDlg.h"
#include "project/ui/FragSetDlg.h"
#include "project/ui/FragShowDlg.h"

namespace {

namespace fs = std::filesystem;

// The list takes the node over through release(), so the returned pointer only watches it and
// holds as long as the plan keeps the node. The first test compares a fragment's bound node with
// this very pointer.
MapNode* PutNode(ManagPlan& plan, int number, double x, double y) {
    auto node = std::make_unique<MapNode>();
    node->number = number;
    node->page1 = 1;
    node->page2 = 2;
    node->SetXYZ(x, y, 0);
    MapNode* kept = node.get();
    plan.list1.Append(node.release());
    return kept;
}

// The drawing shapes of plan 1 under one fixed view, on white.
QImage RenderDrawing(ManagPlan& plan) {
    // The view is built here and not taken from a window, so drawings from two different frames
    // can be compared pixel by pixel. At 40 pixels a unit from x 20, world x 1 falls on pixel 60
    // and x 6 on pixel 260, inside the 400 pixel width.
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    ViewPort vp;
    vp.CreateMatrix();
    vp.SetMatrix(Matrix(40, 0, 0, 40, 20, 260));
    {
        // The inner scope ends the Graphics before the image is returned, so no painting is still
        // open on it.
        Graphics g(image);
        for (Shape* s : plan.list2) s->Draw(&g, &vp);
    }
    return image;
}

// The mean absolute difference per colour channel: 0 for equal pictures, 255 for black against
// white. The second picture is read at the first one's coordinates, so it must be at least as
// large, and an empty first picture would divide by zero. For 400 by 300 pixels a mean of 0.5 is a
// sum of 180000, which 236 black pixels turned white (765 each) already exceed.
double MeanDifference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

// Counts the pixels that differ from opaque white, the colour RenderDrawing fills with; the
// faintest tint counts as much as black.
int Inked(const QImage& a) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != qRgb(255, 255, 255);
    return n;
}

// Two photographs written to the folder as left.jpg and right.jpg.
void WriteTwoPhotos(const TempFolder& dir) {
    // One picture is landscape and the other portrait. A failed ASSERT leaves only this helper, so
    // callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(SavePicture(GradientBitmap(64, 48), dir / "left.jpg", "JPEG"));
    ASSERT_TRUE(SavePicture(GradientBitmap(48, 64), dir / "right.jpg", "JPEG"));
}

// Those photographs loaded into the frame's views, each with its measuring triangle marked.
void LoadMarkedPhotos(CMainFrame& frame, const TempFolder& dir) {
    ASSERT_TRUE(frame.Photos().LeftManag()->picture->LoadPhotoBitmap((dir / "left.jpg").string()));
    ASSERT_TRUE(frame.Photos().RightManag()->picture->LoadPhotoBitmap((dir / "right.jpg").string()));
    // Marks that admit one camera placing each: the fit has nothing to tell.
    MarkTriangle(*frame.Photos().LeftManag(), {{26, 30}, {41, 31}, {23, 41}});
    // The right triangle is the left one moved by (-10, +6), for example (26, 30) to (16, 36), so
    // both have the same shape, and all the marks lie inside their pictures.
    MarkTriangle(*frame.Photos().RightManag(), {{16, 36}, {31, 37}, {13, 47}});
}

TEST(FragmentFrame, PlacedFragmentAndVehicleSurviveSaveAndReopen) {
    TempFolder dir("zkv-fragframe");
    FakeHost host;
    const auto project = dir / "scene.zkv";
    ASSERT_NO_FATAL_FAILURE(WriteTwoPhotos(dir));

    // These two outlive the first program: the drawing and the picture bytes are copied out before
    // its frame is destroyed, to be compared with what the second frame reads back.
    QImage before;
    std::string pieceBytes;
    {
        // The first program lives only in this block, so whatever the second one shows can have
        // come only from the saved file.
        ProgramRig rig;
        CMainFrame& frame = *rig.frame;
        ASSERT_NO_FATAL_FAILURE(LoadMarkedPhotos(frame, dir));
        PlanView& view = *frame.Plans();
        ManagPlan& plan = *view.ShownPlan();
        MapNode* a = PutNode(plan, 1, 1.0, 1.0);
        PutNode(plan, 2, 4.0, 3.0);
        view.Port().SetMatrix(Matrix(40, 0, 0, 40, 20, 260));
        // The clock goes in before the fragment is set, because a placing click that comes too
        // soon after the set is dropped.
        FastClock(view);

        // The library dialog: a fragment, its anchor, "Установить фрагмент".
        FragSetDlg* library = OpenLibraryOnStop(frame);
        ASSERT_TRUE(library);
        EXPECT_EQ(library->LengthLabel()->text().toStdString(), "Длина: 700 мм");
        // The anchor is given in client pixels, so the fragment's own origin is sent through the
        // preview's matrix first; the result is right at whatever scale the preview opened.
        library->Preview()->SetAnchorAt(library->Preview()->View().GetMatrix().Map(QPointF(0.0, 0.0)));
        library->OnSetFragment();
        ASSERT_EQ(frame.ToolMode, ToolFragment);
        frame.SetActiveView(&view);
        // Both clicks fall exactly on the nodes put above, so each point can bind to a node; the
        // checks below look for node 1 by pointer and node 2 by number.
        ClickPlanAt(view, {1.0, 1.0});
        ClickPlanAt(view, {4.0, 3.0});
        ASSERT_EQ(plan.list2.Size(), 1u) << host.LastMessage();
        auto* frag = dynamic_cast<BmpRectFrag*>(plan.list2.Front());
        ASSERT_TRUE(frag);
        EXPECT_EQ(frag->boundNode1, a);
        ASSERT_EQ(frag->points.size(), 2u);
        EXPECT_EQ(frag->points[1].nodeNumber, 2);
        EXPECT_NEAR(frag->Corners()[0].x, 1.0, 1e-9);
        EXPECT_NEAR(frag->Corners()[0].y, 1.0, 1e-9);

        // The vehicle dialog opens on the sedan seen from above.
        frame.RunCommand(CmdParametricCar);
        EXPECT_EQ(frame.ToolMode, ToolVehicle);
        auto* cars = qobject_cast<CarSetDlg*>(frame.ToolDialog(ToolDlg::CarSetDlg));
        ASSERT_TRUE(cars);
        ASSERT_TRUE(cars->Preview()->Fragments().GetCarFrag()) << host.LastMessage();
        // The preview's matrix takes y negated, as in ShownRect, so (0.1, -0.1) means 0.1 to the
        // right of the origin and 0.1 above it.
        cars->Preview()->SetAnchorAt(cars->Preview()->View().GetMatrix().Map(QPointF(0.1, -0.1)));
        cars->OnSetFragment();
        ASSERT_EQ(frame.ToolMode, ToolFragment);
        // No node lies at these two points, so the vehicle is placed on free ground, four units
        // from the first click to the second.
        ClickPlanAt(view, {6.0, 1.0});
        ClickPlanAt(view, {6.0, 5.0});
        ASSERT_EQ(plan.list2.Size(), 2u);
        auto* car = dynamic_cast<CarFrag*>(plan.list2.Back());
        ASSERT_TRUE(car);
        EXPECT_DOUBLE_EQ(car->dlina, 4100);
        // The bytes are copied, not pointed to, since the vehicle goes away with this frame.
        pieceBytes = *car->zad->GetPictureStream();
        before = RenderDrawing(plan);

        rig.prompts->saveChoice = project;
        frame.RunCommand(CmdFileSave);
        ASSERT_TRUE(fs::exists(project)) << host.LastMessage();
    }

    ProgramRig rig;
    CMainFrame& frame = *rig.frame;
    rig.prompts->openChoice = project;
    frame.RunCommand(CmdFileOpen);
    ManagPlan* plan = dynamic_cast<ManagPlan*>(frame.PlanOf(1));
    ASSERT_TRUE(plan);
    ASSERT_EQ(plan->list2.Size(), 2u) << host.LastMessage();
    int frags = 0, cars = 0;
    for (Shape* s : plan->list2) {
        // The fragment is counted by its exact kind and the vehicle by its class, so the two
        // counts also show that neither came back as the other.
        frags += s->Kind() == ShapeKinds::BmpRectFrag;
        if (auto* car = dynamic_cast<CarFrag*>(s)) {
            ++cars;
            EXPECT_EQ(*car->zad->GetPictureStream(), pieceBytes);
        }
    }
    EXPECT_EQ(frags, 1);
    EXPECT_EQ(cars, 1);
    const QImage after = RenderDrawing(*plan);
    // Two blank drawings would differ by nothing, so the first one must hold real ink before the
    // comparison below means anything.
    EXPECT_GT(Inked(before), 2000);
    EXPECT_LT(MeanDifference(before, after), 0.5);
}

// After its dialog, with the focus elsewhere, the shape being placed is drawn at the cursor
// wherever the mouse goes, and nowhere else; the first click lays its first point there.
void ExpectDrawnAtTheCursor(PlanView& view, const char* what) {
    // The two places are fractions of the view and so do not depend on its size: in a view of 800
    // by 600 they are (200, 180) and (560, 450).
    SCOPED_TRACE(what);
    const QPointF here(0.25 * view.width(), 0.3 * view.height()), there(0.7 * view.width(), 0.75 * view.height());
    TakeFocusAway(view);
    // The second pass goes back the other way. The place inked in the first pass must then be
    // empty, which shows that the old picture is wiped when the mouse moves on.
    for (const auto& [to, away] : {std::pair{here, there}, std::pair{there, here}}) {
        MoveOverPlan(view, to);
        EXPECT_GT(InkAbout(view, to), 100) << "drawn at the cursor";
        EXPECT_EQ(InkAbout(view, away), 0) << "and nowhere else";
    }
    // The mouse was last at the other place, so the first point can match this one only if the
    // click's own position is used.
    ClickClient(view, there);
    const Shape* placed = view.ShownPlan()->NewShapeTool()->GetShape();
    ASSERT_NE(placed, nullptr);
    ASSERT_EQ(placed->points.size(), 1u) << "the click took the first point";
    const PointD at = WorldOf(view, there);
    EXPECT_NEAR(placed->points[0].x, at.x, 1e-9);
    EXPECT_NEAR(placed->points[0].y, at.y, 1e-9);
}

TEST(FragmentFrame, ALibraryFragmentAndAVehicleFollowTheMouseWithoutTheFocus) {
    FakeHost host;
    ProgramRig rig;
    CMainFrame& frame = *rig.frame;
    PlanView& view = *frame.Plans();
    ManagPlan& plan = *view.ShownPlan();
    view.Port().SetMatrix(Matrix(40, 0, 0, 40, 20, 260));
    FastClock(view);
    // The ink checks count whatever is drawn, so the plan has to start without a single inked
    // pixel over a wide area.
    ASSERT_EQ(InkAbout(view, QPointF(view.width() / 2.0, view.height() / 2.0), QPoint(1000, 1000)), 0)
        << "an empty plan";

    FragSetDlg* library = OpenLibraryOnStop(frame);
    ASSERT_TRUE(library);
    library->Preview()->SetAnchorAt(library->Preview()->View().GetMatrix().Map(QPointF(0.0, 0.0)));
    library->OnSetFragment();
    ASSERT_EQ(frame.ToolMode, ToolFragment);
    ASSERT_NO_FATAL_FAILURE(ExpectDrawnAtTheCursor(view, "the library fragment"));
    // The click above left a fragment half placed. The tool is closed first, then the list is
    // emptied and the view redrawn, so that no ink of the fragment is counted in the vehicle's
    // run.
    frame.CloseAllTools(false);
    plan.list2.DeleteAndClear();
    view.Redraw();

    frame.RunCommand(CmdParametricCar);
    auto* cars = qobject_cast<CarSetDlg*>(frame.ToolDialog(ToolDlg::CarSetDlg));
    ASSERT_TRUE(cars);
    ASSERT_TRUE(cars->Preview()->Fragments().GetCarFrag()) << host.LastMessage();
    cars->Preview()->SetAnchorAt(cars->Preview()->View().GetMatrix().Map(QPointF(0.1, -0.1)));
    cars->OnSetFragment();
    ASSERT_EQ(frame.ToolMode, ToolFragment);
    ASSERT_NO_FATAL_FAILURE(ExpectDrawnAtTheCursor(view, "the vehicle"));
}

TEST(FragmentFrame, PlusAndMinusResizeThePendingLibraryFragment) {
    FakeHost host;
    ProgramRig rig;
    CMainFrame& frame = *rig.frame;
    FragSetDlg* library = OpenLibraryOnStop(frame);
    ASSERT_TRUE(library);
    library->Preview()->SetAnchorAt(library->Preview()->View().GetMatrix().Map(QPointF(0.0, 0.0)));
    library->OnSetFragment();
    // The shape is still the tool's and not yet in the plan's list; the pointer is good only while
    // the placing is pending, and this test makes no click that would end it.
    auto* frag = dynamic_cast<BmpRectFrag*>(frame.Plans()->ShownPlan()->NewShapeTool()->GetShape());
    ASSERT_TRUE(frag);
    const double length = frag->Width(), width = frag->Height();

    // Scaling off: the keys change nothing.
    frame.OnKeyDown(FrameKey::Plus);
    EXPECT_DOUBLE_EQ(frag->Width(), length);
    library->ScaleCheck()->setChecked(true);
    for (int i = 0; i < 10; ++i) frame.OnKeyDown(FrameKey::Plus);
    // Ten presses make the factor 1.0840, so the 700 mm length becomes 758.8, which the label
    // shows rounded as 759.
    EXPECT_NEAR(frag->Width() / length, 1.0840, 1e-4);
    EXPECT_NEAR(frag->Height() / width, 1.0840, 1e-4) << "the aspect is kept";
    EXPECT_EQ(library->LengthLabel()->text().toStdString(), "Длинна: 759 мм");
    // As many presses of minus must undo the plus presses almost exactly, so resizing back and
    // forth does not let the length drift.
    for (int i = 0; i < 10; ++i) frame.OnKeyDown(FrameKey::Minus);
    EXPECT_NEAR(frag->Width(), length, 1e-12);
}

}  // namespace

namespace {

// Where the shown vehicle lies on the preview, in client pixels.
QRectF ShownRect(FragShowDlg& preview) {
    // World y grows upwards and the view's y downwards, so both are negated and maxY gives the top
    // edge. With bounds 0..4 by 0..2, a scale of 50 and an offset of (10, 150), the corners map to
    // (10, 50) and (210, 150).
    const RectD b = preview.Fragments().EstimateBounds(nullptr);
    const Matrix m = preview.View().GetMatrix();
    return QRectF(m.Map(QPointF(b.minX, -b.maxY)), m.Map(QPointF(b.maxX, -b.minY))).normalized();
}

// Fitted: inside the page, and one zoom step more would not be.
void ExpectFitted(FragShowDlg& preview, const char* when) {
    const QRectF shown = ShownRect(preview);
    const QRectF page(QPointF(0, 0), QSizeF(preview.size()));
    // Half a pixel of slack on each side absorbs rounding in the fit.
    EXPECT_TRUE(page.adjusted(-0.5, -0.5, 0.5, 0.5).contains(shown)) << when;
    // Only the tighter direction limits the fit, so one of the two is enough. Were the step 1.1, a
    // vehicle 190 pixels wide on a page of 200 would pass, since 209 no longer fits.
    EXPECT_TRUE(shown.width() * ViewPort::kZoomStep > page.width() ||
                shown.height() * ViewPort::kZoomStep > page.height())
        << when;
}

// The event is sent straight to the widget and handled before the call returns, so the real cursor
// plays no part and no Settle is needed.
void MoveMouse(QWidget& to, QPointF at) {
    QMouseEvent move(QEvent::MouseMove, at, to.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&to, &move);
}

// The pixel delta is left at zero, so the angle alone tells how far the wheel turned. The position
// is a fixed spot in the widget that gets the event, not the place where the mouse rests over the
// preview.
void Wheel(QWidget& to, QPoint angle, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
    const QPointF at(5, 5);
    QWheelEvent wheel(at, to.mapToGlobal(at), QPoint(0, 0), angle, buttons, mods, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&to, &wheel);
}

}  // namespace

TEST(FragmentFrame, VehiclePreviewOpensFittedAndZoomsAboutTheMouseAsTheLibraryPreviewDoes) {
    FakeHost host;
    ProgramRig rig;
    rig.frame->RunCommand(CmdParametricCar);
    ProgramRig::Settle();
    auto* cars = qobject_cast<CarSetDlg*>(rig.frame->ToolDialog(ToolDlg::CarSetDlg));
    ASSERT_TRUE(cars);
    FragShowDlg& preview = *cars->Preview();
    ASSERT_TRUE(preview.Fragments().GetCarFrag()) << host.LastMessage();
    ASSERT_TRUE(preview.isVisible());
    ExpectFitted(preview, "at opening");
    // Nobody has zoomed yet, so the preview must fit itself again to the larger page; once zoomed,
    // it must not, as the end of this test checks.
    cars->resize(cars->width() + 200, cars->height() + 150);
    ProgramRig::Settle();
    ExpectFitted(preview, "after the dialog grew");

    // The mouse rests over the preview; the wheel turns over another control of the dialog.
    const QPointF mouse(preview.width() * 0.3, preview.height() * 0.6);
    MoveMouse(preview, mouse);
    // The inverse matrix gives the point of the drawing under the mouse. Zooming about the mouse
    // means that this point maps back to the same pixel after every case.
    const QPointF world = preview.View().GetMatrix().ToQTransform().inverted().map(mouse);
    // The cases run in order on one preview and partial turns carry over, so they can't be
    // reordered freely. The two halves up add to 60 + 60 = 120 although a horizontal turn and an
    // empty one come between them, and the thirds down reach -120 only at the last. Five notches
    // in one event give a single step and leave no remainder behind.
    struct Case {
        const char* name;
        QPoint angle;
        Qt::MouseButtons buttons;
        Qt::KeyboardModifiers mods;
        int steps;  // zoom steps in (+) or out (-)
    } cases[] = {
        {"a notch up", {0, 120}, Qt::NoButton, Qt::NoModifier, 1},
        {"a notch down", {0, -120}, Qt::NoButton, Qt::NoModifier, -1},
        {"up with Ctrl", {0, 120}, Qt::NoButton, Qt::ControlModifier, 0},
        {"up with Shift", {0, 120}, Qt::NoButton, Qt::ShiftModifier, 0},
        {"up with the left button", {0, 120}, Qt::LeftButton, Qt::NoModifier, 0},
        {"up, Alt made it horizontal", {120, 0}, Qt::NoButton, Qt::AltModifier, 0},
        {"five notches up at once", {0, 600}, Qt::NoButton, Qt::NoModifier, 1},
        // A smooth wheel or a touchpad: small steps add up to a notch, in either direction.
        {"half a notch up", {0, 60}, Qt::NoButton, Qt::NoModifier, 0},
        {"a plain horizontal wheel", {120, 0}, Qt::NoButton, Qt::NoModifier, 0},
        {"no turn", {0, 0}, Qt::NoButton, Qt::NoModifier, 0},
        {"the other half up", {0, 60}, Qt::NoButton, Qt::NoModifier, 1},
        {"a third of a notch down", {0, -40}, Qt::NoButton, Qt::NoModifier, 0},
        {"another third down", {0, -40}, Qt::NoButton, Qt::NoModifier, 0},
        {"the last third down", {0, -40}, Qt::NoButton, Qt::NoModifier, -1},
    };
    // A combo box normally changes its choice when the wheel turns over it, so the index is kept
    // to show that the list never got the turn.
    const int before = cars->ViewList()->currentIndex();
    for (const Case& c : cases) {
        const double scale = preview.View().GetMatrix().M11();
        Wheel(*cars->ViewList(), c.angle, c.buttons, c.mods);
        // The scale is compared with the one just before this case: a step in multiplies it by
        // kZoomStep, a step out divides by it, and zero steps give a ratio of 1.
        EXPECT_NEAR(preview.View().GetMatrix().M11() / scale, std::pow(ViewPort::kZoomStep, c.steps), 1e-9) << c.name;
        const QPointF still = preview.View().GetMatrix().Map(world);
        EXPECT_NEAR(still.x(), mouse.x(), 1e-6) << c.name;
        EXPECT_NEAR(still.y(), mouse.y(), 1e-6) << c.name;
    }
    EXPECT_EQ(cars->ViewList()->currentIndex(), before) << "the wheel is the preview's, not the list's";

    // A zoomed view is the user's: resizing keeps it until "Под разм.окна".
    const Matrix zoomed = preview.View().GetMatrix();
    cars->resize(cars->width() - 100, cars->height() - 50);
    ProgramRig::Settle();
    EXPECT_EQ(preview.View().GetMatrix(), zoomed);
    EXPECT_TRUE(host.Messages().empty()) << host.LastMessage();
}

// The two photographs marked and the shape `make` gives on the plan on show, saved as
// `project` through "Сохранить".
void SaveWithPlanShape(const TempFolder& dir, const fs::path& project, FakeHost& host,
                       const std::function<std::unique_ptr<Shape>()>& make) {
    // The photographs must already be in the folder. This program ends with the function, so the
    // caller opens the file in a fresh frame.
    ProgramRig rig;
    CMainFrame& frame = *rig.frame;
    ASSERT_NO_FATAL_FAILURE(LoadMarkedPhotos(frame, dir));
    ManagPlan& plan = *frame.Plans()->ShownPlan();
    std::unique_ptr<Shape> shape = make();
    // A `make` that could not prepare its shape returns null, which fails here before anything is
    // saved.
    ASSERT_TRUE(shape);
    // The shape doesn't pass through the placing tool, so its ties to this plan are set by hand
    // before the list takes it over.
    shape->orientNumber = plan.orientNumber;
    shape->planFlag = true;
    shape->owner = &plan.list1;
    plan.list2.PushBack(shape.release());
    rig.prompts->saveChoice = project;
    frame.RunCommand(CmdFileSave);
    ASSERT_TRUE(fs::exists(project)) << host.LastMessage();
}

// A fragment whose stored picture is damaged opens with what its picture holds, and the
// opening message says that a plan picture was read partly.
TEST(FragmentFrame, PartlyReadPlanPictureIsNamedOnOpening) {
    TempFolder dir("zkv-fragframe");
    FakeHost host;
    const auto project = dir / "scene.zkv";
    ASSERT_NO_FATAL_FAILURE(WriteTwoPhotos(dir));
    ASSERT_TRUE(SavePicture(GradientBitmap(80, 60), dir / "sign.bmp", "BMP"));
    const std::string sign = ReadFileBytes(dir / "sign.bmp");
    // The cut keeps the front half of the file with the BMP header, so the size of 80 by 60 is
    // still known while part of the pixels is missing.
    WriteFileBytes(dir / "sign.bmp", sign.substr(0, sign.size() / 2));
    ASSERT_NO_FATAL_FAILURE(SaveWithPlanShape(dir, project, host, [&]() -> std::unique_ptr<Shape> {
        auto frag = std::make_unique<BmpRectFrag>();
        if (!frag->LoadPictureFile((dir / "sign.bmp").string()) || !frag->IsPartlyRead()) return nullptr;
        return frag;
    }));
    // Messages from the saving program are dropped, so the exact comparison below sees only those
    // of the opening.
    host.Clear();
    ProgramRig rig;
    CMainFrame& frame = *rig.frame;
    rig.prompts->openChoice = project;
    frame.RunCommand(CmdFileOpen);
    EXPECT_EQ(host.Messages(), std::vector<std::string>{"Файл прочитан не полностью. Рисунки плана прочитаны не полностью."});
    ManagPlan* plan = dynamic_cast<ManagPlan*>(frame.PlanOf(1));
    ASSERT_TRUE(plan);
    ASSERT_EQ(plan->list2.Size(), 1u);
    auto* frag = dynamic_cast<BmpRectFrag*>(plan->list2.Front());
    ASSERT_TRUE(frag);
    EXPECT_TRUE(frag->IsPartlyRead());
    EXPECT_EQ(frag->GetBitmap().size(), QSize(80, 60));
}

// A vehicle keeps its pictures in its three pieces: one of them damaged, the opening
// names the plan's pictures and the first "Сохранить" asks before writing over the file.
TEST(FragmentFrame, VehicleWithADamagedPictureIsNamedOnOpeningAndTheSaveAsks) {
    TempFolder dir("zkv-fragframe");
    FakeHost host;
    const auto project = dir / "scene.zkv";
    ASSERT_NO_FATAL_FAILURE(WriteTwoPhotos(dir));
    const char* const names[3] = {"front.bmp", "middle.bmp", "rear.bmp"};
    for (const char* name : names) ASSERT_TRUE(SavePicture(GradientBitmap(80, 60), dir / name, "BMP"));
    const std::string rear = ReadFileBytes(dir / names[2]);
    // Only the rear picture is cut; the other two stay whole, so one damaged piece must be enough
    // to mark the vehicle.
    WriteFileBytes(dir / names[2], rear.substr(0, rear.size() / 2));
    ASSERT_NO_FATAL_FAILURE(SaveWithPlanShape(dir, project, host, [&]() -> std::unique_ptr<Shape> {
        std::unique_ptr<BmpRectFrag> pieces[3];
        for (int k = 0; k < 3; ++k) {
            pieces[k] = std::make_unique<BmpRectFrag>();
            if (!pieces[k]->LoadPictureFile((dir / names[k]).string())) return nullptr;
        }
        // Checks the setup before the pieces are moved into the vehicle: the rear one is damaged
        // and the front one is not. The same pair is looked at again after opening, as `zad` and
        // `pered`.
        if (!pieces[2]->IsPartlyRead() || pieces[0]->IsPartlyRead()) return nullptr;
        auto car = std::make_unique<CarFrag>();
        car->SetPieces(std::move(pieces[0]), std::move(pieces[1]), std::move(pieces[2]));
        if (!car->HasPartlyReadPicture()) return nullptr;
        return car;
    }));
    // The file's bytes are kept before it is opened again, as the measure for the cancelled save
    // at the end.
    const std::string saved = ReadFileBytes(project);
    host.Clear();
    ProgramRig rig;
    CMainFrame& frame = *rig.frame;
    rig.prompts->openChoice = project;
    frame.RunCommand(CmdFileOpen);
    EXPECT_EQ(host.Messages(), std::vector<std::string>{"Файл прочитан не полностью. Рисунки плана прочитаны не полностью."});
    ManagPlan* plan = dynamic_cast<ManagPlan*>(frame.PlanOf(1));
    ASSERT_TRUE(plan);
    ASSERT_EQ(plan->list2.Size(), 1u);
    auto* car = dynamic_cast<CarFrag*>(plan->list2.Front());
    ASSERT_TRUE(car);
    EXPECT_TRUE(car->zad->IsPartlyRead());
    EXPECT_FALSE(car->pered->IsPartlyRead());

    ExpectCancelledSaveLeavesFile(rig, project, saved);
    // The frame is destroyed next, with no change left marked as unsaved.
    frame.bModified = false;
}
