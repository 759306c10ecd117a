// Printing: the page fit in hundredths of an inch (an A4 landscape sheet), the paper
// state and its restoring after a job and after a view that cannot print, black-and-white
// only for list 1, and the print of the real main window on a measured scene to PDF:
// three landscape pages, the plan filling the sheet at 600 and at 1200 dpi alike; in
// black and white the plan's stations and their labels print black, also with the height
// display on.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>

#include "ProgramRig.h"
#include "SceneShots.h"
#include "ShellFakes.h"
#include "app/frame/CommandTable.h"
#include "app/print/AppPrinter.h"
#include "app/print/MyPrintDlg.h"
#include "app/print/ViewPrinting.h"
#include "app/views/PlanView.h"
#include "common/FakeHost.h"
#include "common/ModalWatch.h"
#include "common/PictureFixtures.h"
#include "common/TempFolder.h"
#include "model/manag/ManagPlan.h"
#include "model/nodes/MapNode.h"
#include "model/nodes/TsNode.h"
#include "model/shape/ViewPort.h"
#include "platform/graphics/Graphics.h"

namespace {

void ToPdf(QPrinter& printer, const std::filesystem::path& file, int dpi = 600) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(file.string()));
    printer.setResolution(dpi);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
}

std::string PdfInfo(const std::filesystem::path& file) {
    std::string output;
    EXPECT_EQ(RunCommand("pdfinfo '" + file.string() + "' 2>&1", output), 0) << output;
    return output;
}

// The part of the page's width and height that the ink of page `page` covers, from a
// rendering at 30 dpi.
QSizeF InkShare(const std::filesystem::path& pdf, int page, const std::filesystem::path& png) {
    std::string output;
    const std::string base = (png.parent_path() / png.stem()).string();
    EXPECT_EQ(RunCommand("pdftoppm -png -r 30 -singlefile -f " + std::to_string(page) + " -l " +
                             std::to_string(page) + " '" + pdf.string() + "' '" + base + "' 2>&1",
                         output),
              0)
        << output;
    const QImage image(QString::fromStdString(base + ".png"));
    if (image.isNull()) return {};
    int minX = image.width(), minY = image.height(), maxX = -1, maxY = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 240) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    if (maxX < 0) return {};
    return {double(maxX - minX + 1) / image.width(), double(maxY - minY + 1) / image.height()};
}

TEST(Printing, ContentIsZoomedToFillTheSheetThenShifted) {
    const PrintPage page{297 * 3.8, 210 * 3.8};  // A4 landscape, the whole sheet printable
    EXPECT_NEAR(page.width, 1128.6, 1e-9);
    EXPECT_NEAR(page.height, 798.0, 1e-9);
    for (const RectD& bounds : {RectD(0, 0, 40, 10), RectD(-5, -5, 5, 30), RectD(0, 0, 4000, 3000)}) {
        ViewPort vp;
        vp.CreateMatrix();
        vp.zoomStep = ViewPort::kPrintZoomStep;
        FitToPage(vp, bounds, page);
        const PointD e = ExtentUnder(vp, bounds);
        EXPECT_LE(e.x, page.width);
        EXPECT_LE(e.y, page.height);
        // One more step would not fit.
        EXPECT_TRUE(e.x * 1.0081 >= page.width || e.y * 1.0081 >= page.height) << e.x << " " << e.y;
        // Zoomed about (0, 0), then moved 3 right and 3 down.
        const QPointF origin = vp.GetMatrix().Map(QPointF(0, 0));
        EXPECT_NEAR(origin.x(), 3.0, 1e-9);
        EXPECT_NEAR(origin.y(), 3.0, 1e-9);
    }
}

TEST(Printing, ContentWithoutExtentKeepsItsScaleAndNoPrinterAsksThePrintDialog) {
    ViewPort vp;
    vp.CreateMatrix();
    vp.SetMatrix(Matrix(2, 0, 0, 2, 10, 20));
    vp.zoomStep = ViewPort::kPrintZoomStep;
    FitToPage(vp, RectD(5, 5, 5, 5), {1128.6, 798});
    EXPECT_EQ(vp.GetMatrix().ToQTransform(), QTransform(2, 0, 0, 2, 13, 23));

    // Without a chosen file or printer the print dialog asks; cancelling it prints nothing.
    ReleaseAppPrinter();
    if (AppPrinter().outputFormat() == QPrinter::NativeFormat && AppPrinter().isValid()) GTEST_SKIP() << "a printer is installed";
    ModalWatch cancel([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
    EXPECT_FALSE(PrepareAppPrinter(nullptr));
    EXPECT_TRUE(cancel.Fired());
    ReleaseAppPrinter();
}

TEST(Printing, PrintDialogKeepsItsOptionsForTheSessionAndOpensTheVisibilityPage) {
    FrameRig rig;
    rig.project->hasPhotos = true;
    CMainFrame& frame = *rig.frame;
    frame.RunCommand(CmdPrint);
    auto* dialog = qobject_cast<MyPrintDlg*>(frame.ToolDialog(ToolDlg::MyPrintDlg));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Печать");
    EXPECT_EQ(dialog->setupButton->text(), "Настройка печати");
    EXPECT_EQ(dialog->visibilityButton->text(), "Видимость объектов при печати");
    EXPECT_EQ(dialog->leftBox->text(), "Левый снимок");
    EXPECT_EQ(dialog->colourBox->text(), "Печать в цвете");
    EXPECT_EQ(AppPrinter().pageLayout().orientation(), QPageLayout::Landscape);

    // Set back to landscape at every opening.
    AppPrinter().setPageOrientation(QPageLayout::Portrait);
    dialog->cancelButton->click();
    frame.RunCommand(CmdPrint);
    dialog = qobject_cast<MyPrintDlg*>(frame.ToolDialog(ToolDlg::MyPrintDlg));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(AppPrinter().pageLayout().orientation(), QPageLayout::Landscape);

    // Cancel stores nothing; OK with no view chosen stores the choices and prints nothing.
    dialog->colourBox->setChecked(true);
    dialog->cancelButton->click();
    EXPECT_EQ(frame.ToolDialog(ToolDlg::MyPrintDlg), nullptr);
    EXPECT_FALSE(frame.Data().printColor);
    frame.RunCommand(CmdPrint);
    dialog = qobject_cast<MyPrintDlg*>(frame.ToolDialog(ToolDlg::MyPrintDlg));
    ASSERT_NE(dialog, nullptr);
    for (QCheckBox* box : {dialog->leftBox, dialog->rightBox, dialog->planBox}) box->setChecked(false);
    dialog->colourBox->setChecked(true);
    frame.bModified = false;
    dialog->okButton->click();
    EXPECT_EQ(frame.ToolDialog(ToolDlg::MyPrintDlg), nullptr);
    EXPECT_FALSE(frame.Data().printLeft || frame.Data().printRight || frame.Data().printPlan);
    EXPECT_TRUE(frame.Data().printColor);
    EXPECT_FALSE(frame.bModified);  // closing the print tool is no change of the project

    // The next opening shows the stored choices; the visibility button closes it and asks
    // the property sheet for its second page.
    frame.RunCommand(CmdPrint);
    dialog = qobject_cast<MyPrintDlg*>(frame.ToolDialog(ToolDlg::MyPrintDlg));
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->leftBox->isChecked());
    EXPECT_TRUE(dialog->colourBox->isChecked());
    dialog->visibilityButton->click();
    ProgramRig::Settle();
    EXPECT_EQ(frame.Data().iPageTab1, 1);
    EXPECT_EQ(frame.ToolDialog(ToolDlg::MyPrintDlg), nullptr);
    ReleaseAppPrinter();
}

TEST(Printing, MeasuredSceneFromTheMenuGivesThreeLandscapePagesAndTheScreenComesBack) {
    SceneProgram program("zkv-print");
    ASSERT_NO_FATAL_FAILURE(program.Measure());
    CMainFrame& frame = program.frame;
    ProgramRig& rig = program.rig;
    const TempFolder& folder = program.folder;

    const auto pdf = folder / "print.pdf";
    ToPdf(AppPrinter(), pdf);
    PlanView* planView = frame.Plans();
    ASSERT_NE(planView, nullptr);
    MapNode* node = nullptr;
    for (Shape* s : planView->ShownPlan()->list1)
        if (!node && s->Kind() == ShapeKinds::MapNode) node = static_cast<MapNode*>(s);
    ASSERT_NE(node, nullptr);
    const QColor nodeColour = node->pen.GetColor();

    frame.RunCommand(CmdPrint);
    auto* dialog = qobject_cast<MyPrintDlg*>(frame.ToolDialog(ToolDlg::MyPrintDlg));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->leftBox->isChecked() && dialog->rightBox->isChecked() && dialog->planBox->isChecked());
    EXPECT_FALSE(dialog->colourBox->isChecked());
    dialog->OnOK();
    ProgramRig::Settle();
    EXPECT_EQ(frame.ToolDialog(ToolDlg::MyPrintDlg), nullptr);

    const std::string info = PdfInfo(pdf);
    EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;
    EXPECT_NE(info.find("842 x 595 pts"), std::string::npos) << info;  // A4 landscape

    // The screen state is back: normal zoom step, fitted to the screen again.
    EXPECT_EQ(planView->Port().zoomStep, ViewPort::kZoomStep);
    EXPECT_EQ(rig.View(ViewKind::Bmp1View).Port().zoomStep, ViewPort::kZoomStep);
    const QTransform planAfter = planView->Port().GetMatrix().ToQTransform();
    planView->FitPlan();
    const QTransform planFitted = planView->Port().GetMatrix().ToQTransform();
    EXPECT_NEAR(planAfter.m11(), planFitted.m11(), 1e-9);
    EXPECT_NEAR(planAfter.dx(), planFitted.dx(), 1e-6);
    EXPECT_NEAR(planAfter.dy(), planFitted.dy(), 1e-6);
    EXPECT_EQ(node->pen.GetColor(), nodeColour);  // black on paper only
    // The photograph's background is the screen's again.
    QImage shot(rig.View(ViewKind::Bmp1View).size(), QImage::Format_RGB32);
    {
        Graphics g(shot);
        rig.View(ViewKind::Bmp1View).DrawContent(g);
    }
    EXPECT_EQ(QColor(shot.pixel(shot.width() - 2, shot.height() / 2)), QColor(146, 155, 201));

    // Each page carries content over much of the sheet; the plan page is the third.
    const QSizeF plan600 = InkShare(pdf, 3, folder / "plan600.png");
    EXPECT_TRUE(plan600.width() > 0.6 || plan600.height() > 0.6) << plan600.width() << " " << plan600.height();
    const QSizeF photo = InkShare(pdf, 1, folder / "photo.png");
    EXPECT_GT(photo.width(), 0.6);

    // The same plan at 1200 dpi fills the sheet alike.
    frame.Data().printLeft = frame.Data().printRight = false;
    const auto pdf1200 = folder / "print1200.pdf";
    ToPdf(AppPrinter(), pdf1200, 1200);
    frame.PrintSelectedViews(false, false, true);
    EXPECT_NE(PdfInfo(pdf1200).find("Pages:           1"), std::string::npos);
    const QSizeF plan1200 = InkShare(pdf1200, 1, folder / "plan1200.png");
    EXPECT_NEAR(plan1200.width(), plan600.width(), 0.03);
    EXPECT_NEAR(plan1200.height(), plan600.height(), 0.03);

    // ZKV_TEST_PRINT_PAGE=<folder>: keep the rendered pages to look at.
    if (const QByteArray keep = qgetenv("ZKV_TEST_PRINT_PAGE"); !keep.isEmpty())
        for (const char* name : {"plan600.png", "photo.png", "plan1200.png"})
            std::filesystem::copy_file(folder / name, std::filesystem::path(keep.toStdString()) / name,
                                       std::filesystem::copy_options::overwrite_existing);
    ReleaseAppPrinter();
}

TEST(Printing, BlackAndWhitePlanPrintsTheStationLabelsBlackWithTheHeightDisplayOn) {
    SceneProgram program("zkv-print-mono");
    ASSERT_NO_FATAL_FAILURE(program.Measure());
    CMainFrame& frame = program.frame;
    PlanView* planView = frame.Plans();
    ASSERT_NE(planView, nullptr);
    // Heights beside the plan's points; both stations stand for the photographs on show,
    // so their labels are the bold ones.
    frame.ShowNodeHeights(ViewSide::Plan, true);
    std::vector<TsNode*> stations;
    for (Shape* s : planView->ShownPlan()->list1)
        if (auto* station = dynamic_cast<TsNode*>(s)) stations.push_back(station);
    ASSERT_EQ(stations.size(), 2u);
    for (TsNode* station : stations) {
        ASSERT_NE(station->shownNumber, 0);
        ASSERT_NE(station->label.find('('), std::string::npos) << station->label;
    }

    const auto pdf = program.folder / "mono.pdf";
    ToPdf(AppPrinter(), pdf, 300);
    frame.PrintSelectedViews(false, false, true);
    const auto base = program.folder / "mono";
    std::string output;
    ASSERT_EQ(RunCommand("pdftoppm -png -r 150 -singlefile '" + pdf.string() + "' '" + base.string() + "' 2>&1",
                         output),
              0)
        << output;
    const QImage page(QString::fromStdString(base.string() + ".png"));
    ASSERT_FALSE(page.isNull());
    // The measured scene's plan holds points, stations and the triangle only: on a black
    // and white sheet nothing of it keeps a colour.
    int inked = 0, coloured = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (qGray(c.rgb()) < 200) ++inked;
            if (std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 60) ++coloured;
        }
    EXPECT_GT(inked, 100) << "the plan was printed";
    EXPECT_EQ(coloured, 0);
    // On the screen the stations have their colours back: orange, the bold label red.
    for (TsNode* station : stations) {
        EXPECT_EQ(station->pen.GetColor(), QColor::fromRgba(0xFFFFA500u));
        EXPECT_EQ(station->labelBrushAlt.GetColor(), QColor::fromRgba(0xFFFF0000u));
    }
    ReleaseAppPrinter();
}

TEST(Printing, AViewWithoutContentIsSkippedAndTheOthersStillPrint) {
    TempFolder folder("zkv-print-empty");
    FakeHost host;
    ProgramRig rig;
    CMainFrame& frame = *rig.frame;
    // No photographs and an empty plan: nothing can be fitted to a sheet.
    const auto pdf = folder / "empty.pdf";
    ToPdf(AppPrinter(), pdf);
    PlanView* planView = frame.Plans();
    ASSERT_NE(planView, nullptr);
    frame.PrintSelectedViews(true, true, true);
    EXPECT_FALSE(std::filesystem::exists(pdf));
    EXPECT_EQ(planView->Port().zoomStep, ViewPort::kZoomStep);
    ReleaseAppPrinter();
}

}  // namespace
