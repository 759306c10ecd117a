// The printed plan holds what the plan view holds: through the real main window and the
// print dialog, a plan printed to PDF after each way of adding a line (clicked, typed
// coordinates, a parallel, undo and redo) is rendered and every line of the plan has its
// ink where the line lies on the sheet, wherever it lies there (also below the part of the
// sheet the screen's plan view would cover); in black and white no pixel has a colour, and
// a line left highlighted on the screen and a selected node print black. The colour print
// shows the same lines, still without the highlight; the general plan's placed plan prints
// black as well.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ProgramRig.h"
#include "app/frame/CommandTable.h"
#include "app/print/AppPrinter.h"
#include "app/print/MyPrintDlg.h"
#include "app/print/ViewPrinting.h"
#include "app/views/PlanView.h"
#include "common/PictureFixtures.h"
#include "drawing/lines/Sline.h"
#include "drawing/ui/ParallDlg.h"
#include "model/manag/ManagPlan.h"
#include "model/shape/ViewPort.h"

namespace {

// At 100 dpi one pixel of the rendering is one unit of the sheet (a hundredth of an inch).
constexpr int kRenderDpi = 100;
constexpr int kSamples = 9;

std::vector<Sline*> Lines(const ShapeList& list) {
    std::vector<Sline*> found;
    for (Shape* s : list)
        if (auto* line = dynamic_cast<Sline*>(s)) found.push_back(line);
    return found;
}

// One printed plan sheet, rendered, with the place of the plan's drawing points on it.
struct PlanSheet {
    QImage page;
    QTransform toPage;  // drawing coordinates (y down) to pixels of the rendering

    QPointF At(PointD world) const { return toPage.map(QPointF(world.x, -world.y)); }

    bool InkNear(QPointF p, int reach) const {
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                const int x = int(std::lround(p.x())) + dx, y = int(std::lround(p.y())) + dy;
                if (page.valid(x, y) && qGray(page.pixel(x, y)) < 128) return true;
            }
        return false;
    }

    // How many of the points along the segment, away from its ends, have ink beside them.
    int InkedSamples(PointD from, PointD to) const {
        const QPointF a = At(from), b = At(to);
        int inked = 0;
        for (int i = 1; i <= kSamples; ++i)
            if (InkNear(a + (b - a) * (i / double(kSamples + 1)), 2)) ++inked;
        return inked;
    }

    // Pixels near the line that are red rather than grey.
    int RedNear(const Sline& line) const {
        const QPointF a = At(line.End(0)), b = At(line.End(1));
        int red = 0;
        for (int i = 0; i <= 100; ++i) {
            const QPointF p = a + (b - a) * (i / 100.0);
            for (int dy = -4; dy <= 4; ++dy)
                for (int dx = -4; dx <= 4; ++dx) {
                    const int x = int(std::lround(p.x())) + dx, y = int(std::lround(p.y())) + dy;
                    if (!page.valid(x, y)) continue;
                    const QColor c = page.pixelColor(x, y);
                    if (c.red() - std::max(c.green(), c.blue()) > 40) ++red;
                }
        }
        return red;
    }

    int ColouredPixels() const {
        int coloured = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                const int chroma = std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
                if (chroma > 40) ++coloured;
            }
        return coloured;
    }
};

// Prints the plan alone from the print dialog, as the user does, and renders the sheet.
PlanSheet PrintPlan(SceneProgram& program, bool colour, const std::string& name) {
    CMainFrame& frame = program.frame;
    const auto pdf = program.folder / (name + ".pdf");
    std::filesystem::remove(pdf);
    QPrinter& printer = AppPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    printer.setResolution(600);
    printer.setPageSize(QPageSize(QPageSize::A4));

    frame.RunCommand(CmdPrint);
    auto* dialog = qobject_cast<MyPrintDlg*>(frame.ToolDialog(ToolDlg::MyPrintDlg));
    EXPECT_NE(dialog, nullptr);
    if (!dialog) return {};
    dialog->leftBox->setChecked(false);
    dialog->rightBox->setChecked(false);
    dialog->planBox->setChecked(true);
    dialog->colourBox->setChecked(colour);
    dialog->okButton->click();
    ProgramRig::Settle();

    PlanSheet sheet;
    const std::string base = (program.folder / name).string();
    std::string output;
    EXPECT_EQ(RunCommand("pdftoppm -png -r " + std::to_string(kRenderDpi) + " -singlefile '" + pdf.string() + "' '" +
                             base + "' 2>&1",
                         output),
              0)
        << output;
    sheet.page = QImage(QString::fromStdString(base + ".png"));

    // Where the print put the plan: the screen's fit, its top-left corner moved to the
    // origin, fitted to the sheet with the fine step; the sheet starts at the page margins.
    PlanView& view = *frame.Plans();
    const RectD bounds = view.ShownPlan()->EstimateBounds(nullptr);
    ViewPort vp;
    vp.CreateMatrix();
    vp.SetMatrix(view.Port().GetMatrix());
    vp.zoomStep = ViewPort::kPrintZoomStep;
    const QPointF corner = vp.GetMatrix().Map(QPointF(bounds.minX, -bounds.maxY));
    vp.Translate(-corner.x(), -corner.y());
    FitToPage(vp, bounds, PageOf(printer));
    const QPointF margin = printer.pageLayout().paintRect(QPageLayout::Inch).topLeft() * kRenderDpi;
    sheet.toPage = vp.GetMatrix().ToQTransform() * QTransform::fromTranslate(margin.x(), margin.y());
    if (const QByteArray keep = qgetenv("ZKV_TEST_PRINT_PAGE"); !keep.isEmpty())
        sheet.page.save(QString::fromLocal8Bit(keep) + "/" + QString::fromStdString(name) + ".png");
    return sheet;
}

// Every line of the plan has its ink along its whole length, and the nodes have theirs.
void ExpectPlanOnSheet(const PlanSheet& sheet, CMainFrame& frame, const char* what) {
    SCOPED_TRACE(what);
    ASSERT_FALSE(sheet.page.isNull());
    int nodes = 0;
    for (const Shape* s : *frame.Plans()->GetPointList())
        if (s->Kind() == ShapeKinds::MapNode) {
            ++nodes;
            const auto* node = static_cast<const MapNode*>(s);
            EXPECT_TRUE(sheet.InkNear(sheet.At(node->drawPoint), 3)) << "node " << node->number;
        }
    EXPECT_GE(nodes, 5);
    for (const Sline* line : Lines(*frame.Plans()->GetDrawingList()))
        EXPECT_EQ(sheet.InkedSamples(line->End(0), line->End(1)), kSamples)
            << "line (" << line->End(0).x << ", " << line->End(0).y << ") to (" << line->End(1).x << ", "
            << line->End(1).y << ")";
}

// Types into a field of the line window and presses its OK.
void TypePoint(ParallDlg& dlg, const char* x, const char* y) {
    dlg.xEdit->setText(QString::fromUtf8(x));
    dlg.yEdit->setText(QString::fromUtf8(y));
    dlg.pointOk->click();
    ProgramRig::Settle();
}

// The measured scene in a main window whose plan view is low, as on a small screen: most
// of the sheet lies below what the screen's plan view covers.
struct PrintScene {
    PrintScene() : program("zkv-plan-print"), frame(program.frame), view(*frame.Plans()) {
        frame.resize(1400, 480);
        ProgramRig::Settle();
    }
    ~PrintScene() { ReleaseAppPrinter(); }

    // Loads, fits and marks the scene; the plan fitted to its view.
    void Measure() {
        ASSERT_NO_FATAL_FAILURE(program.Measure());
        view.FitPlan();
    }
    // The line window on construction kind `kind`, the plan view focused for its clicks.
    ParallDlg* LineWindow(int kind) {
        if (!ParallDlg::Instance()) frame.RunCommand(CmdLine);
        ParallDlg* dlg = ParallDlg::Instance();
        EXPECT_NE(dlg, nullptr);
        if (dlg) dlg->kindButtons[kind]->click();
        FocusPlan(frame, view);
        return dlg;
    }
    // "Координата, XY": -3 and 1, OK, then a click for the line's other end.
    void TypedThenClickedLine() {
        ParallDlg* dlg = LineWindow(ParallDlg::kNewLine);
        ASSERT_NE(dlg, nullptr);
        TypePoint(*dlg, "-3", "1");
        ClickPlan(view, {-2.0, -6.5});
    }
    void ClickedLine(PointD a, PointD b) {
        LineWindow(ParallDlg::kNewLine);
        ClickPlan(view, a);
        ClickPlan(view, b);
    }

    SceneProgram program;
    CMainFrame& frame;
    PlanView& view;
};

}  // namespace

TEST(PlanPrint, EveryWayOfAddingALinePrintsItInBlackAndWhite) {
    PrintScene scene;
    ASSERT_NO_FATAL_FAILURE(scene.Measure());
    SceneProgram& program = scene.program;
    CMainFrame& frame = scene.frame;
    PlanView& view = scene.view;
    ManagPlan& plan = *view.ShownPlan();
    ASSERT_LT(view.Port().clientHeight, 180) << "the plan view is low";

    struct Step {
        const char* what;
        std::function<void()> add;
        std::size_t lines;
    };
    // The lines an undo took away: not on the sheet.
    std::vector<std::pair<PointD, PointD>> undone;
    const std::vector<Step> steps = {
        {"typed coordinates, then a click", [&] { scene.TypedThenClickedLine(); }, 1},
        {"clicked", [&] { scene.ClickedLine({-1.0, -7.0}, {3.5, -6.0}); }, 2},
        {"both ends typed",
         [&] {
             ParallDlg* dlg = scene.LineWindow(ParallDlg::kNewLine);
             ASSERT_NE(dlg, nullptr);
             TypePoint(*dlg, "4", "-3");
             TypePoint(*dlg, "4,5", "-7,5");
         },
         3},
        {"a parallel",
         [&] {
             ParallDlg* dlg = scene.LineWindow(ParallDlg::kParallel);
             ASSERT_NE(dlg, nullptr);
             const Sline& clicked = *Lines(plan.list2)[1];
             const PointD a = clicked.End(0), b = clicked.End(1);
             ClickPlan(view, {(a.x + b.x) / 2, (a.y + b.y) / 2});
             dlg->distanceEdit->setText(QStringLiteral("0,8"));
             dlg->distanceOk->click();
             ProgramRig::Settle();
         },
         4},
        {"the parallel and the typed line undone",
         [&] {
             for (const Sline* line : {Lines(plan.list2)[2], Lines(plan.list2)[3]})
                 undone.emplace_back(line->End(0), line->End(1));
             frame.UndoPlan();
             frame.UndoPlan();
         },
         2},
        {"both redone",
         [&] {
             undone.clear();
             frame.RedoPlan();
             frame.RedoPlan();
         },
         4},
    };
    int n = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        ASSERT_NO_FATAL_FAILURE(step.add());
        ASSERT_EQ(Lines(plan.list2).size(), step.lines);
        // Three prints in a row show the same.
        for (int again = 0; again < (n == 0 ? 3 : 1); ++again) {
            const PlanSheet sheet = PrintPlan(program, false, "mono" + std::to_string(n) + "-" + std::to_string(again));
            ExpectPlanOnSheet(sheet, frame, step.what);
            EXPECT_EQ(sheet.ColouredPixels(), 0);
            for (const auto& [from, to] : undone) EXPECT_EQ(sheet.InkedSamples(from, to), 0) << "an undone line";
        }
        ++n;
    }
}

TEST(PlanPrint, AHighlightedLinePrintsBlackAndTheColourPrintShowsTheSameLines) {
    PrintScene scene;
    ASSERT_NO_FATAL_FAILURE(scene.Measure());
    SceneProgram& program = scene.program;
    CMainFrame& frame = scene.frame;
    PlanView& view = scene.view;
    ManagPlan& plan = *view.ShownPlan();
    ASSERT_NO_FATAL_FAILURE(scene.TypedThenClickedLine());
    scene.ClickedLine({-1.0, -7.0}, {3.5, -6.0});
    ASSERT_EQ(Lines(plan.list2).size(), 2u);
    Sline& picked = *Lines(plan.list2)[1];
    frame.CloseAllTools(false);
    ProgramRig::Settle();

    // A node selected by a click, drawn in the selection colour.
    const MapNode* selected = PlanStereoNode(frame, 1);
    ASSERT_NE(selected, nullptr);
    FocusPlan(frame, view);
    ClickPlan(view, selected->drawPoint);
    ASSERT_NE(frame.highlightList.Find(1), nullptr);
    // The second line carries a tool's hover and pick marks, red on the screen (a tool
    // that ends lowers them; here they are raised for the print to leave out).
    picked.hover = true;
    picked.highlighted = true;
    view.Redraw();
    ProgramRig::Settle();
    const bool hoverBefore = picked.hover, highlightedBefore = picked.highlighted;
    const QSizeF screen(view.Port().clientWidth, view.Port().clientHeight);

    const PlanSheet mono = PrintPlan(program, false, "highlight-mono");
    ExpectPlanOnSheet(mono, frame, "black and white");
    EXPECT_EQ(mono.ColouredPixels(), 0);
    EXPECT_EQ(mono.RedNear(picked), 0);
    // The print window ends the tools, and with them the marks they raised; the view keeps
    // its size.
    EXPECT_TRUE(hoverBefore && highlightedBefore);
    EXPECT_FALSE(picked.hover);
    EXPECT_FALSE(picked.highlighted);
    EXPECT_EQ(QSizeF(view.Port().clientWidth, view.Port().clientHeight), screen);
    EXPECT_NE(frame.highlightList.Find(1), nullptr) << "the node is still selected";

    const PlanSheet colour = PrintPlan(program, true, "highlight-colour");
    ExpectPlanOnSheet(colour, frame, "colour");
    EXPECT_EQ(colour.RedNear(picked), 0) << "no highlight in colour either";
    EXPECT_GT(colour.ColouredPixels(), 0) << "the nodes keep their colours";
}

TEST(PlanPrint, TheGeneralPlanPrintsItsPlacedPlanInBlackAndWhite) {
    PrintScene scene;
    ASSERT_NO_FATAL_FAILURE(scene.Measure());
    SceneProgram& program = scene.program;
    CMainFrame& frame = scene.frame;
    PlanView& view = scene.view;
    ASSERT_NO_FATAL_FAILURE(scene.TypedThenClickedLine());
    frame.CloseAllTools(false);
    // Plan 1 placed on the general plan where it stands, and the general plan shown.
    frame.Data().iMultiOrient = 2;
    frame.PlanDocument().AddSubPlanToGeneral({0.0, 0.0}, 1);
    view.GeneralPlanBeginRotate({0.0, 0.0});
    view.GeneralPlanEndRotate({1.0, 0.0});
    view.SelectPlan(0);
    view.FitPlan();
    ASSERT_EQ(Lines(*view.GetDrawingList()).size(), 1u);
    // The placement is finished as the program finishes it: the copies take their
    // nodes' places.
    frame.CloseAllTools(false);
    ProgramRig::Settle();

    const PlanSheet mono = PrintPlan(program, false, "general-mono");
    ExpectPlanOnSheet(mono, frame, "general plan");
    EXPECT_EQ(mono.ColouredPixels(), 0) << "the placed plan's nodes print black as well";
    // On the screen the copies' nodes have their colours back.
    const PlanSheet colour = PrintPlan(program, true, "general-colour");
    ExpectPlanOnSheet(colour, frame, "general plan in colour");
    EXPECT_GT(colour.ColouredPixels(), 0);
}
