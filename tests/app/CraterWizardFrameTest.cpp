// The crater wizard in the real main window on a measured crater of known size (rim radius
// 2 m, depth 1 m): the calculation as a step of the plan's history through later undos and
// its own, saved and reopened; the report against the last page; the table rows of ratios
// on a bound; a layer below zero refused; the sketch on screen following the slider; the
// wizard whose crater an undo takes away; a node the crater holds refused by the crater
// tool; and a crater picked on its rim where it is drawn.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>

#include "ProgramRig.h"
#include "app/frame/CommandTable.h"
#include "crater/ChargeWeight.h"
#include "crater/CraterScene.h"
#include "crater/ReportHooks.h"
#include "crater/Voronka.h"
#include "crater/tools/CraterTool.h"
#include "crater/ui/NumberEdit.h"
#include "crater/ui/Vor2Page1.h"
#include "crater/ui/Vor2Page2.h"
#include "crater/ui/Vor2Page3.h"
#include "crater/ui/VoronkaDlg.h"
#include "crater/ui/VoronkaPage1.h"
#include "drawing/lines/Sline.h"
#include "model/manag/ManagPlan.h"
#include "model/tools/create/NewShape.h"
#include "model/xml/XmlValue.h"
#include "platform/text/Codepage.h"
#include "platform/text/Numbers.h"

namespace {

std::string S(const QString& q) { return q.toStdString(); }

// Four rim points round (1, 2) at 2 m, picked in turn round the rim, and the bottom 1 m
// below the rim's centre.
const std::vector<Point3> kCraterNodes{Point3(3.0, 2.0, 0.0), Point3(1.0, 4.0, 0.0), Point3(-1.0, 2.0, 0.0),
                                       Point3(1.0, 0.0, 0.0), Point3(1.0, 2.0, -1.0)};

std::vector<Voronka*> PlanCraters(CMainFrame& frame) { return CratersOf(frame.PlanOf(1)->list2); }

// The real window with the five crater nodes measured on both photographs.
struct CraterProgram {
    explicit CraterProgram(const std::string& label) : program(label), hooks(program.folder.Path(), ".") {}

    void Measure() {
        ASSERT_NO_FATAL_FAILURE(LoadScenePhotos(program.rig, program.scene, program.host));
        ASSERT_NO_FATAL_FAILURE(MarkSceneTriangle(program.rig, program.scene, program.host));
        ASSERT_NO_FATAL_FAILURE(MarkSceneNodes(program.rig, program.scene, kCraterNodes));
    }

    // The wizard open (opened by its command when it is not).
    VoronkaDlg& Wizard() {
        if (!VoronkaDlg::Instance()) {
            frame().RunCommand(CmdCrater);
            ProgramRig::Settle();
        }
        return *VoronkaDlg::Instance();
    }

    // A new crater through the wizard's "Создать воронку" and five clicks on the nodes.
    Voronka* MakeCrater(std::array<int, 5> order = {1, 2, 3, 4, 5}) {
        Wizard().Page1().CreateButton()->click();
        PlanView& plan = *frame().Plans();
        for (int n : order) {
            plan.repaint();
            ClickPlan(plan, PlanStereoNode(frame(), n)->drawPoint);
        }
        ProgramRig::Settle();
        return Wizard().Crater();
    }

    // Page 1 as typed, then page 2 with the lower layers' heights typed (the first layer
    // takes the rest), then page 3 at charge depth h.
    void Calculate(double R, double H, const std::vector<std::string>& lowerLayers, double h) {
        VoronkaDlg& w = Wizard();
        while (w.Step() > 1) w.OnBack();
        w.Page1().RadiusEdit()->setText(Q(FormatG(R, 15)));
        w.Page1().DepthEdit()->setText(Q(FormatG(H, 15)));
        w.OnNext();
        while (w.Page2().LayerCount() > 1) w.Page2().DownButton()->click();
        for (std::size_t i = 0; i < lowerLayers.size(); ++i) {
            w.Page2().UpButton()->click();
            w.Page2().LayerPage(static_cast<int>(i) + 1)->HeightEdit()->setText(Q(lowerLayers[i]));
        }
        w.OnNext();
        w.Page3().SetChargeDepth(h);
    }

    void SaveAs(const std::filesystem::path& file) {
        program.rig.prompts->saveChoice = file;
        frame().RunCommand(CmdFileSaveAs);
        ASSERT_TRUE(std::filesystem::exists(file));
        frame().bModified = false;
    }

    CMainFrame& frame() { return program.frame; }
    FakeHost& host() { return program.host; }

    SceneProgram program;
    ReportHooks hooks;
};

// What a crater keeps of its calculation.
struct Kept {
    bool calculated;
    double R, H, h;
    std::vector<CraterLayer> layers;
};

void ExpectKeeps(const Voronka& crater, const Kept& kept) {
    EXPECT_EQ(crater.bSetParam, kept.calculated);
    EXPECT_EQ(crater.R, kept.R);
    EXPECT_EQ(crater.H, kept.H);
    EXPECT_EQ(crater.h, kept.h);
    EXPECT_EQ(crater.layers, kept.layers);
}

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream f(file, std::ios::binary);
    return Cp1251ToUtf8(std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()));
}

// The weight line of a written report.
std::string ReportWeightLine(const std::filesystem::path& file) {
    const std::string html = ReadText(file);
    const std::size_t at = html.find("Вес сосредоточенного заряда");
    if (at == std::string::npos) return {};
    return html.substr(at, html.find("</font>", at) - at);
}

}  // namespace

TEST(CraterWizardFrame, TheKnownCraterMeasuresAsItsSize) {
    CraterProgram p("zkv-crater-size");
    ASSERT_NO_FATAL_FAILURE(p.Measure());
    ASSERT_TRUE(p.MakeCrater()) << Joined(p.host().Messages());
    EXPECT_EQ(p.Wizard().Page1().R, 2.0);
    EXPECT_EQ(p.Wizard().Page1().H, 1.0);
    EXPECT_EQ(S(p.Wizard().Page1().ComputedRadiusText()->text()), "Расчетное значение:   2.000 м.");
    EXPECT_EQ(S(p.Wizard().Page1().ComputedDepthText()->text()), "Расчетное значение:   1.000 м.");
}

// Each calculation that gives the crater new values is one step of the plan's history:
// "Далее>>" calculates at the page's depth, the depth set then calculates again. A later
// line undone, a second crater undone, and each calculation undone, each saved and opened
// again.
TEST(CraterWizardFrame, EachCalculationIsOneStepOfThePlansHistoryAndOfItsSave) {
    TempFolder saves("zkv-crater-saves");
    const std::vector<CraterLayer> layers{{0, 0.6, 0.42, false}, {0, 0.4, 0.42, false}};
    const Kept deep{true, 2.0, 1.0, 0.8, layers};
    // "Далее>>" calculates before the first layer takes what the lower one leaves of H.
    const Kept atSurface{true, 2.0, 1.0, 0.0, {{0, 1.0, 0.42, false}, {0, 0.4, 0.42, false}}};
    const Kept asMade{false, 0.0, 0.0, 0.0, {}};
    struct Case {
        const char* name;
        Kept kept;
    };
    const Case cases[] = {{"line", deep}, {"second", deep}, {"depth", atSurface}, {"calculation", asMade}};
    {
        CraterProgram p("zkv-crater-history");
        ASSERT_NO_FATAL_FAILURE(p.Measure());
        CMainFrame& frame = p.frame();
        ASSERT_TRUE(p.MakeCrater()) << Joined(p.host().Messages());
        Manag& plan = *frame.PlanOf(1);
        const std::size_t made = plan.CurrentSnapshot();
        p.Calculate(2.0, 1.0, {"0.4"}, 0.8);
        ASSERT_TRUE(S(p.Wizard().Page3().ResultText()->text()).ends_with(" кг")) << Joined(p.host().Messages());
        EXPECT_EQ(plan.CurrentSnapshot(), made + 2) << "one step for each calculation";
        // A calculation that changes nothing adds none.
        p.Wizard().Page3().Calculate();
        EXPECT_EQ(plan.CurrentSnapshot(), made + 2);
        ASSERT_EQ(PlanCraters(frame).size(), 1u);
        ExpectKeeps(*PlanCraters(frame)[0], deep);

        // A line drawn after it, undone.
        p.Wizard().close();
        ProgramRig::Settle();
        frame.SwitchLineTool(4);
        ClickPlan(*frame.Plans(), PlanStereoNode(frame, 1)->drawPoint);
        ClickPlan(*frame.Plans(), PlanStereoNode(frame, 3)->drawPoint);
        frame.CloseAllTools(false);
        ASSERT_EQ(plan.CurrentSnapshot(), made + 3) << Joined(p.host().Messages());
        frame.UndoPlan();
        ProgramRig::Settle();
        ASSERT_EQ(PlanCraters(frame).size(), 1u);
        ExpectKeeps(*PlanCraters(frame)[0], deep);
        ASSERT_NO_FATAL_FAILURE(p.SaveAs(saves / "line.zkv"));

        // A second crater, undone.
        ASSERT_TRUE(p.MakeCrater({2, 3, 4, 1, 5}));
        ASSERT_EQ(PlanCraters(frame).size(), 2u);
        frame.UndoPlan();
        ProgramRig::Settle();
        ASSERT_EQ(PlanCraters(frame).size(), 1u);
        ExpectKeeps(*PlanCraters(frame)[0], deep);
        ASSERT_NO_FATAL_FAILURE(p.SaveAs(saves / "second.zkv"));

        // The depth's calculation undone: the one before it; that one undone: the crater
        // as it was made.
        frame.UndoPlan();
        ProgramRig::Settle();
        ASSERT_EQ(PlanCraters(frame).size(), 1u);
        ExpectKeeps(*PlanCraters(frame)[0], atSurface);
        ASSERT_NO_FATAL_FAILURE(p.SaveAs(saves / "depth.zkv"));
        frame.UndoPlan();
        ProgramRig::Settle();
        ASSERT_EQ(PlanCraters(frame).size(), 1u);
        ExpectKeeps(*PlanCraters(frame)[0], asMade);
        ASSERT_NO_FATAL_FAILURE(p.SaveAs(saves / "calculation.zkv"));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRig again;
        again.frame->OpenDocumentPath(saves / (std::string(c.name) + ".zkv"));
        ProgramRig::Settle();
        const auto craters = PlanCraters(*again.frame);
        ASSERT_EQ(craters.size(), 1u);
        ExpectKeeps(*craters[0], c.kept);
    }
}

TEST(CraterWizardFrame, TheReportGivesTheWeightThePageGivesAndNoneWhereItHasNone) {
    CraterProgram p("zkv-crater-report");
    ASSERT_NO_FATAL_FAILURE(p.Measure());
    ASSERT_TRUE(p.MakeCrater()) << Joined(p.host().Messages());
    struct Case {
        const char* name;
        double R;
        std::vector<std::string> lower;  // heights of layers 2.. as typed
        double h;
        bool solved;
    };
    const Case cases[] = {
        {"one layer", 2.0, {}, 0.5, true},
        {"two layers", 2.0, {"0.3"}, 0.5, true},
        {"lower layer as deep as the charge", 2.0, {"0.5"}, 0.5, false},
        {"lower layer deeper than the charge", 2.0, {"0.6"}, 0.5, false},
        {"ratio beyond the table", 2.0, {}, 0.05, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p.hooks.shown.clear();
        p.host().Clear();
        p.Calculate(c.R, 1.0, c.lower, c.h);
        Vor2Page3& page = p.Wizard().Page3();
        const std::string result = S(page.ResultText()->text());
        p.Wizard().Page3().ReportButton()->click();
        ASSERT_EQ(p.hooks.shown.size(), 1u) << Joined(p.host().Messages());
        const std::string line = ReportWeightLine(p.hooks.shown[0]);
        const std::string depth = "при глубине заложения h = " + FormatDouble(c.h, 3) + " м.";
        if (c.solved) {
            ASSERT_TRUE(result.starts_with("Вес сосредоточенного заряда: ") && result.ends_with(" кг")) << result;
            const std::string weight = result.substr(result.find(": ") + 2);
            EXPECT_EQ(line, "Вес сосредоточенного заряда C = " + weight + " " + depth);
        } else {
            EXPECT_EQ(result, kNoSolutionText);
            EXPECT_EQ(line, "Вес сосредоточенного заряда: решение отсуствует " + depth);
        }
        EXPECT_EQ(line.find('-'), std::string::npos) << "no negative figure";
    }
}

// Every centimetre pair R 0.01..5 m, h 0.01..2 m whose ratio is a bound of the table,
// typed into the wizard: the weight is the one of the bound's own row.
TEST(CraterWizardFrame, ARatioOnABoundOfTheTableTakesTheBoundsRow) {
    CraterProgram p("zkv-crater-rows");
    ASSERT_NO_FATAL_FAILURE(p.Measure());
    ASSERT_TRUE(p.MakeCrater()) << Joined(p.host().Messages());
    p.Calculate(2.0, 2.0, {}, 1.0);
    VoronkaDlg& w = p.Wizard();
    const auto& bounds = CraterIndexBounds();
    const auto& values = CraterIndexValues();
    const double q = w.Page2().LayerPage(0)->GetLayer().q;
    int pairs = 0, beyondTable = 0, wrong = 0;
    std::string firstWrong;
    for (int r = 1; r <= 500; ++r)
        for (int hc = 1; hc <= 200; ++hc) {
            // The bound, if any, that r / hc is exactly (in hundredths of the bounds).
            std::size_t row = bounds.size();
            for (std::size_t b = 0; b < bounds.size(); ++b)
                if (static_cast<long long>(std::llround(bounds[b] * 100)) * hc == 100LL * r) row = b;
            if (row == bounds.size()) continue;
            const bool beyond = row == values.size();  // 20 closes the table
            ++(beyond ? beyondTable : pairs);
            const double R = r / 100.0, h = hc / 100.0;
            w.Page1().RadiusEdit()->setText(Q(FormatG(R, 15)));
            w.Page1().ReadControls();
            w.Page3().SetChargeDepth(h);
            const double C = w.Page3().C;
            const bool right = beyond ? C == -1.0 : std::abs(C / (q * h * h * h) / values[row] - 1.0) < 1e-9;
            if (!right && wrong++ == 0)
                firstWrong = FormatG(R, 15) + " / " + FormatG(h, 15) + " gave C " + FormatG(C, 15);
        }
    EXPECT_EQ(pairs, 3539);
    EXPECT_EQ(beyondTable, 25);
    EXPECT_EQ(wrong, 0) << firstWrong;
    EXPECT_TRUE(p.host().Messages().empty()) << Joined(p.host().Messages());
}

TEST(CraterWizardFrame, ALayerBelowZeroIsRefusedAndNothingIsCalculated) {
    CraterProgram p("zkv-crater-negative");
    ASSERT_NO_FATAL_FAILURE(p.Measure());
    Voronka* crater = p.MakeCrater();
    ASSERT_TRUE(crater) << Joined(p.host().Messages());
    VoronkaDlg& w = p.Wizard();
    w.OnNext();
    w.Page2().UpButton()->click();
    w.Page2().LayerPage(1)->HeightEdit()->setText("-0,5");
    p.host().Clear();
    w.OnNext();
    EXPECT_EQ(p.host().Messages(), std::vector<std::string>{kNegativeLayerMessage});
    EXPECT_EQ(w.Step(), 2);
    EXPECT_FALSE(crater->bSetParam);
    EXPECT_TRUE(w.Page3().ResultText()->text().isEmpty());
    // Mended, it goes on.
    w.Page2().LayerPage(1)->HeightEdit()->setText("0,5");
    p.host().Clear();
    w.OnNext();
    EXPECT_TRUE(p.host().Messages().empty()) << Joined(p.host().Messages());
    EXPECT_EQ(w.Step(), 3);
    EXPECT_TRUE(crater->bSetParam);
}

namespace {

// The mean row of the dark pixels of the sketch's middle column as the screen holds the
// wizard: the charge mark. -1 when there are none.
double ChargeMarkRow(VoronkaDlg& wizard) {
    ProgramRig::Settle();
    const QImage shown = wizard.screen()->grabWindow(wizard.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    QWidget* sketch = wizard.Page3().Sketch();
    const QPoint origin = sketch->mapTo(&wizard, QPoint(0, 0));
    const int x = origin.x() + sketch->width() / 2;
    double sum = 0.0;
    int count = 0;
    for (int y = origin.y(); y < origin.y() + sketch->height() && y < shown.height(); ++y) {
        const QColor c = shown.pixelColor(x, y);
        if (c.red() < 80 && c.green() < 80 && c.blue() < 80) {
            sum += y;
            ++count;
        }
    }
    return count ? sum / count : -1.0;
}

}  // namespace

TEST(CraterWizardFrame, TheSketchOnScreenFollowsTheSlider) {
    CraterProgram p("zkv-crater-sketch");
    ASSERT_NO_FATAL_FAILURE(p.Measure());
    ASSERT_TRUE(p.MakeCrater()) << Joined(p.host().Messages());
    p.Calculate(2.0, 1.0, {}, 0.0);
    VoronkaDlg& w = p.Wizard();
    w.show();
    ASSERT_EQ(w.Step(), 3);
    QSlider& slider = *w.Page3().Slider();
    std::vector<double> rows;
    for (int position : {0, 50, 100, 50}) {
        slider.setValue(position);  // as a key or a click on the track moves it
        rows.push_back(ChargeMarkRow(w));
        ASSERT_GE(rows.back(), 0.0) << position;
    }
    EXPECT_GT(rows[1] - rows[0], 40.0) << "the mark goes down with the slider";
    EXPECT_NEAR(rows[2] - rows[1], rows[1] - rows[0], 3.0) << "in step with it";
    EXPECT_NEAR(rows[3], rows[1], 1.0) << "and comes back up";
    EXPECT_EQ(S(w.Page3().ChargeDepthText()->text()), "Глубина заложения заряда: 0.500 м.");
    EXPECT_EQ(w.Crater()->h, 0.5);
}

TEST(CraterWizardFrame, AWizardWhoseCraterAnUndoTakesSaysSoAndTakesItUpOnRedo) {
    CraterProgram p("zkv-crater-gone");
    ASSERT_NO_FATAL_FAILURE(p.Measure());
    CMainFrame& frame = p.frame();
    Manag& plan = *frame.PlanOf(1);
    ASSERT_TRUE(p.MakeCrater()) << Joined(p.host().Messages());
    p.Calculate(2.0, 1.0, {}, 0.5);
    VoronkaDlg& w = p.Wizard();
    const std::string weight = S(w.Page3().ResultText()->text());
    ASSERT_TRUE(weight.ends_with(" кг")) << weight;

    // Both calculations undone: the wizard holds the crater as it was made, with no weight.
    frame.UndoPlan();
    frame.UndoPlan();
    ProgramRig::Settle();
    ASSERT_EQ(PlanCraters(frame).size(), 1u);
    ASSERT_EQ(w.Crater(), PlanCraters(frame)[0]);
    EXPECT_FALSE(w.Crater()->bSetParam);
    EXPECT_EQ(S(w.windowTitle()), "Воронка №1");
    EXPECT_TRUE(w.Page3().ResultText()->text().isEmpty());
    EXPECT_EQ(w.Page3().C, 0.0);

    // The crater undone: nothing to show a figure for, and the step to take is named.
    frame.UndoPlan();
    ProgramRig::Settle();
    ASSERT_TRUE(PlanCraters(frame).empty());
    EXPECT_EQ(w.Crater(), nullptr);
    EXPECT_EQ(S(w.windowTitle()), "Расчет воронки");
    EXPECT_EQ(S(w.Page3().ResultText()->text()), kPickCraterPrompt);
    EXPECT_EQ(w.Page3().C, 0.0);
    w.Page3().Slider()->setValue(80);
    EXPECT_EQ(S(w.Page3().ResultText()->text()), kPickCraterPrompt) << "the slider brings no figure back";
    p.host().Clear();
    w.Page3().ReportButton()->click();
    EXPECT_EQ(p.host().Messages(), std::vector<std::string>{kPickCraterPrompt});
    EXPECT_TRUE(p.hooks.shown.empty());

    // Redone: the crater and its calculations are back in the wizard, and taking them up
    // pushed nothing that would have cut the redo short.
    for (int i = 0; i < 3; ++i) {
        frame.RedoPlan();
        ProgramRig::Settle();
    }
    ASSERT_EQ(PlanCraters(frame).size(), 1u);
    ASSERT_EQ(w.Crater(), PlanCraters(frame)[0]);
    EXPECT_TRUE(w.Crater()->bSetParam);
    EXPECT_EQ(w.Page3().h, 0.5);
    EXPECT_EQ(S(w.Page3().ResultText()->text()), weight);
    EXPECT_EQ(plan.CurrentSnapshot() + 1, plan.SnapshotCount());
}

// A node the crater already holds, clicked again at each step: refused with the message,
// the tool and the wizard's prompt at the same step, nothing kept. The crater then made
// is the one made without the repeats.
TEST(CraterWizardFrame, ANodeTheCraterHoldsIsRefusedAtEveryStepAndTheCraterIsAsWithoutIt) {
    CraterProgram p("zkv-crater-repeat");
    ASSERT_NO_FATAL_FAILURE(p.Measure());
    CMainFrame& frame = p.frame();
    Manag& plan = *frame.PlanOf(1);
    Voronka* plain = p.MakeCrater();
    ASSERT_TRUE(plain) << Joined(p.host().Messages());
    const auto plainNumbers = plain->nodeNumbers;
    const auto plainPoints = plain->GetNodePoints();
    const std::string plainRadius = S(p.Wizard().Page1().ComputedRadiusText()->text());
    const std::string plainDepth = S(p.Wizard().Page1().ComputedDepthText()->text());
    const std::size_t snapshots = plan.CurrentSnapshot();

    struct Case {
        const char* step;
        int next;                  // the node this step takes in the end
        std::vector<int> repeats;  // nodes already held, clicked first
        const char* prompt;        // the wizard's prompt at this step
    };
    const Case cases[] = {
        {"rim 2", 2, {1}, "Укажите соседнюю верхнюю точку воронки"},
        {"rim 3", 3, {2, 1}, "Укажите соседнюю верхнюю точку воронки"},
        {"rim 4", 4, {3, 1}, "Укажите соседнюю верхнюю точку воронки"},
        {"bottom", 5, {4, 2, 1}, "Укажите нижнюю точку воронки"},
    };
    VoronkaDlg& w = p.Wizard();
    w.Page1().CreateButton()->click();
    PlanView& view = *frame.Plans();
    auto click = [&](int node) {
        view.repaint();
        ClickPlan(view, PlanStereoNode(frame, node)->drawPoint);
    };
    click(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        auto* building = dynamic_cast<Voronka*>(plan.NewShapeTool()->GetShape());
        ASSERT_TRUE(building);
        const Voronka::Step step = building->CurrentStep();
        const std::size_t held = building->points.size();
        for (int node : c.repeats) {
            SCOPED_TRACE(node);
            p.host().Clear();
            click(node);
            EXPECT_EQ(p.host().Messages(), std::vector<std::string>{kCraterNodeTakenMessage});
            ASSERT_EQ(plan.CurrentTool(), plan.NewShapeTool()) << "the crater tool stays";
            ASSERT_EQ(plan.NewShapeTool()->GetShape(), building);
            EXPECT_EQ(frame.ToolMode, ToolCrater);
            EXPECT_EQ(building->CurrentStep(), step);
            EXPECT_EQ(building->points.size(), held);
            EXPECT_EQ(S(w.Page1().Prompt()->text()), c.prompt);
            EXPECT_EQ(PlanCraters(frame).size(), 1u);
            EXPECT_EQ(plan.CurrentSnapshot(), snapshots);
        }
        p.host().Clear();
        click(c.next);
        EXPECT_TRUE(p.host().Messages().empty()) << Joined(p.host().Messages());
    }
    ProgramRig::Settle();
    const auto craters = PlanCraters(frame);
    ASSERT_EQ(craters.size(), 2u);
    EXPECT_EQ(plan.CurrentSnapshot(), snapshots + 1);
    const Voronka& made = *craters[1];
    EXPECT_EQ(w.Crater(), &made);
    EXPECT_EQ(made.nodeNumbers, plainNumbers);
    EXPECT_EQ(made.GetNodePoints(), plainPoints);
    EXPECT_EQ(made.points.size(), 5u);
    EXPECT_EQ(S(w.Page1().ComputedRadiusText()->text()), plainRadius);
    EXPECT_EQ(S(w.Page1().ComputedDepthText()->text()), plainDepth);
    EXPECT_EQ(w.Page1().R, 2.0);
    EXPECT_EQ(w.Page1().H, 1.0);
}

namespace {

bool CraterInk(QRgb c) { return qRed(c) > 200 && qGreen(c) < 170 && qBlue(c) > 170 && qRed(c) - qGreen(c) > 60; }

// The client point where the drawn rim crosses the ray from the crater's centre at 45
// degrees (between rim nodes 1 and 2, away from the lines to the bottom): the middle of
// the outermost run of crater ink the plan shows along it.
std::optional<QPointF> DrawnRimOnDiagonal(PlanView& view, PointD centre, double reachPixels) {
    const QImage shot = view.grab().toImage();
    const QPointF from = view.Port().GetMatrix().Map(QPointF(centre.x, -centre.y));
    const QPointF step(std::sqrt(0.5) * 0.25, -std::sqrt(0.5) * 0.25);  // y down on screen
    double runStart = -1, runEnd = -1, start = -1;
    for (double d = 0; d * 0.25 <= reachPixels; ++d) {
        const QPointF at = from + step * d;
        const QPoint px = at.toPoint();
        const bool ink = shot.valid(px) && CraterInk(shot.pixel(px));
        if (ink && start < 0) start = d;
        if (!ink && start >= 0) {
            runStart = start;
            runEnd = d - 1;
            start = -1;
        }
    }
    if (runStart < 0) return std::nullopt;
    return from + step * ((runStart + runEnd) / 2);
}

}  // namespace

// "Выбрать на Плане", then a click on the rim where it is drawn, the crater shown at
// several scales: the crater is picked (the wizard takes it up again,
// its accepted radius shown over what was typed). A click well outside the drawn rim
// picks nothing.
TEST(CraterWizardFrame, ACraterIsPickedOnItsDrawnRimAtEveryZoom) {
    CraterProgram p("zkv-crater-pick");
    ASSERT_NO_FATAL_FAILURE(p.Measure());
    CMainFrame& frame = p.frame();
    Voronka* crater = p.MakeCrater();
    ASSERT_TRUE(crater) << Joined(p.host().Messages());
    VoronkaDlg& w = p.Wizard();
    w.Page1().PickButton()->click();
    ASSERT_EQ(frame.ToolMode, ToolPickCrater);
    PlanView& view = *frame.Plans();
    const PointD centre(1.0, 2.0);
    const QPointF centreOnScreen(view.width() / 2.0, view.height() / 2.0);
    for (double pixelsPerMetre : {20.0, 45.0, 120.0}) {
        SCOPED_TRACE(pixelsPerMetre);
        // The crater's centre in the middle of the view, drawn at this scale.
        const double s = pixelsPerMetre;
        view.Port().SetMatrix(Matrix(s, 0, 0, s, centreOnScreen.x() - s * centre.x, centreOnScreen.y() + s * centre.y));
        view.Redraw();
        MoveOverPlan(view, QPointF(5, 5));  // nothing hovered while the rim is found
        view.repaint();
        const std::optional<QPointF> rim = DrawnRimOnDiagonal(view, centre, 3.0 * pixelsPerMetre);
        ASSERT_TRUE(rim) << "the rim is drawn on the diagonal";
        const QPointF out = *rim - centreOnScreen;
        const double rimPixels = std::hypot(out.x(), out.y());
        EXPECT_GT(rimPixels / pixelsPerMetre, std::sqrt(2.0)) << "beyond the chord between the rim nodes";

        w.Page1().RadiusEdit()->setText("7");
        ClickClient(view, *rim + out / rimPixels * 15.0);
        EXPECT_EQ(S(w.Page1().RadiusEdit()->text()), "7") << "15 pixels outside the rim picks nothing";
        ClickClient(view, *rim);
        EXPECT_EQ(w.Crater(), crater);
        EXPECT_EQ(S(w.Page1().RadiusEdit()->text()), "2") << "the crater clicked on its rim is picked";
    }
    EXPECT_TRUE(p.host().Messages().empty()) << Joined(p.host().Messages());
}
