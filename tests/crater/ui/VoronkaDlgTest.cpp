// The crater wizard offscreen: loading craters, the accepted sizes refused on page 1, the
// layer tabs and their rule, the calculation stored in the crater (a refused one clears
// the result), the slider, the report from the last step, and every field refusing what
// the calculation cannot use.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTextBrowser>
#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>

#include "../CraterScene.h"
#include "../ReportHooks.h"
#include "common/TempFolder.h"
#include "crater/ChargeWeight.h"
#include "crater/CraterReport.h"
#include "crater/ui/Vor2Page1.h"
#include "crater/ui/Vor2Page2.h"
#include "crater/ui/Vor2Page3.h"
#include "crater/ui/VoronkaDlg.h"
#include "crater/ui/NumberEdit.h"
#include "crater/ui/VoronkaPage1.h"
#include "crater/ui/VoronkaReportDlg.h"
#include "model/xml/XmlValue.h"
#include "platform/text/Codepage.h"

namespace {

// Turns Qt text into UTF-8, so that it compares equal to the Cyrillic literals of the tests and
// prints readably when a check fails.
std::string S(const QString& q) { return q.toStdString(); }

// The wizard over a crater scene; the report goes into a temporary home and is not shown.
struct WizardFixture : ::testing::Test {
    // The body of a destructor runs before the members go, so the dialog is deleted while the
    // scene and the report hooks it works with still stand.
    ~WizardFixture() override { delete dlg; }

    // The order of these members matters: the hooks take the path of the temporary home, and the
    // dialog comes last, when the scene and hooks are in place.
    CraterScene scene;
    TempFolder home;
    ReportHooks hooks{home.Path(), ","};
    // A reference into the hooks, not a copy: a path recorded after a click on the report button
    // is seen here at once.
    std::vector<std::filesystem::path>& shown = hooks.shown;
    // Held by a plain pointer and owned by the fixture. It is the one dialog of the test, so page
    // values and the current step carry over from one crater to the next.
    VoronkaDlg* dlg = new VoronkaDlg(nullptr);
};

}  // namespace

TEST_F(WizardFixture, OpensAtStepOneWithOneLayer) {
    EXPECT_EQ(dlg->Step(), 1);
    EXPECT_FALSE(dlg->BackButton()->isEnabled());
    EXPECT_TRUE(dlg->NextButton()->isEnabled());
    EXPECT_TRUE(dlg->Page1().Prompt()->text().isEmpty());
    EXPECT_EQ(dlg->Page2().LayerCount(), 1);
    EXPECT_EQ(S(dlg->Page2().Tabs()->tabText(0)), "1 слой");
    EXPECT_EQ(S(dlg->Page1().ComputedRadiusText()->text()), "Расчетное значение:");
    EXPECT_EQ(S(dlg->Page3().ChargeDepthText()->text()), "Глубина заложения заряда: 0 м");
}

TEST_F(WizardFixture, NewCraterIsLoadedWithItsSize) {
    dlg->Page1().CreateButton()->click();
    EXPECT_EQ(S(dlg->Page1().Prompt()->text()), "Укажите 1 верхнюю точку воронки");
    EXPECT_FALSE(dlg->Page1().CreateButton()->isEnabled());
    // Four rim nodes, then the bottom. The fifth click completes the shape, and only then does the
    // wizard have a crater to hold.
    for (int i = 0; i < 5; ++i) scene.ClickNode(i);
    ASSERT_TRUE(dlg->Crater());
    EXPECT_EQ(S(dlg->windowTitle()), "Воронка №1");
    EXPECT_TRUE(dlg->Page1().Prompt()->text().isEmpty());
    EXPECT_TRUE(dlg->Page1().CreateButton()->isEnabled());
    EXPECT_EQ(S(dlg->Page1().ComputedRadiusText()->text()), "Расчетное значение:   4.000 м.");
    // 5.2 is the length of the bottom node's point (1.2, 1.6, -4.8): 1.44 + 2.56 + 23.04 = 27.04,
    // whose root is 5.2. The plain drop of 4.8 is not what is shown.
    EXPECT_EQ(S(dlg->Page1().ComputedDepthText()->text()), "Расчетное значение:   5.200 м.");
    // With nothing typed yet, the accepted sizes start out equal to the computed ones.
    EXPECT_EQ(dlg->Page1().R, 4.0);
    EXPECT_EQ(dlg->Page1().H, 5.2);
}

TEST_F(WizardFixture, StepsRunTheLayerRuleAndStoreTheCalculation) {
    Voronka* crater = scene.MakeCrater();
    // Placing a crater with the drawing tool also loads it, so the tests need no separate step to
    // hand it to the dialog.
    ASSERT_EQ(dlg->Crater(), crater);
    dlg->Page1().RadiusEdit()->setText("2");
    dlg->Page1().DepthEdit()->setText("1,5");  // a typed comma
    dlg->OnNext();
    EXPECT_EQ(dlg->Step(), 2);
    VoronkaPage1* first = dlg->Page2().LayerPage(0);
    // A single layer has no choice of height: it takes the whole accepted depth, 1.5, and its
    // field is locked so that the two cannot drift apart.
    EXPECT_EQ(first->Height(), 1.5);
    EXPECT_FALSE(first->HeightEdit()->isEnabled());
    // The soil is chosen before the charge is typed, because a soil brings a charge figure of its
    // own; typed first, 1.08 could be replaced by it.
    first->SoilCombo()->setCurrentIndex(3);
    first->OnSoilChange(3);
    first->ChargeEdit()->setText("1.08");
    first->FrozenCheck()->setChecked(true);
    dlg->OnNext();
    EXPECT_EQ(dlg->Step(), 3);
    EXPECT_FALSE(dlg->NextButton()->isEnabled());
    dlg->Page3().SetChargeDepth(1.0);
    EXPECT_EQ(S(dlg->Page3().ResultText()->text()), "Вес сосредоточенного заряда: 9.056 кг");
    EXPECT_EQ(S(dlg->Page3().ChargeDepthText()->text()), "Глубина заложения заряда: 1.000 м.");
    // The slider counts hundredths of the accepted depth, rounded: 1.0 / 1.5 = 0.667 gives 67.
    EXPECT_EQ(dlg->Page3().Slider()->value(), 67);
    EXPECT_TRUE(crater->bSetParam);
    EXPECT_EQ(crater->R, 2.0);
    EXPECT_EQ(crater->H, 1.5);
    EXPECT_EQ(crater->h, 1.0);
    ASSERT_EQ(crater->layers.size(), 1u);
    EXPECT_EQ(crater->layers[0], (CraterLayer{3, 1.5, 1.08, true}));  // q as typed
    EXPECT_TRUE(scene.host.Messages().empty());
}

TEST_F(WizardFixture, ChargeBelowOneLayerCraterIsToldClearsTheResultAndLeavesTheCraterUncalculated) {
    Voronka* crater = scene.MakeCrater();
    // Only the depth is typed, so the radius stays at the measured 4. The one layer follows the
    // depth and is 1 m high, which makes 0.5 a depth inside the crater and 1.2 one below it.
    dlg->Page1().DepthEdit()->setText("1");
    dlg->OnNext();
    dlg->OnNext();
    dlg->Page3().SetChargeDepth(0.5);
    ASSERT_TRUE(S(dlg->Page3().ResultText()->text()).starts_with("Вес сосредоточенного заряда: "));
    ASSERT_GT(dlg->Page3().C, 0.0);
    // The successful calculation has set this flag. It is cleared by hand so that the check after
    // the refusal can tell whether a refused calculation sets it again.
    crater->bSetParam = false;
    dlg->Page3().SetChargeDepth(1.2);
    EXPECT_EQ(scene.host.LastMessage(), kChargeTooDeepMessage);
    EXPECT_TRUE(dlg->Page3().ResultText()->text().isEmpty()) << "no weight of the earlier depth is left standing";
    // The numbers are cleared along with the text, since they are public fields that can be read
    // without looking at the label.
    EXPECT_EQ(dlg->Page3().C, 0.0);
    EXPECT_EQ(dlg->Page3().V, 0.0);
    EXPECT_EQ(dlg->Page3().P, 0.0);
    EXPECT_FALSE(crater->bSetParam);
    // A depth inside the crater again gives a result again.
    dlg->Page3().SetChargeDepth(0.5);
    EXPECT_TRUE(S(dlg->Page3().ResultText()->text()).starts_with("Вес сосредоточенного заряда: "));
}

TEST_F(WizardFixture, ADragOfTheSliderIsOneStepWhereItIsLetGo) {
    Voronka* crater = scene.MakeCrater();
    dlg->Page1().DepthEdit()->setText("1");
    dlg->OnNext();
    dlg->OnNext();
    ASSERT_TRUE(crater->bSetParam);
    // Taken after arriving at step 3, which has already calculated the crater once; what the drag
    // adds is counted from here.
    const std::size_t calculated = scene.plan().CurrentSnapshot();
    QSlider* slider = dlg->Page3().Slider();
    // Holding the slider down is what makes the following moves a drag. Each move updates the
    // page, but the crater and the undo history wait for the release.
    slider->setSliderDown(true);
    for (int position : {10, 20, 30, 40}) slider->setSliderPosition(position);
    EXPECT_EQ(S(dlg->Page3().ChargeDepthText()->text()), "Глубина заложения заряда: 0.400 м.");
    // Computed from the accepted radius 4, depth 1 and slider position 40, that is 0.4 of a 1 m
    // depth.
    EXPECT_EQ(dlg->Page3().C, CalculateCharge({4.0, 1.0, 0.4, crater->layers}).C) << "the result follows the drag";
    EXPECT_EQ(crater->h, 0.0) << "held, the crater keeps its depth";
    EXPECT_EQ(scene.plan().CurrentSnapshot(), calculated);
    // Letting go is the single point where the depth is stored and one snapshot taken. Were every
    // move stored, this drag would need several undo steps instead of one.
    slider->setSliderDown(false);
    EXPECT_EQ(crater->h, 0.4);
    EXPECT_EQ(scene.plan().CurrentSnapshot(), calculated + 1);
    scene.plan().Undo();
    // Undo puts the snapshot's shapes into the drawing, so the crater is looked up again rather
    // than read through the pointer from before.
    ASSERT_EQ(CratersOf(scene.plan().list2).size(), 1u);
    EXPECT_EQ(CratersOf(scene.plan().list2)[0]->h, 0.0);
}

TEST_F(WizardFixture, PageOneKeepsTheWizardUntilRadiusAndDepthAreNumbersAboveZero) {
    scene.MakeCrater();  // accepted radius 4, depth 5.2
    struct Case {
        // True for the radius, false for the depth; the other field is left as it is.
        bool radius;  // which field is typed into
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {true, "abc", "Введите число."},
        {true, "", "Введите число."},
        {true, "0", kRadiusNotPositiveMessage},
        {true, "-1", kRadiusNotPositiveMessage},
        {false, "abc", "Введите число."},
        {false, "0,0", kDepthNotPositiveMessage},
        {false, "-1", kDepthNotPositiveMessage},
    };
    // The cases share one dialog. Each refusal must put the kept value back into its field, or the
    // bad text would still be there when the next case tries the other field.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.radius ? "radius " : "depth ") + c.text);
        QLineEdit* field = c.radius ? dlg->Page1().RadiusEdit() : dlg->Page1().DepthEdit();
        field->setText(QString::fromUtf8(c.text));
        // Drops the messages of the case before, so the exact comparison below also proves that
        // one bad field gives one box and not two.
        scene.host.Clear();
        dlg->OnNext();
        EXPECT_EQ(scene.host.Messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(dlg->Step(), 1) << "the wizard stays on page 1";
        EXPECT_FALSE(dlg->BackButton()->isEnabled());
        // The accepted numbers are checked as well as the field: a refused entry must not slip
        // into the values the later pages calculate with.
        EXPECT_EQ(dlg->Page1().R, 4.0);
        EXPECT_EQ(dlg->Page1().H, 5.2);
        EXPECT_EQ(S(field->text()), c.radius ? "4" : "5.2") << "the kept value is shown again";
    }
    // Mended, the sizes are taken and page 2 follows them.
    dlg->Page1().RadiusEdit()->setText("2,5");
    dlg->Page1().DepthEdit()->setText("1.5");
    scene.host.Clear();
    dlg->OnNext();
    EXPECT_TRUE(scene.host.Messages().empty());
    EXPECT_EQ(dlg->Step(), 2);
    EXPECT_EQ(dlg->Page1().R, 2.5);
    EXPECT_EQ(dlg->Page2().LayerPage(0)->Height(), 1.5);
}

TEST_F(WizardFixture, LayerCountArrowsStopAtOneAndTen) {
    dlg->Page2().DownButton()->click();
    EXPECT_EQ(dlg->Page2().LayerCount(), 1);
    // The wizard opens with one layer, so nine clicks reach the limit of ten. Each new layer gets
    // a tab at the end, which becomes the current one.
    for (int i = 0; i < 9; ++i) dlg->Page2().UpButton()->click();
    EXPECT_EQ(dlg->Page2().LayerCount(), 10);
    EXPECT_EQ(S(dlg->Page2().Tabs()->tabText(9)), "10 слой");
    EXPECT_EQ(dlg->Page2().Tabs()->currentIndex(), 9);
    EXPECT_TRUE(scene.host.Messages().empty());
    // The click past the limit is answered with a message; the count and its field stay at 10.
    dlg->Page2().UpButton()->click();
    EXPECT_EQ(scene.host.LastMessage(), "Максимальное количество слоев - 10");
    EXPECT_EQ(dlg->Page2().LayerCount(), 10);
    EXPECT_EQ(S(dlg->Page2().CountEdit()->text()), "10");
}

TEST_F(WizardFixture, FirstLayerTakesWhatTheLowerLayersLeave) {
    scene.MakeCrater();
    dlg->Page1().DepthEdit()->setText("2.5");
    dlg->OnNext();
    dlg->Page2().UpButton()->click();
    dlg->Page2().UpButton()->click();
    // The lower layers are typed and the first is derived: 2.5 - 1.0 - 0.5 leaves 1.0 for it.
    dlg->Page2().LayerPage(1)->HeightEdit()->setText("1.0");
    dlg->Page2().LayerPage(2)->HeightEdit()->setText("0.5");
    dlg->Page2().Tabs()->setCurrentIndex(0);  // a change of tab runs the rule
    EXPECT_DOUBLE_EQ(dlg->Page2().LayerPage(0)->Height(), 1.0);
    dlg->OnBack();
    // The lower layers alone now fill the depth, 1.0 + 0.5 = 1.5, and nothing is left for the
    // first. The rule reports this and keeps its last height of 1.0 instead of writing 0.
    dlg->Page1().DepthEdit()->setText("1.5");
    scene.host.Clear();
    dlg->OnNext();
    EXPECT_EQ(scene.host.LastMessage(), "Суммарный размер слоев превышает высоту воронки.");
    EXPECT_DOUBLE_EQ(dlg->Page2().LayerPage(0)->Height(), 1.0);
}

TEST_F(WizardFixture, ZeroLayerHeightKeepsTheWizardAtStepTwo) {
    scene.MakeCrater();
    dlg->OnNext();
    dlg->Page2().UpButton()->click();
    // 0 reads as a valid number, so it is the layer rule, run on leaving page 2, that has to stop
    // it.
    dlg->Page2().LayerPage(1)->HeightEdit()->setText("0");
    scene.host.Clear();
    dlg->OnNext();
    EXPECT_EQ(scene.host.LastMessage(), "Высота одного из слоев равна нулю. Измените значение.");
    EXPECT_EQ(dlg->Step(), 2);
}

TEST_F(WizardFixture, ReloadKeepsStoredValuesAndPopsNoBox) {
    Voronka* crater = scene.MakeCrater();
    crater->bSetParam = true;
    crater->R = 2.0;
    crater->H = 1.5;
    crater->h = 0.537;
    // The heights add up to the stored depth, 0.5 + 0.6 + 0.4 = 1.5, so the layer rule has nothing
    // to report on loading. The second charge has more digits than a rounded field would keep,
    // which would betray a trip through text.
    crater->layers = {{2, 0.5, 0.95, false}, {5, 0.6, 1.234567890123, false}, {1, 0.4, 0.5, true}};
    scene.plan().SetCurrentTool(scene.plan().EditVoronkaTool());
    // The point (-1.4, 0.8) is the middle of the outline's line from the rim node at (-4, 0) to
    // the bottom at (1.2, 1.6), so the click picks the crater.
    scene.Click(PointD((-4 + 1.2) / 2, 0.8));
    ASSERT_EQ(dlg->Crater(), crater);
    EXPECT_TRUE(scene.host.Messages().empty());
    EXPECT_EQ(dlg->Page2().LayerCount(), 3);
    EXPECT_EQ(dlg->Page2().Tabs()->currentIndex(), 2);
    EXPECT_EQ(dlg->Page3().h, 0.537);  // not fed back through the slider's steps
    // 0.537 / 1.5 = 0.358 rounds to 36. Read back from the slider, the depth would become 0.36 *
    // 1.5 = 0.54, and the stored figure would be lost.
    EXPECT_EQ(dlg->Page3().Slider()->value(), 36);
    EXPECT_EQ(dlg->Page1().R, 2.0);
    // Stored q stays (not the soil's middle value) and survives the recalculation.
    EXPECT_EQ(crater->layers[1].q, 1.234567890123);
    EXPECT_EQ(S(dlg->Page2().LayerPage(1)->RangeText()->text()), "Глина: 1.17 - 1.28 кг/м^3");
    EXPECT_TRUE(dlg->Page2().LayerPage(2)->FrozenCheck()->isChecked());
}

TEST_F(WizardFixture, CalculatedCraterWithoutLayersGetsOneLayer) {
    Voronka* crater = scene.MakeCrater();
    // The crater was loaded when it was placed, still uncalculated. These changes go past the
    // wizard, so it has to be loaded again to see them.
    crater->bSetParam = true;
    crater->R = 2;
    crater->H = 1.5;
    crater->layers.clear();
    dlg->LoadCrater(crater->GetNodePoints(), *crater);
    // Page 2 keeps at least one layer even when the crater brings none, as the first layer is the
    // one that takes up the remaining depth.
    EXPECT_EQ(dlg->Page2().LayerCount(), 1);
}

TEST_F(WizardFixture, ZeroDepthGivesSliderTop) {
    Voronka* crater = scene.MakeCrater();
    crater->bSetParam = true;
    crater->R = 2;
    // With no depth the slider's share h / H would be 0 / 0, so this case needs an answer of its
    // own: position 0.
    crater->H = 0;
    crater->h = 0;
    crater->layers = {{0, 0, 0.42, false}};
    dlg->LoadCrater(crater->GetNodePoints(), *crater);
    EXPECT_EQ(dlg->Page3().Slider()->value(), 0);
}

TEST_F(WizardFixture, DeletedCraterIsDropped) {
    scene.MakeCrater();
    ASSERT_TRUE(dlg->Crater());
    scene.plan().Undo();
    // Undo takes the crater off the plan. The dialog must let go of its pointer then, or the next
    // calculation would write into a shape that is gone.
    EXPECT_EQ(dlg->Crater(), nullptr);
    dlg->Page3().SetChargeDepth(0.5);  // nothing to calculate, nothing written through
    EXPECT_EQ(S(dlg->Page3().ResultText()->text()), kPickCraterPrompt);
    EXPECT_EQ(dlg->Page3().C, 0.0);
}

TEST_F(WizardFixture, ReportIsWrittenForTheLoadedCraterOnly) {
    Voronka* first = scene.MakeCrater();
    dlg->Page1().RadiusEdit()->setText("2");
    dlg->Page1().DepthEdit()->setText("1.5");
    dlg->OnNext();
    dlg->OnNext();
    dlg->Page3().SetChargeDepth(1.0);
    ASSERT_TRUE(first->bSetParam);
    // A second, uncalculated crater loaded at step 3: the report recomputes its charge.
    Voronka* second = scene.MakeCrater({1, 2, 3, 0, 4});
    ASSERT_EQ(dlg->Crater(), second);
    EXPECT_EQ(dlg->Step(), 3);
    // The radius is typed while the wizard stands at step 3, so page 1 is told to read its fields
    // directly; going through the steps would calculate the crater before the report does.
    dlg->Page1().RadiusEdit()->setText("2,5");
    dlg->Page1().ReadControls();
    dlg->Page3().ReportButton()->click();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], home.Path() / "report.htm");
    // The report is also handed to the system's opener, once for one click.
    ASSERT_EQ(scene.host.CallsOf(FakeHost::CallKind::ShellOpen).size(), 1u);
    std::ifstream f(shown[0], std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // The file is written in Windows-1251; it is decoded first because the expected strings are
    // UTF-8.
    const std::string html = Cp1251ToUtf8(bytes);
    EXPECT_NE(html.find("Воронка №2 "), std::string::npos);
    EXPECT_NE(html.find("принятый- 2,5м."), std::string::npos);
    // Radius 2.5 is the typed one and 5.2 the second crater's measured depth, while the charge
    // depth 1.0 is still the one set on page 3 for the first crater.
    const double C = CalculateCharge({2.5, 5.2, 1.0, second->layers}).C;
    EXPECT_NE(html.find("C = " + FormatDouble(C, 3) + " кг"), std::string::npos);
}

TEST_F(WizardFixture, NoReportWithoutAcceptedSize) {
    // A crater stored with a depth of 0, as older files may hold it.
    Voronka* crater = scene.MakeCrater();
    crater->bSetParam = true;
    crater->R = 2;
    crater->H = 0;
    crater->layers = {{0, 0, 0.42, false}};
    dlg->LoadCrater(crater->GetNodePoints(), *crater);
    // Discards whatever loading such a crater may have said, so that the last message can only
    // come from the report button.
    scene.host.Clear();
    dlg->Page3().ReportButton()->click();
    EXPECT_EQ(scene.host.LastMessage(), "Нет данных");
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(std::filesystem::exists(home.Path() / "report.htm"));
}

TEST_F(WizardFixture, ReportWithoutACraterAsksForOne) {
    // None loaded yet, then one loaded and taken off the plan again.
    for (bool loadedThenDeleted : {false, true}) {
        SCOPED_TRACE(loadedThenDeleted);
        if (loadedThenDeleted) {
            scene.MakeCrater();
            scene.plan().Undo();
        }
        ASSERT_EQ(dlg->Crater(), nullptr);
        // Valid sizes are put in so that the missing crater is the only reason left to refuse;
        // with sizes of zero the other message could hide it.
        dlg->Page1().R = 2;
        dlg->Page1().H = 1.5;
        scene.host.Clear();
        dlg->Page3().ReportButton()->click();
        EXPECT_EQ(scene.host.Messages(), std::vector<std::string>{"Укажите воронку на Плане"});
        EXPECT_TRUE(shown.empty());
        EXPECT_TRUE(scene.host.CallsOf(FakeHost::CallKind::ShellOpen).empty());
        EXPECT_FALSE(std::filesystem::exists(home.Path() / "report.htm"));
    }
}

TEST_F(WizardFixture, UnwritableReportIsToldAndNeitherOpenedNorShown) {
    scene.MakeCrater();
    // Points the report at a folder that was never created, so opening the file for writing fails.
    // The crater itself is loaded with its measured sizes and would otherwise give a report.
    ReportHooks gone(home / "missing", ",");
    dlg->Page3().ReportButton()->click();
    EXPECT_TRUE(scene.host.LastMessage().starts_with("Не удается записать файл ")) << scene.host.LastMessage();
    EXPECT_TRUE(scene.host.CallsOf(FakeHost::CallKind::ShellOpen).empty());
    EXPECT_TRUE(gone.shown.empty());
    // Both lists are checked, so the report cannot have gone to the fixture's own hooks either.
    EXPECT_TRUE(shown.empty());
}

TEST(VoronkaReportDlg, ShowsTheReportDecodedFromWindows1251) {
    TempFolder dir;
    CraterReportInput in;
    in.R = 2;
    in.H = 1.5;
    in.layers = {{2, 1.5, 0.95, false}};
    // The "<" must be escaped in the HTML, or the browser would take what follows for a tag and
    // the photograph's name would be cut in the plain text.
    in.photoText = "x<y.jpg";
    const CraterReportWritten w = WriteCraterReport(in, dir.Path());
    ASSERT_TRUE(w.path);
    VoronkaReportDlg dialog;
    ASSERT_TRUE(dialog.Load(*w.path));
    const std::string text = dialog.Browser()->toPlainText().toStdString();
    EXPECT_NE(text.find("Воронка №1"), std::string::npos) << text;
    EXPECT_NE(text.find("Снимки: x<y.jpg"), std::string::npos);
    EXPECT_NE(text.find("Супесок"), std::string::npos);
    EXPECT_EQ(S(dialog.windowTitle()), "Отчет");
    // A file that is not there makes Load return false.
    EXPECT_FALSE(dialog.Load(dir / "none.htm"));
}

namespace {

// The weight of a two-layer crater at charge depth h, computed apart from the program:
// the first layer cut to end at the charge, the mean charge weighted by each layer's depth
// below the surface, f the crater-index factor of the row R / h falls in.
double TwoLayerWeight(double f, double h, double q0, double t1, double q1) {
    // Needs t1 below h. For h 0.5 and t1 0.3 the first layer counts for 0.2 m, however high it is
    // in the crater.
    const double t0 = h - t1;
    // With q0 1.5 and q1 0.42: 1.5 * 0.2 * 0.1 + 0.42 * 0.3 * 0.35 = 0.0741. Divided by 0.125 the
    // mean charge is 0.5928, and with f 56.6 the weight is about 4.194. When both charges are
    // equal the mean is that charge, whatever t1 is.
    const double moment = q0 * t0 * (t0 / 2) + q1 * t1 * (t0 + t1 / 2);
    return f * (moment / (h * h / 2)) * h * h * h;
}

}  // namespace

// Each field of the wizard with what a user may leave in it: what the calculation cannot
// use is refused on the field's page, which stays with the field showing the value kept;
// what it can use is taken, and the figures are finite and those of an independent
// computation. Two layers (the lower 0.3 m), R 2 m, H 1 m, soil 0 (q 0.42), h 0.5 m,
// unless the case types otherwise.
TEST(CraterWizardFields, RefuseWhatTheCalculationCannotUseAndTakeTheRest) {
    enum Field { Radius, Depth, LowerHeight, TopCharge };
    struct Case {
        Field field;
        const char* text;
        const char* message;  // null: taken
        const char* shown;    // the field after a refusal
        double value;         // the value taken
        double f;             // the factor of R / h for a value taken
    };
    const char* const number = kNotANumberMessage;
    // f follows R / h with h 0.5: radius 2 gives 4 and 56.6, radius 2.5 gives 5 and 175, radius
    // 0.3 gives 0.6 and 0.57. A refused field shows the value it had before, except the lower
    // height of -1: that one reads as a number, is refused by the layer rule, and stays visible.
    // 1e308 is a finite double too, but its square is not.
    const Case cases[] = {
        {Radius, "", number, "4", 0, 0},
        {Radius, "abc", number, "4", 0, 0},
        {Radius, "0", kRadiusNotPositiveMessage, "4", 0, 0},
        {Radius, "-1", kRadiusNotPositiveMessage, "4", 0, 0},
        {Radius, "1e308", kTooLargeMessage, "4", 0, 0},
        {Radius, "2,5", nullptr, nullptr, 2.5, 175},
        {Radius, "0.3", nullptr, nullptr, 0.3, 0.57},
        {Depth, "", number, "5.2", 0, 0},
        {Depth, "abc", number, "5.2", 0, 0},
        {Depth, "0", kDepthNotPositiveMessage, "5.2", 0, 0},
        {Depth, "-1", kDepthNotPositiveMessage, "5.2", 0, 0},
        {Depth, "1e308", kTooLargeMessage, "5.2", 0, 0},
        {Depth, "2,5", nullptr, nullptr, 2.5, 56.6},
        {Depth, "1.5", nullptr, nullptr, 1.5, 56.6},
        {LowerHeight, "", number, "0", 0, 0},
        {LowerHeight, "abc", number, "0", 0, 0},
        {LowerHeight, "0", "Высота одного из слоев равна нулю. Измените значение.", "0", 0, 0},
        {LowerHeight, "-1", kNegativeLayerMessage, "-1", 0, 0},
        {LowerHeight, "1e308", kTooLargeMessage, "0", 0, 0},
        {LowerHeight, "0,25", nullptr, nullptr, 0.25, 56.6},
        {LowerHeight, "0.1", nullptr, nullptr, 0.1, 56.6},
        {TopCharge, "", number, "0.42", 0, 0},
        {TopCharge, "abc", number, "0.42", 0, 0},
        {TopCharge, "0", kChargeNotPositiveMessage, "0.42", 0, 0},
        {TopCharge, "-0.1", kChargeNotPositiveMessage, "0.42", 0, 0},
        {TopCharge, "1e308", kTooLargeMessage, "0.42", 0, 0},
        {TopCharge, "1,5", nullptr, nullptr, 1.5, 56.6},
        {TopCharge, "0.9", nullptr, nullptr, 0.9, 56.6},
    };
    const char* const names[] = {"radius", "depth", "lower layer height", "top layer charge"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(names[c.field]) + " \"" + c.text + "\"");
        // Everything is built afresh for each case, so no kept value or message passes from one to
        // the next. The dialog is declared after the scene and hooks and is therefore destroyed
        // before them.
        CraterScene scene;  // accepted radius 4, depth 5.2 as measured
        TempFolder home;
        ReportHooks hooks{home.Path(), ","};
        VoronkaDlg dlg(nullptr);
        Voronka* crater = scene.MakeCrater();
        ASSERT_EQ(dlg.Crater(), crater);
        const QString typed = QString::fromUtf8(c.text);

        Vor2Page1& page1 = dlg.Page1();
        page1.RadiusEdit()->setText(c.field == Radius ? typed : "2");
        page1.DepthEdit()->setText(c.field == Depth ? typed : "1");
        dlg.OnNext();
        Vor2Page2& page2 = dlg.Page2();
        // A refused radius or depth leaves the wizard on page 1, and page 2 is then not touched at
        // all.
        if (dlg.Step() == 2) {
            page2.UpButton()->click();
            page2.LayerPage(1)->HeightEdit()->setText(c.field == LowerHeight ? typed : "0.3");
            if (c.field == TopCharge) page2.LayerPage(0)->ChargeEdit()->setText(typed);
            dlg.OnNext();
        }
        // Only the chosen branch is evaluated. That matters for a refusal on page 1, where the
        // second layer has not been added and its page must not be asked for.
        QLineEdit* field = c.field == Radius        ? page1.RadiusEdit()
                           : c.field == Depth       ? page1.DepthEdit()
                           : c.field == LowerHeight ? page2.LayerPage(1)->HeightEdit()
                                                    : page2.LayerPage(0)->ChargeEdit();

        if (c.message) {
            EXPECT_EQ(scene.host.Messages(), std::vector<std::string>{c.message});
            EXPECT_EQ(dlg.Step(), c.field == Radius || c.field == Depth ? 1 : 2) << "the field's page stays";
            EXPECT_EQ(S(field->text()), c.shown);
            if (c.field == TopCharge) {
                // Adding the lower layer made its tab the current one, so index 0 shows that the
                // refusal switched back to the layer at fault.
                EXPECT_EQ(page2.Tabs()->currentIndex(), 0) << "the refused layer is shown";
            }
            EXPECT_FALSE(crater->bSetParam) << "nothing is calculated";
            EXPECT_TRUE(dlg.Page3().ResultText()->text().isEmpty());
            continue;
        }
        ASSERT_EQ(dlg.Step(), 3) << scene.host.LastMessage();
        // 0.5 lies inside the crater for each depth taken here (1, 1.5 and 2.5) and below the top
        // of the lower layer's share, so the depth itself is not refused.
        dlg.Page3().SetChargeDepth(0.5);
        EXPECT_TRUE(scene.host.Messages().empty()) << scene.host.LastMessage();
        const double R = c.field == Radius ? c.value : 2.0;
        const double H = c.field == Depth ? c.value : 1.0;
        const double t1 = c.field == LowerHeight ? c.value : 0.3;
        const double q0 = c.field == TopCharge ? c.value : 0.42;
        const Vor2Page3& page3 = dlg.Page3();
        // Must come before the comparisons: their tolerance is a fraction of the result, so an
        // infinite result would have an infinite tolerance and pass.
        ASSERT_TRUE(std::isfinite(page3.C) && std::isfinite(page3.V) && std::isfinite(page3.P));
        EXPECT_NEAR(page3.C, TwoLayerWeight(c.f, 0.5, q0, t1, 0.42), 1e-12 * page3.C);
        // The volume is that of a cone, for R 2 and H 1 about 4.189, and the perimeter that of its
        // rim circle, about 12.566.
        EXPECT_NEAR(page3.V, std::numbers::pi / 3 * R * R * H, 1e-12 * page3.V);
        EXPECT_NEAR(page3.P, 2 * std::numbers::pi * R, 1e-12 * page3.P);
        EXPECT_TRUE(S(page3.ResultText()->text()).starts_with("Вес сосредоточенного заряда: "));
        // The crater keeps what the fields show.
        EXPECT_EQ(crater->R, R);
        EXPECT_EQ(crater->H, H);
        ASSERT_EQ(crater->layers.size(), 2u);
        // The weight cannot show a wrong lower height, since both layers have charge 0.42 in those
        // cases and the mean does not depend on t1. The stored height is what proves it was taken.
        EXPECT_EQ(crater->layers[1].height, t1);
        EXPECT_EQ(crater->layers[0].q, q0);
        // A value typed with a comma keeps its comma; only a refusal rewrites the field.
        EXPECT_EQ(S(field->text()), c.text) << "the field shows what was taken";
    }
}
