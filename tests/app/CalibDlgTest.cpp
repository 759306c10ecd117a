/*
 * Drives the calibration dialog with simulated keys, mouse and clicks over a synthetic solved
 * scene, and compares what it shows with what it leaves in the solver and the project data. The
 * fixture marks nodes, attaches a three-camera database and sets the solver to other values before
 * a test opens the dialog, since opening already reads the camera and refits. To count the refits
 * of a later step, a test clears the counters after opening. One test swaps in the shipped camera
 * database, and the last one opens its dialogs through the main frame instead.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <cmath>
#include <fstream>
#include <iterator>

#include "photogrammetry/ui/DialogSupport.h"
#include "app/frame/MainFrame.h"
#include "common/EnvGuard.h"
#include "geometry/Geometry3D.h"
#include "photogrammetry/CalibErrors.h"
#include "photogrammetry/SolvedScene.h"
#include "photogrammetry/ui/CalibDlg.h"
#include "photogrammetry/ui/CalibGapList.h"
#include "photogrammetry/ui/NewFocusDlg.h"

namespace {

using namespace slider_input;

// The synthetic scene with nodes, its controller counting recomputes, and a database
// whose number "A2" holds the scene's true camera.
class CalibDialog : public testing::Test, protected SolvedSceneOf<CountingSolver> {
protected:
    // The numbers are given as b7, A2, c1, so the dialog has to sort them to show A2 first. In
    // each row the diagonal and focal length follow the number, and the distortion stands last.
    // The make and model set here are needed before opening, since without them the number list
    // stays empty.
    CalibDialog()
        : cameras_({{"b7", 0.0081, 0.019, 0.0001, -0.0001, 0.0002, -0.0002, 120.0},
                    {"A2", 0.0077, 0.006, 0.0, 0.0, 0.0, 0.0, 0.0},
                    {"c1", 0.0069, 0.0245, 0.0, 0.0, 0.0, 0.0, 10.0}}) {
        MarkOffPlaneNodes();
        views.cameraBase = cameras_.base.get();
        views.Data().marka = "Kam";
        views.Data().model = "K1";
        // Values the database replaces, unless they were tuned by hand.
        solver.diag = 0.0071;
        solver.focus = 0.0055;
    }
    // Returns an owning pointer, so the dialog goes when the caller's scope ends and Instance is
    // null again. The fixed size gives the mouse helpers a slider track of known proportions to
    // work on.
    std::unique_ptr<CalibDlg> Open() {
        auto dlg = std::make_unique<CalibDlg>(nullptr);
        dlg->resize(900, 320);
        dlg->show();
        return dlg;
    }
    static QString Text(QLabel* label) { return label->text(); }

    SmallCameraBase cameras_;
};

TEST_F(CalibDialog, OpeningTakesTheProjectCameraFromTheDatabase) {
    struct Case {
        const char* what;
        std::string number;
        bool byHand;
        double diag, focus;
        int shownIndex;
        int focusPosition;  // the focal length in place on its slider
    };
    // Slider positions are micrometres: 0.0245 gives 24500. Sorted, the list reads A2, b7, c1, so
    // c1 has index 2; the unknown zz selects nothing and shows -1.
    const Case cases[] = {
        {"no number: the first of the sorted list", "", false, 0.0077, 0.006, 0, 6000},
        {"the project's number", "c1", false, 0.0069, 0.0245, 2, 24500},
        {"values tuned by hand stay", "c1", true, 0.0071, 0.0055, 2, 5500},
        {"a number the database lacks", "zz", false, 0.0071, 0.0055, -1, 5500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        views.Data().nomer = c.number;
        solver.changedByHand = c.byHand;
        solver.diag = 0.0071;
        solver.focus = 0.0055;
        // Cleared before opening, not after, because the refit made by opening is what this test
        // counts. The values above are reset too, since the previous case's camera may have
        // replaced them.
        solver.ClearCounts();
        auto dlg = Open();
        EXPECT_EQ(CalibDlg::Instance(), dlg.get());
        ASSERT_EQ(dlg->NumberCombo()->count(), 3);
        EXPECT_EQ(dlg->NumberCombo()->itemText(0), "A2") << "sorted without regard to case";
        EXPECT_EQ(dlg->NumberCombo()->itemText(1), "b7");
        EXPECT_EQ(dlg->NumberCombo()->currentIndex(), c.shownIndex);
        EXPECT_EQ(solver.diag, c.diag);
        EXPECT_EQ(solver.focus, c.focus);
        EXPECT_EQ(solver.refits, 1) << "opening refits once";
        EXPECT_EQ(Text(dlg->ValueLabel(CalibValue::Diag)), QString::fromStdString(SliderLabel(CalibValue::Diag, c.diag)));
        EXPECT_EQ(dlg->Slider(CalibValue::Focus)->value(), c.focusPosition);
        EXPECT_EQ(views.Data().nomer, c.number) << "opening chooses no number for the project";
    }
    EXPECT_EQ(CalibDlg::Instance(), nullptr);
}

TEST_F(CalibDialog, ErrorListShowsTheShownPairsGapsAndTheirSum) {
    views.Data().bCalib = true;
    auto dlg = Open();
    // Computed after opening, which refits the scene and so can change the gaps the list is filled
    // from. Both sizes are asserted first, since the loop indexes by row.
    const std::vector<double> gaps = ShownPairRayGaps();
    ASSERT_EQ(gaps.size(), 8u);
    ASSERT_EQ(dlg->ErrorList()->RowCount(), 8);
    for (int row = 0; row < 8; ++row) {
        EXPECT_EQ(dlg->ErrorList()->Cell(row, 0), QString::number(row + 1));
        EXPECT_EQ(dlg->ErrorList()->Cell(row, 1), QString::fromStdString(CalibGapText(gaps[row])));
    }
    EXPECT_EQ(dlg->Summary(), QString::fromStdString(CalibSummary(gaps)));
    EXPECT_TRUE(dlg->CalibrationMode()->isChecked());
    EXPECT_TRUE(solver.calibration);

    // The box sets both the controller's flag and the project's.
    dlg->CalibrationMode()->click();
    EXPECT_FALSE(views.Data().bCalib);
    EXPECT_FALSE(solver.calibration);

    // Without pairs on the shown photographs the list is empty.
    views.right = views.left;
    // The same photograph on both sides leaves no pair to measure. The views were changed
    // directly, so the list is refilled by this call; the average of no gaps reads as zero.
    dlg->UpdateErrorList();
    EXPECT_EQ(dlg->ErrorList()->RowCount(), 0);
    EXPECT_EQ(dlg->Summary(), "Сумм.погр - 0.0000\n Сред.погр - 0.000");
}

TEST_F(CalibDialog, WithoutMakeAndModelTheListIsEmptyAndTheValuesStay) {
    views.Data().marka.clear();
    auto dlg = Open();
    EXPECT_EQ(dlg->NumberCombo()->count(), 0);
    EXPECT_EQ(solver.diag, 0.0071);
    EXPECT_EQ(Text(dlg->ValueLabel(CalibValue::Diag)), "diag = 0.007100 М");
    EXPECT_EQ(Text(dlg->ValueLabel(CalibValue::Distor)), "distor = 0.000000 М");
}

TEST_F(CalibDialog, KeyStepsChangeTheValueAndSolveOnlyWhenAsked) {
    struct Case {
        const char* what;
        CalibValue moved;
        double before;
        double after;
        CalibValue partner;
        double partnerValue;  // must survive the move exactly
    };
    // An arrow key moves one micrometre: 0.007817 becomes 0.007818. The partner values catch a
    // dialog that reads back a slider that did not move; yf at 0.0025 lies past its slider's end
    // of 2000, so reading it back would turn it into 0.002.
    const Case cases[] = {
        {"diagonal; a compact camera's f", CalibValue::Diag, 0.0077, 0.007701, CalibValue::Focus, 0.006},
        {"diagonal; f inside the range", CalibValue::Diag, 0.007817, 0.007818, CalibValue::Focus, 0.018817},
        {"focal length; diagonal inside its range", CalibValue::Focus, 0.018817, 0.018818,
         CalibValue::Diag, 0.007817},
        {"xf; yf beyond its range", CalibValue::Xf, 0.0, 0.000001, CalibValue::Yf, 0.0025},
    };
    views.Data().nomer = "zz";  // keep the scene's own values
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both values go in before opening, so the sliders are set up from them. The flag is
        // cleared as well, so that the key press is what sets it.
        CameraValue(solver, c.moved) = c.before;
        CameraValue(solver, c.partner) = c.partnerValue;
        solver.changedByHand = false;
        auto dlg = Open();
        solver.ClearCounts();
        dlg->Slider(c.moved)->setFocus();
        Key(dlg->Slider(c.moved), Qt::Key_Right);
        // Exact comparison works because a position divided by 1e6 rounds to the same double as
        // the decimal literal: 7701 / 1e6 is 0.007701.
        EXPECT_EQ(CameraValue(solver, c.moved), c.after);
        EXPECT_EQ(CameraValue(solver, c.partner), c.partnerValue);
        EXPECT_EQ(Text(dlg->ValueLabel(c.moved)), QString::fromStdString(SliderLabel(c.moved, c.after)));
        EXPECT_EQ(solver.Total(), 0) << "nothing is solved while the box is clear";
        EXPECT_TRUE(solver.changedByHand);

        dlg->ResolveWhileScrolling()->click();
        Key(dlg->Slider(c.moved), Qt::Key_Left);
        EXPECT_EQ(CameraValue(solver, c.moved), c.before);
        EXPECT_EQ(solver.refits, 1) << "solved at once with the box set";
    }
}

TEST_F(CalibDialog, ReleasingASliderSolvesAndKeepsAValueItWasNotMovedFrom) {
    views.Data().nomer = "zz";
    solver.yf = 0.0025;  // beyond the yf slider: shown at its upper end
    solver.focus = 0.006;  // a compact camera's: in place on its slider
    auto dlg = Open();
    CalibSlider* yf = dlg->Slider(CalibValue::Yf);
    ASSERT_EQ(yf->value(), 2000);
    solver.ClearCounts();
    // A press and release with no movement still solves once, but must not copy the slider's 2000
    // into yf, which would lose 0.0005.
    ClickHandle(yf);
    EXPECT_EQ(solver.yf, 0.0025) << "a click that moves nothing reads nothing back";
    EXPECT_EQ(solver.refits, 1);

    // A drag: every step reads the slider, the release solves once.
    solver.ClearCounts();
    DragHandle(dlg->Slider(CalibValue::Diag), 30);
    // How far 30 pixels go depends on the track's width, so the landing position is read from the
    // slider and the expected diagonal derived from it.
    const int diagPosition = dlg->Slider(CalibValue::Diag)->value();
    EXPECT_GT(diagPosition, 7700);
    EXPECT_EQ(solver.diag, diagPosition / 1e6);
    EXPECT_EQ(solver.focus, 0.006);
    EXPECT_EQ(solver.refits, 1);

    // A click on the track moves the handle and solves on the release.
    CalibSlider* focus = dlg->Slider(CalibValue::Focus);
    solver.ClearCounts();
    ClickTrackAbove(focus);
    EXPECT_GT(focus->value(), 6000);
    EXPECT_EQ(solver.focus, focus->value() / 1e6);
    EXPECT_EQ(solver.refits, 1);
}

// Every camera of the shipped database: the dialog shows its focal length in place, a key
// step either way moves from it by one micrometre, and the release refits with it.
TEST_F(CalibDialog, EveryShippedCameraKeepsItsFocalLengthThroughASliderStep) {
    const CameraBase shipped(ZKV_DATA_DIR);
    ASSERT_TRUE(shipped.IsLoaded());
    views.cameraBase = &shipped;
    int cameras = 0;
    for (const std::string& make : shipped.GetMakes())
        for (const std::string& model : shipped.GetModels(make))
            for (const std::string& number : shipped.GetNumbers(make, model)) {
                SCOPED_TRACE(make + " " + model + " " + number);
                double diag = 0, f = 0, xf = 0, yf = 0, xm = 0, ym = 0, distor = 0;
                bool main = false;
                ASSERT_TRUE(shipped.FindCamera(make, model, number, diag, f, xf, yf, xm, ym, distor, main));
                ++cameras;
                views.Data().marka = make;
                views.Data().model = model;
                views.Data().nomer = number;
                // The key steps of the previous camera set this flag, and with it set opening
                // would keep the old values instead of loading the next record.
                solver.changedByHand = false;
                auto dlg = Open();
                ASSERT_EQ(solver.focus, f);
                // Taken after opening has refitted with the camera's own focal length, as the base
                // for the distance check at the end.
                const Point3 station = managers[0]->solution.camera;
                CalibSlider* slider = dlg->Slider(CalibValue::Focus);
                // Rounded and not cut, since f * 1e6 can fall just below the whole number and
                // would then lose a micrometre.
                const int own = static_cast<int>(std::lround(f * 1e6));
                EXPECT_EQ(slider->value(), own) << "shown in place, not at an end";
                EXPECT_LE(slider->minimum(), own / 2);
                EXPECT_GE(slider->maximum(), own * 2);

                slider->setFocus();
                // One step up and two down end one micrometre below the start, which leaves the
                // solver off the database value when the release is tested.
                for (int key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Left}) {
                    const int step = key == Qt::Key_Right ? 1 : -1;
                    const int before = slider->value();
                    Key(slider, key);
                    EXPECT_EQ(slider->value(), before + step) << "one step from the current value";
                    EXPECT_NEAR(solver.focus, (before + step) / 1e6, 1e-12);
                }
                EXPECT_NEAR(solver.focus, f - 1e-6, 1e-12);

                solver.ClearCounts();
                ClickHandle(slider);
                EXPECT_EQ(solver.refits, 1);
                EXPECT_NEAR(solver.focus, f - 1e-6, 1e-12) << "the release keeps the stepped value";
                EXPECT_EQ(managers[0]->cam.focus, solver.focus) << "and refits with it";
                // A micrometre of focal length moves the station by millimetres at most.
                EXPECT_LT(Distance3D(managers[0]->solution.camera, station), 0.01);
            }
    // Guards against loops that find nothing and so would pass without checking a camera.
    EXPECT_EQ(cameras, 6);
}

TEST_F(CalibDialog, ChoosingANumberLoadsItsValuesAndMakesItTheProjectsNumber) {
    views.Data().nomer = "A2";
    // With the flag set, opening keeps the scene's values; an explicit choice of a number must
    // load the record all the same.
    solver.changedByHand = true;
    auto dlg = Open();
    solver.ClearCounts();
    // A refill of the list by the program chooses nothing; the user's choice does.
    dlg->NumberCombo()->setCurrentIndex(1);
    EXPECT_EQ(views.Data().nomer, "A2");
    EXPECT_EQ(solver.Total(), 0);
    emit dlg->NumberCombo()->activated(1);
    EXPECT_EQ(views.Data().nomer, "b7");
    EXPECT_EQ(solver.diag, 0.0081);
    EXPECT_EQ(solver.focus, 0.019);
    EXPECT_EQ(solver.radialDistortion, 120.0);
    ASSERT_TRUE(solver.baseFocus);
    EXPECT_EQ(*solver.baseFocus, 0.019) << "the default focal length follows the camera";
    EXPECT_EQ(dlg->Slider(CalibValue::Focus)->value(), 19000);
    EXPECT_EQ(dlg->Slider(CalibValue::Focus)->minimum(), 9500) << "the range follows the chosen camera";
    EXPECT_EQ(Text(dlg->ValueLabel(CalibValue::Xf)), "xf = 0.000100 М");
    EXPECT_EQ(solver.refits, 1);
}

TEST_F(CalibDialog, TargetButtonReportsWhatIsMissing) {
    auto dlg = Open();
    host.Clear();
    dlg->TargetButton()->click();
    EXPECT_EQ(host.Messages(), std::vector<std::string>{"Количество узлов должно быть равно 60."});
}

TEST_F(CalibDialog, PrintWritesTheValuesIntoDocumentsAndOpensOnlyAWrittenFile) {
    TempFolder home("zkv-home");
    EnvGuard homeVar("HOME", home.Path().string());
    // Both variables point into the temporary folder: a user-dirs setting under the real config
    // directory could otherwise place Documents elsewhere.
    EnvGuard configVar("XDG_CONFIG_HOME", (home / ".config").string());
    views.Data().nomer = "zz";
    auto dlg = Open();
    host.Clear();
    dlg->PrintButton()->click();
    const std::filesystem::path file = home / "Documents" / "калиб.txt";
    ASSERT_TRUE(std::filesystem::exists(file));
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Twelve bytes: four letters, a tab, six characters of the number and the carriage return,
    // which binary reading keeps.
    EXPECT_EQ(bytes.substr(0, 12), "diag\t0.0071\r");
    const auto opened = host.CallsOf(FakeHost::CallKind::ShellOpen);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].text, file.string());
    EXPECT_TRUE(host.Messages().empty());

    // The file cannot be written: told, and nothing is opened.
    std::filesystem::remove(file);
    // A directory with the file's name makes opening it for writing fail under any account, where
    // permission bits would not stop root.
    std::filesystem::create_directory(file);
    host.Clear();
    dlg->PrintButton()->click();
    EXPECT_EQ(host.Messages(), std::vector<std::string>{"Не удается записать файл " + file.string() + "."});
    EXPECT_TRUE(host.CallsOf(FakeHost::CallKind::ShellOpen).empty());
}

TEST_F(CalibDialog, HelpKeyOpensTheCalibrationTopic) {
    auto dlg = Open();
    host.Clear();
    Key(dlg.get(), Qt::Key_F1);
    const auto help = host.CallsOf(FakeHost::CallKind::ShowHelp);
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(help[0].text, "::/Calib.htm");
}

}  // namespace

namespace {

TEST(CalibDlgRegistration, TheFrameOpensBothWindowsAsItsToolDialogs) {
    FakeHost host;
    CMainFrame frame;
    frame.ToggleCalibration();
    EXPECT_NE(dynamic_cast<CalibDlg*>(frame.ToolDialog(ToolDlg::CalibDlg)), nullptr);
    EXPECT_EQ(frame.ToolMode, ToolCalibration);
    frame.CloseAllTools(false);
    EXPECT_EQ(frame.ToolDialog(ToolDlg::CalibDlg), nullptr);
    // Closing leaves the deletion to a deferred event, and no event loop runs here to deliver it,
    // so it is sent by hand; Instance is checked only after that.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(CalibDlg::Instance(), nullptr);
    EXPECT_TRUE(frame.CreateToolDialog(ToolDlg::NewFocusDlg));
    EXPECT_NE(dynamic_cast<NewFocusDlg*>(frame.ToolDialog(ToolDlg::NewFocusDlg)), nullptr);
    frame.CloseAllTools(false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
