// The picture shape: loading from a file and from stored bytes, placement, turns, the
// caption from EXIF, freeing, copying, the XML element, and the file-chooser form.
#include <gtest/gtest.h>

#include <sys/time.h>

#include "common/FakeHost.h"
#include "common/PictureFixtures.h"
#include "common/TempFolder.h"
#include "common/TestPictures.h"
#include "common/XmlCheck.h"
#include "model/frame/FrameState.h"
#include "model/picture/BmpRectFile.h"
#include "model/picture/BmpRectStream.h"
#include "model/picture/PictureDecoder.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ViewPort.h"
#include "model/tools/create/PictureTool.h"
#include "platform/Err.h"
#include "platform/graphics/Graphics.h"

namespace {

std::vector<PointD> Corners(std::initializer_list<PointD> list) { return std::vector<PointD>(list); }

// ASSERT_EQ leaves only this helper, not the calling test. It keeps the loop from reading past the
// end of want when the counts differ.
void ExpectPoints(const std::vector<PointD>& got, const std::vector<PointD>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << "corner " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << "corner " << i;
    }
}

// A picture's key contains the file's modification time, so a test that checks the key has to fix
// that time first.
void SetModified(const std::filesystem::path& file, long seconds) {
    // The first entry is the access time, the second the modification time, both in whole seconds.
    const timeval times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimes(file.c_str(), times), 0);
}

// A picture file with a camera's EXIF block, written by PIL.
std::filesystem::path MakeExifJpeg(const TempFolder& dir, int width, int height) {
    const auto file = dir / "camera.jpg";
    std::string output;
    // 271, 272 and 306 are the EXIF tags for the maker, the model and the date, which the caption
    // shows in that order.
    const std::string script = "import sys\nfrom PIL import Image\nexif = Image.Exif()\n"
                               "exif[271] = 'Maker'\nexif[272] = 'Model 7'\nexif[306] = '2023:01:02 03:04:05'\n"
                               "Image.new('RGB', (" +
                               std::to_string(width) + ", " + std::to_string(height) +
                               "), (90, 80, 70)).save(sys.argv[1], exif=exif.tobytes())\n";
    // EXPECT is used because ASSERT needs a function without a return value. The script's output
    // is added to the message, so a missing PIL can be recognised there.
    EXPECT_EQ(RunPythonScript(dir.Path(), script, file.string(), output), 0) << output;
    return file;
}

}  // namespace

TEST(BmpRect, NewPictureIsEmpty) {
    BmpRect p;
    EXPECT_EQ(p.hitPriority, -1);
    EXPECT_EQ(p.layer, 75);
    EXPECT_FALSE(p.IsLoaded());
    EXPECT_TRUE(p.GetPoints().empty());
    EXPECT_TRUE(p.GetPictureKey().empty());
    EXPECT_EQ(p.Kind(), ShapeKinds::BmpRect);
    // Pictures give no copy through Clone; the copy constructor is the way to duplicate one.
    EXPECT_EQ(p.Clone(), nullptr);
}

TEST(BmpRect, LoadPhotoBitmapFromFile) {
    TempFolder dir("zkv-bmp");
    const auto file = dir / "photo_01.png";
    ASSERT_TRUE(SavePicture(GradientBitmap(400, 300), file, "PNG"));
    SetModified(file, 1700000000);

    BmpRect p;
    ASSERT_TRUE(p.LoadPhotoBitmap(file.string()));
    EXPECT_TRUE(p.IsLoaded());
    EXPECT_TRUE(p.IsFromFile());
    EXPECT_TRUE(p.IsComplete());
    EXPECT_EQ(p.GetFilePath(), file.string());
    // The key is the file name without its folder, an asterisk and the modification time in
    // seconds.
    EXPECT_EQ(p.GetPictureKey(), "photo_01.png*1700000000");
    EXPECT_EQ(p.Width(), 400);
    EXPECT_EQ(p.Height(), 300);
    // The bytes read at loading are what a save stores.
    ASSERT_NE(p.GetPictureStream(), nullptr);
    EXPECT_EQ(*p.GetPictureStream(), ReadFileBytes(file));
    // One pixel is one world unit. The corners run counter-clockwise from the start point, with y
    // up.
    ExpectPoints(p.GetPoints(), Corners({{0, 0}, {400, 0}, {400, 300}, {0, 300}}));

    // A file that holds no picture leaves the picture without a bitmap.
    const auto bad = dir / "bad.jpg";
    WriteFileBytes(bad, "no picture here");
    // The picture still holds photo_01.png here. A failed load has to drop it and its corners, not
    // keep the old picture.
    EXPECT_FALSE(p.LoadPhotoBitmap(bad.string()));
    EXPECT_FALSE(p.IsLoaded());
    EXPECT_TRUE(p.GetPoints().empty());
    // A missing file is reported by the return value too, while loading from bytes throws.
    EXPECT_FALSE(p.LoadPhotoBitmap((dir / "missing.png").string()));
}

TEST(BmpRect, StreamBytesStayExactAndCaptionTakesExif) {
    TempFolder dir("zkv-bmp");
    const std::string bytes = ReadFileBytes(MakeExifJpeg(dir, 64, 48));
    ASSERT_FALSE(bytes.empty());

    BmpRectStream p;
    // The arguments are the bytes, the key, the path and the title. The path is kept as text only:
    // it names no file here, and IsFromFile stays false.
    p.LoadFromStream(bytes, "camera.jpg*123", "C:\\photos\\camera.jpg", "camera.jpg");
    ASSERT_TRUE(p.IsLoaded());
    ASSERT_NE(p.GetPictureStream(), nullptr);
    EXPECT_EQ(*p.GetPictureStream(), bytes);
    EXPECT_FALSE(p.IsFromFile());
    EXPECT_EQ(p.GetPictureKey(), "camera.jpg*123");
    EXPECT_EQ(p.GetFilePath(), "C:\\photos\\camera.jpg");
    EXPECT_EQ(p.GetTitle(), "camera.jpg");
    // The caption is the title, maker, model and date, joined by a comma and a space.
    EXPECT_EQ(p.GetCaption(), "camera.jpg, Maker, Model 7, 2023:01:02 03:04:05");
    EXPECT_TRUE(p.IsCaptionShown());
    ExpectPoints(p.GetPoints(), Corners({{0, 0}, {64, 0}, {64, 48}, {0, 48}}));

    // Turning changes the bitmap only; the stored bytes stay as they came.
    p.RotateQuarterTurns(3);
    EXPECT_EQ(*p.GetPictureStream(), bytes);

    // The starting text shows whether ReadExifInfo has written to a variable or left it alone.
    std::string make = "kept", model = "kept", date = "kept";
    p.ReadExifInfo(make, model, date);
    EXPECT_EQ(make, "Maker");
    EXPECT_EQ(date, "2023:01:02 03:04:05");
}

TEST(BmpRect, CaptionWithoutExifKeepsSeparators) {
    TempFolder dir("zkv-bmp");
    ASSERT_TRUE(SavePicture(GradientBitmap(10, 10), dir / "plain.jpg", "JPEG"));
    BmpRect p;
    p.LoadFromStream(ReadFileBytes(dir / "plain.jpg"), "plain.jpg*1", "", "Снимок 1");
    // The three missing values stay as empty places, so all three separators remain after the
    // title.
    EXPECT_EQ(p.GetCaption(), "Снимок 1, , , ");

    std::string make = "kept", model = "kept", date = "kept";
    p.ReadExifInfo(make, model, date);
    // Without EXIF data the caller's variables are left untouched, not emptied.
    EXPECT_EQ(make + model + date, "keptkeptkept");
}

TEST(BmpRect, BytesThatAreNoPictureThrow) {
    // Three kinds of unreadable input: no bytes at all, plain text, and a longer run of one byte.
    for (const std::string& bytes : {std::string(), std::string("garbage bytes"), std::string(300, '\xFF')}) {
        BmpRectStream p;
        try {
            p.LoadFromStream(bytes, "k*1", "path", "title");
            // Without this line a load that throws nothing would not be reported as a missing
            // error.
            ADD_FAILURE() << "no error for " << bytes.size() << " bytes";
        } catch (const Err& e) {
            // The message has three lines: what failed, the key of the picture, and the reason.
            EXPECT_EQ(e.Message(), "Не удается загрузить рисунок\nk*1\n" + std::string(kUnreadablePictureReason));
        }
        // After the error the object is still usable and simply empty, with no bitmap and no
        // corners.
        EXPECT_FALSE(p.IsLoaded());
        EXPECT_TRUE(p.GetPoints().empty());
    }
}

TEST(BmpRect, QuarterTurns) {
    TempFolder dir("zkv-bmp");
    const QImage source = GradientBitmap(400, 300);
    ASSERT_TRUE(SavePicture(source, dir / "p.png", "PNG"));
    const std::string bytes = ReadFileBytes(dir / "p.png");

    BmpRect p;
    p.LoadFromStream(bytes, "p.png*1", "", "p");
    // A quarter turn swaps the sides, 400 x 300 to 300 x 400, and the corners are rebuilt from the
    // new size.
    p.Rotate90();
    EXPECT_EQ(p.Width(), 300);
    EXPECT_EQ(p.Height(), 400);
    ExpectPoints(p.GetPoints(), Corners({{0, 0}, {300, 0}, {300, 400}, {0, 400}}));
    // Clockwise: the top-left source pixel ends at the top right.
    EXPECT_EQ(p.GetBitmap().pixel(299, 0), source.pixel(0, 0));
    // A clockwise turn takes source pixel (x, y) to (299 - y, x), so the bottom right (399, 299)
    // ends at the bottom left (0, 399).
    EXPECT_EQ(p.GetBitmap().pixel(0, 399), source.pixel(399, 299));

    BmpRect q;
    q.LoadFromStream(bytes, "p.png*1", "", "p");
    // One turn back equals three turns forward, so the result has to match Rotate270.
    q.RotateQuarterTurns(-1);
    BmpRect r;
    r.LoadFromStream(bytes, "p.png*1", "", "p");
    r.Rotate270();
    EXPECT_EQ(q.GetBitmap(), r.GetBitmap());
    // p already stands at 90 degrees; another 180 gives the 270 of q and r.
    EXPECT_EQ(q.GetBitmap(), p.GetBitmap().transformed(QTransform().rotate(180)));

    // Four quarter turns are a full circle and change nothing.
    q.RotateQuarterTurns(4);
    EXPECT_EQ(q.GetBitmap(), r.GetBitmap());
    // The picture stands at 270 degrees, so one more turn completes the circle and restores the
    // source.
    q.RotateQuarterTurns(1);
    // QImage treats images of different formats as unequal, so the formats are matched before the
    // pixels are compared.
    EXPECT_EQ(q.GetBitmap().convertToFormat(QImage::Format_RGB32), source);
    EXPECT_EQ(q.Width(), 400);
}

TEST(BmpRect, PlaceByTwoPoints) {
    TempFolder dir("zkv-bmp");
    ASSERT_TRUE(SavePicture(GradientBitmap(40, 30), dir / "p.png", "PNG"));
    BmpRect p;
    p.LoadFromStream(ReadFileBytes(dir / "p.png"), "k", "", "");
    // The second point is remembered but does not stretch the picture: the corners start at (5, 5)
    // and reach 40 to the right and 30 up, to (45, 35).
    p.PlaceByTwoPoints({5, 5}, {5, 50});
    ExpectPoints(p.GetPoints(), Corners({{5, 5}, {45, 5}, {45, 35}, {5, 35}}));
    EXPECT_EQ(p.PlacementStart(), PointD(5, 5));
    EXPECT_EQ(p.PlacementEnd(), PointD(5, 50));

    ViewPort vp;
    vp.mouseWorld = PointD(-7, 12);
    // Loading has completed the picture, so the flag is cleared to show that the click sets it.
    p.complete = false;
    PictureTool(p).OnClick(&vp);
    EXPECT_TRUE(p.IsComplete());
    // A click gives only one point. The tool puts the second one 100 units above it: 12 + 100 =
    // 112.
    EXPECT_EQ(p.PlacementEnd(), PointD(-7, 112));
    ExpectPoints(p.GetPoints(), Corners({{-7, 12}, {33, 12}, {33, 42}, {-7, 42}}));
}

TEST(BmpRect, FreePictureKeepsTitle) {
    TempFolder dir("zkv-bmp");
    ASSERT_TRUE(SavePicture(GradientBitmap(40, 30), dir / "p.png", "PNG"));
    BmpRect p;
    p.LoadFromStream(ReadFileBytes(dir / "p.png"), "p.png*5", "/x/p.png", "p.png");
    // Everything that belongs to the loaded data goes: bitmap, bytes, key and path.
    p.FreePicture();
    EXPECT_FALSE(p.IsLoaded());
    EXPECT_TRUE(p.GetPictureKey().empty());
    EXPECT_TRUE(p.GetFilePath().empty());
    EXPECT_EQ(p.GetPictureStream(), nullptr);
    EXPECT_FALSE(p.IsFromFile());
    EXPECT_EQ(p.GetTitle(), "p.png");
    // The caption is still built from the title that was kept, with empty places for the EXIF
    // values.
    EXPECT_EQ(p.GetCaption(), "p.png, , , ");
    EXPECT_TRUE(p.GetPoints().empty());
    // Turning an empty picture does nothing.
    p.Rotate90();
    // The width outlives the bitmap. Had the turn swapped the sides of the empty picture, it would
    // be 30 here.
    EXPECT_EQ(p.Width(), 40);
}

// A copy shares the immutable bytes and the pixels; either may go first.
TEST(BmpRect, CopiesOutliveEachOther) {
    TempFolder dir("zkv-bmp");
    ASSERT_TRUE(SavePicture(GradientBitmap(40, 30), dir / "p.png", "PNG"));
    const std::string bytes = ReadFileBytes(dir / "p.png");
    // Both orders of destruction are tried, since the shared data must not depend on either
    // object.
    for (bool originalFirst : {true, false}) {
        auto original = std::make_unique<BmpRect>();
        original->LoadFromStream(bytes, "p.png*5", "", "p");
        original->orientNumber = 3;
        // The copy constructor is used, because Clone returns null for a picture.
        auto copy = std::make_unique<BmpRect>(*original);
        // Compares the addresses, not the contents: the copy points to the same bytes and does not
        // duplicate them.
        EXPECT_EQ(copy->GetPictureStream(), original->GetPictureStream());
        EXPECT_EQ(copy->orientNumber, 3);
        EXPECT_EQ(copy->GetPictureKey(), "p.png*5");
        // Read before either picture is turned or destroyed, as the value to compare with later.
        const QRgb corner = original->GetBitmap().pixel(39, 29);
        if (originalFirst) {
            original.reset();
            EXPECT_EQ(copy->GetBitmap().pixel(39, 29), corner);
            EXPECT_EQ(*copy->GetPictureStream(), bytes);
            // The turn has to work on pixels that the copy alone now keeps alive.
            copy->Rotate90();
        } else {
            copy->Rotate90();  // the original's pixels stay unturned
            copy.reset();
            EXPECT_EQ(original->GetBitmap().size(), QSize(40, 30));
            EXPECT_EQ(original->GetBitmap().pixel(39, 29), corner);
        }
    }
}

TEST(BmpRect, XmlElementWrittenAndReadBack) {
    TempFolder dir("zkv-bmp");
    ASSERT_TRUE(SavePicture(GradientBitmap(40, 30), dir / "p.png", "PNG"));
    BmpRect p;
    // The ampersand in the key has to be escaped when written and restored when read.
    p.LoadFromStream(ReadFileBytes(dir / "p.png"), "p&q.png*1700000000", "", "");
    p.orientNumber = 2;
    // The values cover a negative number, one with more than six significant digits and one large
    // enough for an exponent.
    p.PlaceByTwoPoints({1.5, -2.25}, {123.456789, 1e7});

    XmlDoc doc;
    doc.AddRoot("root");
    // The returned position is the element's closing tag, not the line after it.
    const XmlDoc::Position end = p.WriteXml(doc);
    EXPECT_EQ(*end, "</Object>");
    // Coordinates are written with six significant digits, so 123.456789 becomes 123.457 and ten
    // million becomes 1e+07. A picture's placement can therefore change slightly when it is saved.
    const std::vector<std::string> expected = {
        "<root>", "<Object type=\"BmpRect\">", "<name>p&amp;q.png*1700000000</name>", "<orientNumber>2</orientNumber>",
        "<vecBeg>", "<PointD>", "<x>1.5</x>", "<y>-2.25</y>", "</PointD>", "</vecBeg>",
        "<vecEnd>", "<PointD>", "<x>123.457</x>", "<y>1e+07</y>", "</PointD>", "</vecEnd>",
        "</Object>", "</root>",
    };
    EXPECT_EQ(std::vector<std::string>(doc.WrittenLines().begin(), doc.WrittenLines().end()), expected);
    std::string error;
    EXPECT_TRUE(IsWellFormedXml(doc.ToString(), error)) << error;

    XmlDoc back;
    back.LoadStream(doc.ToString());
    const auto objects = back.FindChildren(back.Lines(), "Object");
    ASSERT_EQ(objects.size(), 1u);
    std::string key;
    ASSERT_TRUE(back.GetText(objects[0], "name", key));
    EXPECT_EQ(key, "p&q.png*1700000000");
    PointD beg, endPoint;
    // at(0) throws when the element is missing, which fails the test; an index in brackets would
    // be undefined behaviour.
    ASSERT_TRUE(ReadPointD(back, back.FindChildren(objects[0], "vecBeg").at(0), beg));
    ASSERT_TRUE(ReadPointD(back, back.FindChildren(objects[0], "vecEnd").at(0), endPoint));
    EXPECT_EQ(beg, PointD(1.5, -2.25));
    // The value read back is the rounded one, not the 123.456789 that was set.
    EXPECT_EQ(endPoint, PointD(123.457, 1e7));
}

TEST(BmpRectFile, AsksForPictureFile) {
    TempFolder dir("zkv-bmp");
    const auto file = dir / "chosen.png";
    ASSERT_TRUE(SavePicture(GradientBitmap(20, 10), file, "PNG"));
    SetModified(file, 1600000000);

    FakeHost host;
    // The constructors below use up the answers in order: a cancelled chooser, an empty path and a
    // real file.
    host.openAnswers = {std::nullopt, std::filesystem::path(), file};

    // The constructor itself opens the chooser, so the host has to exist before the object.
    // Cancelling leaves an empty picture and shows no message.
    BmpRectFile cancelled;
    EXPECT_FALSE(cancelled.IsLoaded());
    EXPECT_TRUE(host.Messages().empty());
    const auto choosers = host.CallsOf(FakeHost::CallKind::ChooseOpenFile);
    ASSERT_EQ(choosers.size(), 1u);
    EXPECT_EQ(choosers[0].caption, "Укажите файл рисунка");
    // Each filter entry is a label and its patterns, separated by vertical bars.
    EXPECT_NE(choosers[0].text.find("TIFF (*.TIF;*.TIFF)|*.TIF;*.TIFF|"), std::string::npos);

    // Unlike a cancelled chooser, a confirmed but empty path is reported to the user.
    BmpRectFile emptyPath;
    EXPECT_FALSE(emptyPath.IsLoaded());
    EXPECT_EQ(host.LastMessage(), "Неправильный путь");

    BmpRectFile chosen;
    EXPECT_TRUE(chosen.IsLoaded());
    EXPECT_TRUE(chosen.IsFromFile());
    // A chosen file gets its key in the same way as one loaded by path: name, asterisk and
    // modification time.
    EXPECT_EQ(chosen.GetPictureKey(), "chosen.png*1600000000");
    EXPECT_EQ(chosen.Kind(), ShapeKinds::BmpRectFile);
}

TEST(BmpRect, FactoryMakesPictureClasses) {
    FakeHost host;  // the file form asks; the fake cancels
    std::unique_ptr<Shape> stream = CreateShape(ToolPictureStream);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->Kind(), ShapeKinds::BmpRectStream);
    EXPECT_TRUE(stream->IsA(ShapeKinds::BmpRect));
    EXPECT_TRUE(stream->GetPoints().empty());

    // A cancelled choice still gives an object of the right class, only without a picture, so the
    // caller has to check IsLoaded and not just for null.
    std::unique_ptr<Shape> file = CreateShape(ToolPictureFile);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Kind(), ShapeKinds::BmpRectFile);
    // One call in all: the file form has asked once and the stream form not at all.
    EXPECT_EQ(host.CallsOf(FakeHost::CallKind::ChooseOpenFile).size(), 1u);
    // Plain pictures are not copied by the shape copier.
    EXPECT_EQ(CloneShape(stream.get()), nullptr);
}

namespace {

// The index is the row times two plus the column, in the file's order with the top row first.
const QRgb kQuadrants[4] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)};

// 20 x 20 pixels: red, green on top, blue, yellow below, as the file stores them.
QImage QuadrantBitmap() {
    QImage image(20, 20, QImage::Format_RGB32);
    // Integer division finds the quadrant: pixel (15, 5) gives 0 * 2 + 1 = 1, green, and (5, 15)
    // gives 1 * 2 + 0 = 2, blue.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) image.setPixel(x, y, kQuadrants[(y / 10) * 2 + x / 10]);
    return image;
}

QImage GreyCanvas(int w, int h) {
    QImage canvas(w, h, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it must be filled. The grey is none of the quadrant
    // colours and too dark to count as caption text.
    canvas.fill(qRgb(128, 128, 128));
    return canvas;
}

// The scale is 1 and drawing negates y, so world (x, y) lands on device (dx + x, dy - y).
ViewPort ShiftedView(double dx, double dy) {
    ViewPort vp;
    vp.CreateMatrix();
    vp.SetMatrix(Matrix(1, 0, 0, 1, dx, dy));
    return vp;
}

struct RowSpan {
    int first = -1;
    int last = -1;
};

// Rows of the canvas holding caption-coloured pixels (-1, -1 when none).
RowSpan CaptionRows(const QImage& canvas) {
    int first = -1, last = -1;
    // Rows are scanned from the top, so the first hit fixes first and each later one moves last
    // down. A pixel counts when red and blue both exceed 0xF0, which neither the grey canvas nor a
    // black picture reaches.
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (qRed(canvas.pixel(x, y)) > 0xF0 && qBlue(canvas.pixel(x, y)) > 0xF0) {
                if (first < 0) first = y;
                last = y;
            }
    return {first, last};
}

}  // namespace

// The file's top row is drawn on top: world y points up, and the picture's pixel row 0
// lies at world height H.
TEST(BmpRectDraw, BitmapLandsOnItsCorners) {
    TempFolder dir("zkv-bmp");
    ASSERT_TRUE(SavePicture(QuadrantBitmap(), dir / "q.png", "PNG"));
    BmpRect p;
    ASSERT_TRUE(p.LoadPhotoBitmap((dir / "q.png").string()));

    QImage canvas = GreyCanvas(60, 60);
    ViewPort vp = ShiftedView(10, 30);  // world (0, 0) at device (10, 30)
    {
        // The block ends the Graphics, and with it the painting, before the pixels are read.
        Graphics g(canvas);
        p.Draw(&g, &vp);
    }
    // The picture covers device columns and rows 10 to 30, so each of the four samples lies in the
    // middle of one quadrant.
    EXPECT_EQ(canvas.pixel(15, 15), kQuadrants[0]);
    EXPECT_EQ(canvas.pixel(25, 15), kQuadrants[1]);
    EXPECT_EQ(canvas.pixel(15, 25), kQuadrants[2]);
    EXPECT_EQ(canvas.pixel(25, 25), kQuadrants[3]);
    EXPECT_EQ(canvas.pixel(5, 5), qRgb(128, 128, 128));
    EXPECT_EQ(canvas.pixel(35, 35), qRgb(128, 128, 128));

    // While being made, the picture is drawn at the mouse without moving.
    QImage preview = GreyCanvas(60, 60);
    // The start moves to device (30, 20), so the preview covers columns 30 to 50 and rows 0 to 20.
    vp.mouseWorld = PointD(20, 10);
    {
        Graphics g(preview);
        PictureTool(p).DrawPreview(&g, &vp);
    }
    EXPECT_EQ(preview.pixel(35, 5), kQuadrants[0]);
    EXPECT_EQ(preview.pixel(45, 15), kQuadrants[3]);
    // The picture's own place stays grey: the preview is drawn instead of the placed picture, not
    // on top of it.
    EXPECT_EQ(preview.pixel(15, 15), qRgb(128, 128, 128));
    // The preview only borrows the mouse position; the stored placement is the same as before.
    EXPECT_EQ(p.PlacementStart(), PointD(0, 0));
    EXPECT_EQ(p.Corners()[2], PointD(20, 20));

    // An empty picture draws nothing.
    p.FreePicture();
    QImage empty = GreyCanvas(60, 60);
    {
        Graphics g(empty);
        p.Draw(&g, &vp);
        PictureTool(p).DrawPreview(&g, &vp);
    }
    EXPECT_EQ(empty, GreyCanvas(60, 60));
}

// The caption's box starts 1.3 sizes below corner 0's height taken as it is stored (y not
// negated): inside a photograph at the origin, along its lower edge. Its size follows the
// project's node size.
TEST(BmpRectDraw, CaptionFollowsNodeSize) {
    TempFolder dir("zkv-bmp");
    // A black picture leaves the caption as the only light thing on the canvas.
    QImage black(200, 100, QImage::Format_RGB32);
    black.fill(Qt::black);
    ASSERT_TRUE(SavePicture(black, dir / "b.png", "PNG"));
    BmpRect p;
    p.LoadFromStream(ReadFileBytes(dir / "b.png"), "b.png*1", "", "WWWW");

    FrameState frame;
    // Drawing takes the node size from the current frame, so one has to be set before Draw is
    // called.
    SetFrame(&frame);
    struct Case {
        double nodeSize;
        double cornerY;   // world height of corner 0
        // For size 1 the top is 100 - 59.8 = 40.2, for size 0.5 it is 100 - 29.9 = 70.1. With
        // corner 0 at height 20 the box moves down to 120 - 29.9 = 90.1, although the picture
        // itself moves up.
        double boxTop;    // device row of the caption box: 100 + cornerY - 1.3 * 46 * nodeSize
    } cases[] = {{1.0, 0.0, 40.2}, {0.5, 0.0, 70.1}, {0.5, 20.0, 90.1}};
    int heights[3] = {};
    for (int i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        frame.Data().nodeSize = c.nodeSize;
        // Only the first point matters for the caption; the second just completes the placement.
        p.PlaceByTwoPoints({0, c.cornerY}, {0, c.cornerY + 10});
        QImage canvas = GreyCanvas(200, 160);
        ViewPort vp = ShiftedView(0, 100);
        {
            Graphics g(canvas);
            p.Draw(&g, &vp);
        }
        const RowSpan rows = CaptionRows(canvas);
        // The letters start inside the box but not exactly at its top, so a range is checked: for
        // size 1 the first row lies from 40.2 up to 63.2 and the last one above 100.
        EXPECT_GE(rows.first, c.boxTop);
        EXPECT_LT(rows.first, c.boxTop + 46 * c.nodeSize * 0.5);
        EXPECT_LT(rows.last, c.boxTop + 46 * c.nodeSize * 1.3);
        heights[i] = rows.last - rows.first;
    }
    // The frame is a local variable, so the pointer to it has to be withdrawn before the test
    // ends.
    SetFrame(nullptr);
    // Twice the node size should give about twice the text height. Asking for more than one and a
    // half times leaves room for the rounding of letters to whole pixels.
    EXPECT_GT(heights[0], heights[1] * 3 / 2);

    // A picture loaded from a file has no caption until one is set.
    BmpRect plain;
    // Loading by path sets no title, unlike LoadFromStream, which is given one.
    ASSERT_TRUE(plain.LoadPhotoBitmap((dir / "b.png").string()));
    QImage canvas = GreyCanvas(200, 100);
    ViewPort vp = ShiftedView(0, 100);
    {
        Graphics g(canvas);
        plain.Draw(&g, &vp);
    }
    // -1 means that no row holds a light pixel, so not even the separators of an empty caption
    // were drawn.
    EXPECT_EQ(CaptionRows(canvas).first, -1);
}
