// A measured plan that also holds coordinates no scene reaches, printed through the real
// main window and its print dialog: a line typed from (1e308, 1e308) to (-1e308, -1e308),
// a line to a point 2e10 m away, a line and a node whose coordinates are not numbers, an arc
// whose centre lies 1e12 m away (not among its key points: the drawing layer's reach
// catches it). Every sheet renders without an error, is the very sheet of the plan without
// those objects, and the message says how many were left out; the photographs' sheets
// leave nothing out. The plan view paints such a plan without hanging, and its DXF export
// is read by ezdxf.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ProgramRig.h"
#include "app/frame/CommandTable.h"
#include "app/print/AppPrinter.h"
#include "app/print/MyPrintDlg.h"
#include "app/views/PlanView.h"
#include "common/PictureFixtures.h"
#include "drawing/lines/Arc1.h"
#include "drawing/lines/Sline.h"
#include "drawing/ui/ParallDlg.h"
#include "model/manag/ManagPlan.h"
#include "model/nodes/MapNode.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const std::string kLeftOut = "message Не напечатаны объекты с координатами вне допустимых пределов: ";

struct Printout {
    std::string renderErrors;  // pdftoppm's exit status and messages
    std::vector<QImage> pages;
};

enum class Route { Dialog, DialogWithPhotos, Frame };

// Prints the plan (and the photographs) from the print dialog, as the user does, or straight
// through the frame's print of the chosen views (a project without photographs has no print
// dialog), and renders every page.
Printout Print(SceneProgram& program, const std::string& name, Route route = Route::Dialog) {
    const auto pdf = program.folder / (name + ".pdf");
    QPrinter& printer = AppPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    printer.setResolution(600);
    printer.setPageSize(QPageSize(QPageSize::A4));
    CMainFrame& frame = program.frame;
    if (route == Route::Frame) {
        frame.PrintSelectedViews(false, false, true);
    } else {
        frame.RunCommand(CmdPrint);
        auto* dialog = qobject_cast<MyPrintDlg*>(frame.ToolDialog(ToolDlg::MyPrintDlg));
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return {};
        dialog->leftBox->setChecked(route == Route::DialogWithPhotos);
        dialog->rightBox->setChecked(route == Route::DialogWithPhotos);
        dialog->planBox->setChecked(true);
        dialog->colourBox->setChecked(false);
        dialog->okButton->click();
    }
    ProgramRig::Settle();

    Printout out;
    if (!std::filesystem::exists(pdf)) return out;
    std::string output;
    const std::string base = (program.folder / name).string();
    const int status = RunCommand("pdftoppm -png -r 40 '" + pdf.string() + "' '" + base + "' 2>&1", output);
    if (status != 0 || !output.empty()) out.renderErrors = std::to_string(status) + ": " + output;
    for (int page = 1; page <= 3; ++page) {
        const QImage image(QString::fromStdString(base + "-" + std::to_string(page) + ".png"));
        if (!image.isNull()) out.pages.push_back(image);
    }
    return out;
}

std::unique_ptr<Sline> Line(PointD a, PointD b) {
    auto line = std::make_unique<Sline>();
    line->points = {DimPoint::DimPointXY(a.x, a.y), DimPoint::DimPointXY(b.x, b.y)};
    line->UpdateComplete();
    return line;
}

// A shape lent to a plan list for one scope: the list gives it back however the scope ends
// (a failed assertion too), before the shape goes, so the plan never deletes it again.
class LentShape {
public:
    LentShape(ShapeList& list, std::unique_ptr<Shape> shape) : list_(list), shape_(std::move(shape)) {
        list_.Append(shape_.get());
    }
    ~LentShape() { list_.Remove(shape_.get()); }
    LentShape(const LentShape&) = delete;
    LentShape& operator=(const LentShape&) = delete;

private:
    ShapeList& list_;
    std::unique_ptr<Shape> shape_;
};

// Far shapes added to the plan as a computation or a read file could leave them.
struct FarShape {
    const char* what;
    std::function<std::unique_ptr<Shape>()> make;
    bool pointList = false;
};

const std::vector<FarShape>& FarShapes() {
    static const std::vector<FarShape> shapes = {
        {"a line to a point 2e10 m away", [] { return Line({1, 1}, {2e10, 3}); }},
        {"a line with an end that is not a number", [] { return Line({1, 1}, {kNaN, kNaN}); }},
        {"a dashed wide line across 2e308 m",
         [] {
             std::unique_ptr<Sline> line = Line({-1e308, 5}, {1e308, 5});
             line->SetLineDashType(3);
             line->SetLineWidth(0.5);
             return line;
         }},
        {"an arc whose centre lies 1e12 m away",
         [] {
             auto arc = std::make_unique<Arc1>(PointD(1e12, 0), 2.0, 0.0f, 90.0f, true);
             arc->SetAngleText(90.0);
             return arc;
         }},
        {"a node whose position is not a number",
         [] {
             auto node = std::make_unique<MapNode>();
             node->SetPosition(kNaN, 2.0);
             node->number = 90;
             return node;
         },
         true},
    };
    return shapes;
}

// The line window's typed coordinates give the first line of the report.
void TypeFarLine(CMainFrame& frame, PlanView& view) {
    frame.RunCommand(CmdLine);
    ParallDlg* dlg = ParallDlg::Instance();
    ASSERT_NE(dlg, nullptr);
    dlg->kindButtons[ParallDlg::kNewLine]->click();
    FocusPlan(frame, view);
    for (const auto& [x, y] : {std::pair{"1e308", "1e308"}, std::pair{"-1e308", "-1e308"}}) {
        dlg->xEdit->setText(QString::fromUtf8(x));
        dlg->yEdit->setText(QString::fromUtf8(y));
        dlg->pointOk->click();
        ProgramRig::Settle();
    }
    frame.CloseAllTools(false);
    ProgramRig::Settle();
}

std::string LeftOutMessages(const ProgramRig& rig) {
    std::string found;
    for (const std::string& line : rig.log.lines)
        if (line.rfind("message", 0) == 0) found += line + "\n";
    return found;
}

TEST(PrintFarCoordinates, EachFarObjectIsLeftOutOfTheSheetAndNamed) {
    SceneProgram program("zkv-print-far");
    ASSERT_NO_FATAL_FAILURE(program.Measure());
    CMainFrame& frame = program.frame;
    ProgramRig& rig = program.rig;
    PlanView& view = *frame.Plans();
    ManagPlan& plan = *view.ShownPlan();
    const RectD scene = plan.EstimateBounds(nullptr);

    // The plan as it is: a clean sheet and no message.
    rig.log.lines.clear();
    const Printout before = Print(program, "before");
    EXPECT_EQ(before.renderErrors, "");
    ASSERT_EQ(before.pages.size(), 1u);
    EXPECT_EQ(LeftOutMessages(rig), "");

    int n = 0;
    for (const FarShape& far : FarShapes()) {
        SCOPED_TRACE(far.what);
        Printout sheet;
        {
            const LentShape lent(far.pointList ? plan.list1 : plan.list2, far.make());
            rig.log.lines.clear();
            sheet = Print(program, "far" + std::to_string(n++));
        }
        EXPECT_EQ(sheet.renderErrors, "");
        ASSERT_EQ(sheet.pages.size(), 1u);
        EXPECT_TRUE(sheet.pages[0] == before.pages[0]) << "the rest of the plan prints as before";
        EXPECT_EQ(LeftOutMessages(rig), kLeftOut + "план — 1.\n");
    }

    // The user's route: the far line typed into the line window, then every far object at
    // once, the photographs printed too.
    ASSERT_NO_FATAL_FAILURE(TypeFarLine(frame, view));
    std::vector<std::unique_ptr<LentShape>> lent;
    for (const FarShape& far : FarShapes())
        lent.push_back(std::make_unique<LentShape>(far.pointList ? plan.list1 : plan.list2, far.make()));
    rig.log.lines.clear();
    const Printout all = Print(program, "all", Route::DialogWithPhotos);
    EXPECT_EQ(all.renderErrors, "");
    ASSERT_EQ(all.pages.size(), 3u);
    EXPECT_TRUE(all.pages[2] == before.pages[0]);
    EXPECT_EQ(LeftOutMessages(rig), kLeftOut + "план — 6.\n");

    // The screen paints the plan with them in good time, fitted to all of it and to the
    // scene alone (where the far lines cross the view).
    const auto start = std::chrono::steady_clock::now();
    view.FitPlan();
    view.repaint();
    view.Port().FitRect(scene, view.ExcludedWidth());
    view.repaint();
    ProgramRig::Settle();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

// The screen fit takes the sheet's range: a line out at 1e308 leaves the plan fitted as
// it is without it, so the scene does not shrink to a dot.
TEST(PrintFarCoordinates, TheScreenFitLeavesOutAFarLine) {
    SceneProgram program("zkv-fit-far");
    ASSERT_NO_FATAL_FAILURE(program.Measure());
    PlanView& view = *program.frame.Plans();
    ManagPlan& plan = *view.ShownPlan();
    view.FitPlan();
    const Matrix fitted = view.Port().GetMatrix();
    for (const auto& [a, b] : {std::pair{PointD(1, 1), PointD(1e308, -1e308)}, std::pair{PointD(-1e308, 0), PointD(2, 2)}}) {
        std::unique_ptr<Shape> far = Line(a, b);
        plan.list2.Append(far.get());
        view.FitPlan();
        const Matrix withFar = view.Port().GetMatrix();
        view.repaint();
        plan.list2.Remove(far.get());
        EXPECT_EQ(withFar, fitted);
    }
}

// Nothing printable but far objects: no sheet, and the message still names them.
TEST(PrintFarCoordinates, APlanOfFarObjectsOnlyPrintsNothingAndSaysSo) {
    SceneProgram program("zkv-print-far-only");
    CMainFrame& frame = program.frame;
    ManagPlan& plan = *frame.Plans()->ShownPlan();
    Printout sheet;
    {
        const LentShape line(plan.list2, Line({1e308, 1e308}, {-1e308, -1e308}));
        program.rig.log.lines.clear();
        sheet = Print(program, "only", Route::Frame);
    }
    EXPECT_TRUE(sheet.pages.empty());
    EXPECT_FALSE(std::filesystem::exists(program.folder / "only.pdf"));
    EXPECT_EQ(LeftOutMessages(program.rig), kLeftOut + "план — 1.\n");
}

// The DXF export writes the far and not-a-number coordinates as they are, and ezdxf reads
// the file and finds nothing to mend.
TEST(PrintFarCoordinates, TheDxfOfAPlanWithFarCoordinatesIsReadByEzdxf) {
    SceneProgram program("zkv-dxf-far");
    ASSERT_NO_FATAL_FAILURE(program.Measure());
    CMainFrame& frame = program.frame;
    ManagPlan& plan = *frame.Plans()->ShownPlan();
    const auto dxf = program.folder / "far.dxf";
    {
        const LentShape across(plan.list2, Line({1e308, 1e308}, {-1e308, -1e308}));
        const LentShape notANumber(plan.list2, Line({1, 1}, {kNaN, kNaN}));
        auto node = std::make_unique<MapNode>();
        node->SetPosition(kNaN, 2.0);
        node->number = 90;
        const LentShape farNode(plan.list1, std::move(node));
        program.host.saveAnswers = {dxf};
        frame.RunCommand(CmdExportDxf);
    }

    WriteFileBytes(program.folder / "read.py",
                   "import sys, ezdxf\n"
                   "from ezdxf import recover\n"
                   "doc = ezdxf.readfile(sys.argv[1], encoding='cp1251')\n"
                   "lines = [e for e in doc.modelspace() if e.dxftype() == 'LINE']\n"
                   "far = [e for e in lines if abs(e.dxf.start.x) > 1e300]\n"
                   "print('far', len(far), far[0].dxf.start.x if far else None, far[0].dxf.end.y if far else None)\n"
                   "print('extmax', doc.header['$EXTMAX'][0])\n"
                   "print('audit', len(doc.audit().errors))\n"
                   "rdoc, auditor = recover.readfile(sys.argv[1])\n"
                   "print('recover', len(auditor.errors))\n");
    std::string output;
    ASSERT_EQ(RunCommand(std::string(ZKV_PYTHON) + " '" + (program.folder / "read.py").string() + "' '" + dxf.string() +
                             "' 2>&1",
                         output),
              0)
        << output;
    for (const char* want : {"far 1 1e+308 -1e+308\n", "extmax 1e+308\n", "audit 0\n", "recover 0\n"})
        EXPECT_NE(output.find(want), std::string::npos) << want << "\n" << output;
}

}  // namespace
