#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>

#include "ProgramRig.h"
#include "app/AppPrinter.h"
#include "app/CommandTable.h"
#include "app/MyPrintDlg.h"
#include "app/PlanView.h"
#include "common/PictureFixtures.h"
#include "drawing/Sline.h"
#include "drawing/ui/ParallDlg.h"
#include "model/manag/ManagPlan.h"

namespace {

void TypePoint(ParallDlg& dlg, const char* x, const char* y) {
    dlg.xEdit->setText(QString::fromUtf8(x));
    dlg.yEdit->setText(QString::fromUtf8(y));
    dlg.pointOk->click();
    ProgramRig::Settle();
}

TEST(PrintFar, Scratch) {
    SceneProgram program("zkv-print-far");
    ASSERT_NO_FATAL_FAILURE(program.Measure());
    CMainFrame& frame = program.frame;
    PlanView& view = *frame.Plans();
    frame.RunCommand(CmdLine);
    ParallDlg* dlg = ParallDlg::Instance();
    ASSERT_NE(dlg, nullptr);
    dlg->kindButtons[ParallDlg::kNewLine]->click();
    FocusPlan(frame, view);
    TypePoint(*dlg, "1e308", "1e308");
    TypePoint(*dlg, "-1e308", "-1e308");
    frame.CloseAllTools(false);
    ProgramRig::Settle();
    for (Shape* s : view.ShownPlan()->list2)
        for (PointD p : s->GetPoints()) std::printf("pt %g %g\n", p.x, p.y);
    view.repaint();
    ProgramRig::Settle();
    const auto pdf = program.folder / "far.pdf";
    QPrinter& printer = AppPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    printer.setResolution(600);
    printer.setPageSize(QPageSize(QPageSize::A4));
    frame.PrintSelectedViews(false, false, true);
    std::string output;
    RunCommand("pdftoppm -png -r 30 '" + pdf.string() + "' '" + (program.folder / "far").string() + "' 2>&1", output);
    std::printf("pdftoppm: %s\n", output.c_str());
    RunCommand("cp '" + pdf.string() + "' /tmp/printfar-far.pdf", output);
    ReleaseAppPrinter();
}

}  // namespace
