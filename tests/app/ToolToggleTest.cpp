// Tool commands: each opens its dialog or mode and closes it again; CloseAllTools closes
// every dialog once, in its order, also when a closing step re-enters it.
#include <QAction>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

#include "ShellFakes.h"
#include "app/frame/CommandTable.h"
#include "platform/ui/ToolWindow.h"

namespace {

struct ToggleCase {
    const char* name;
    int command;
    std::optional<ToolDlg> dialog;  // none: a mode toggle
    ToolCode modeWhileOpen;
    bool modifiedAfterwards;
};

bool AnyCheckMark(CMainFrame& frame) {
    for (int id : CheckableCommands())
        if (frame.Action(id)->isChecked()) return true;
    return false;
}

}  // namespace

TEST(ToolToggle, EachCommandTwiceLeavesNoDialogModeZeroAndNoCheckMark) {
    const ToggleCase cases[] = {
        {"stereo station", CmdStereoStation, ToolDlg::MapNodeDlg, ToolNone, true},
        {"measuring object", CmdMeasuringObject, ToolDlg::OrientDlg, ToolNone, true},
        {"load photos", CmdLoadPhotos, ToolDlg::BmpPathDlg, ToolNone, true},
        {"mono station", CmdMonoStation, ToolDlg::MapNodeMonoDlg, ToolNone, true},
        {"properties", CmdProperties, ToolDlg::PropDlg, ToolProperties, true},
        {"print", CmdPrint, ToolDlg::MyPrintDlg, ToolNone, false},
        {"create fragment", CmdCreateFragment, ToolDlg::FragSheetDlg, ToolNone, false},
        {"notes", CmdNotes, ToolDlg::TextDlg, ToolNone, true},
        {"line, kind 4", CmdLine, ToolDlg::ParallDlg, ToolLine, true},
        {"spline", CmdSpline, ToolDlg::SplineDlg, ToolCurve, true},
        {"matching points", CmdMatchingPoints, ToolDlg::MultiSetDlg, ToolNone, true},
        {"vehicle", CmdParametricCar, ToolDlg::CarSetDlg, ToolVehicle, true},
        {"crater", CmdCrater, ToolDlg::VoronkaDlg, ToolCrater, true},
        {"dimensions", CmdDimensions, std::nullopt, ToolDimLine, true},
        {"text", CmdText, std::nullopt, ToolText, true},
        {"plan dimension", CmdPlanDimensionXY, std::nullopt, ToolDimPlan, true},
        {"angle", CmdAngleDimension, std::nullopt, ToolDimAngle, true},
        {"spline length", CmdSplineLength, std::nullopt, ToolCurveDim, true},
        {"delete", CmdDeleteObject, std::nullopt, ToolDelete, true},
        {"move", CmdMoveObject, std::nullopt, ToolMove, true},
        {"change parameters", CmdChangeParams, std::nullopt, ToolChangeParam, true},
    };
    for (const ToggleCase& c : cases) {
        SCOPED_TRACE(c.name);
        FrameRig rig;
        rig.RegisterAllDialogs();
        rig.project->hasPhotos = true;  // printing needs a photograph
        CMainFrame& frame = *rig.frame;

        frame.RunCommand(c.command);
        if (c.dialog) {
            EXPECT_NE(frame.ToolDialog(*c.dialog), nullptr);
        }
        EXPECT_EQ(frame.ToolMode, c.modeWhileOpen);
        QPointer<QWidget> opened = c.dialog ? frame.ToolDialog(*c.dialog) : nullptr;

        frame.RunCommand(c.command);
        FrameRig::DeleteLaterNow();
        EXPECT_FALSE(rig.AnyDialogOpen());
        EXPECT_TRUE(opened.isNull());  // the dialog object is gone, not only hidden
        EXPECT_EQ(frame.ToolMode, ToolNone);
        EXPECT_FALSE(AnyCheckMark(frame));
        EXPECT_EQ(frame.bModified, c.modifiedAfterwards);
    }
}

TEST(ToolToggle, CheckMarkShowsWhileTheToolIsOpen) {
    const std::pair<int, ToolDlg> cases[] = {
        {CmdLoadPhotos, ToolDlg::BmpPathDlg}, {CmdMeasuringObject, ToolDlg::OrientDlg},
        {CmdStereoStation, ToolDlg::MapNodeDlg}, {CmdProperties, ToolDlg::PropDlg},
        {CmdNotes, ToolDlg::TextDlg},         {CmdPrint, ToolDlg::MyPrintDlg},
    };
    for (const auto& [command, dialog] : cases) {
        FrameRig rig;
        rig.RegisterAllDialogs();
        rig.project->hasPhotos = true;
        rig.frame->Action(command)->trigger();
        EXPECT_TRUE(rig.frame->Action(command)->isChecked()) << command;
        // Another tool closes this one; its mark goes with it.
        rig.frame->RunCommand(CmdCrater);
        EXPECT_FALSE(rig.frame->Action(command)->isChecked()) << command;
        EXPECT_EQ(rig.frame->ToolDialog(dialog), nullptr);
    }
    FrameRig rig;
    rig.frame->Action(CmdDimensions)->trigger();
    EXPECT_TRUE(rig.frame->Action(CmdDimensions)->isChecked());
}

TEST(ToolToggle, ModeTogglesStartTheirToolsAndEndThem) {
    struct ModeCase {
        int command;
        std::vector<std::string> onStart;
        bool resetsPhotosOnEnd;
    };
    const ModeCase cases[] = {
        {CmdDimensions, {"StartNewShapeAll 12", "StartPlanShape 12"}, true},
        {CmdChangeParams, {"StartNewShapeAll 26", "StartPlanShape 26"}, true},
        {CmdPlanDimensionXY, {"StartPlanShape 13"}, true},
        {CmdAngleDimension, {"StartPlanShape 14"}, true},
        {CmdSplineLength, {"StartPlanShape 28"}, false},
        {CmdText, {"StartTextTool"}, false},
        {CmdDeleteObject, {"StartDeleteToolAll", "SetPlanEditTool"}, true},
        {CmdMoveObject, {"SetPhotoEditTools", "SetPlanEditTool"}, true},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.command);
        FrameRig rig;
        rig.frame->RunCommand(c.command);
        for (const std::string& call : c.onStart) EXPECT_TRUE(rig.log.Has(call)) << call;
        rig.log.lines.clear();
        rig.frame->RunCommand(c.command);
        EXPECT_EQ(rig.log.Has("ResetToolAll"), c.resetsPhotosOnEnd);
        EXPECT_TRUE(rig.log.Has("EndPlanTool"));
    }
}

TEST(ToolToggle, LineKindChoosesTheTool) {
    const std::pair<int, ToolCode> kinds[] = {{1, ToolParallel}, {2, ToolPerpendicular}, {3, ToolStretch}, {4, ToolLine},
                                              {5, ToolFillet},   {6, ToolRect},          {7, ToolNone},    {8, ToolNone}};
    for (const auto& [kind, mode] : kinds) {
        FrameRig rig;
        rig.RegisterAllDialogs();
        rig.tools->lineKind = kind;
        rig.frame->RunCommand(CmdLine);
        EXPECT_EQ(rig.frame->ToolMode, mode) << kind;
        EXPECT_EQ(rig.log.Has("StartPlanShape " + std::to_string(ToolNumber(mode))), mode != ToolNone) << kind;
    }
    // Switching the kind later picks delete or move on the plan only.
    const std::pair<int, ToolCode> switches[] = {{7, ToolDelete}, {8, ToolMove}, {5, ToolFillet}};
    for (const auto& [kind, mode] : switches) {
        FrameRig rig;
        rig.frame->SwitchLineTool(kind);
        EXPECT_EQ(rig.frame->ToolMode, mode) << kind;
        EXPECT_EQ(rig.log.Has("SetPlanEditTool"), kind >= 7) << kind;
    }
}

TEST(ToolToggle, CalibrationSecondPressOnlyEndsTheMode) {
    FrameRig rig;
    rig.RegisterAllDialogs();
    rig.frame->ToggleCalibration();
    ASSERT_NE(rig.frame->ToolDialog(ToolDlg::CalibDlg), nullptr);
    EXPECT_EQ(rig.frame->ToolMode, ToolCalibration);
    rig.frame->ToggleCalibration();
    EXPECT_NE(rig.frame->ToolDialog(ToolDlg::CalibDlg), nullptr);
    EXPECT_EQ(rig.frame->ToolMode, ToolNone);
}

TEST(ToolToggle, StereoStationChecksMeasuringObjects) {
    struct StereoCase {
        const char* name;
        bool leftObject, rightObject;
        int objects, left, right;
        const char* message;  // nullptr: the dialog opens
        bool selectsPlan;
    };
    const StereoCase cases[] = {
        {"no object on the right", true, false, 1, 1, 1, "На одном из снимков не уставлен мерный объект.", false},
        {"different numbers", true, true, 2, 1, 2, "Номер мерного объекта на правом и левом снимке различается.", false},
        {"one object", true, true, 1, 1, 1, nullptr, false},
        {"two objects, same number", true, true, 2, 2, 2, nullptr, true},
    };
    for (const StereoCase& c : cases) {
        SCOPED_TRACE(c.name);
        FrameRig rig;
        rig.RegisterAllDialogs();
        rig.tools->bothShown = true;
        rig.tools->leftHasObject = c.leftObject;
        rig.tools->rightHasObject = c.rightObject;
        rig.tools->objectCount = c.objects;
        rig.tools->leftNumber = c.left;
        rig.tools->rightNumber = c.right;
        rig.frame->RunCommand(CmdDimensions);  // a tool that a refused command must leave alone
        rig.frame->RunCommand(CmdStereoStation);
        if (c.message) {
            EXPECT_TRUE(rig.log.Has(std::string("message ") + c.message));
            EXPECT_EQ(rig.frame->ToolDialog(ToolDlg::MapNodeDlg), nullptr);
            EXPECT_EQ(rig.frame->ToolMode, ToolDimLine);
        } else {
            EXPECT_NE(rig.frame->ToolDialog(ToolDlg::MapNodeDlg), nullptr);
        }
        EXPECT_EQ(rig.log.Has("SelectPlan 2"), c.selectsPlan);
    }
}

TEST(ToolToggle, PrintWithoutPhotographsOpensNothing) {
    FrameRig rig;
    rig.RegisterAllDialogs();
    rig.frame->RunCommand(CmdPrint);
    EXPECT_TRUE(rig.log.Has("message Файл пуст"));
    EXPECT_FALSE(rig.AnyDialogOpen());
    EXPECT_FALSE(rig.frame->Action(CmdPrint)->isChecked());
}

TEST(CloseAllTools, ClosesEveryDialogOnceInItsOrder) {
    FrameRig rig;
    rig.RegisterAllDialogs();
    rig.frame->show();
    for (int i = 0; i < kToolDlgCount; ++i) ASSERT_TRUE(rig.frame->CreateToolDialog(static_cast<ToolDlg>(i)));
    rig.frame->SwitchToolMode(ToolDimLine);
    rig.log.lines.clear();

    rig.frame->CloseAllTools(false);

    // Parall, Spline, MultiSet and RotAxis lose their windows before their closing step.
    std::vector<std::string> expected;
    for (int i = 0; i < kToolDlgCount; ++i)
        expected.push_back("close " + std::to_string(i) + (i >= 12 && i <= 15 ? " hidden" : " visible"));
    std::vector<std::string> closes;
    for (const std::string& line : rig.log.lines)
        if (line.rfind("close ", 0) == 0) closes.push_back(line);
    EXPECT_EQ(closes, expected);
    // The manager tools end before the first dialog closes.
    EXPECT_EQ(rig.log.lines.front(), "ResetToolAll");
    EXPECT_FALSE(rig.AnyDialogOpen());
    EXPECT_EQ(rig.frame->ToolMode, ToolNone);
    EXPECT_TRUE(rig.frame->bModified);
}

TEST(CloseAllTools, DialogsThatLeaveTheFlagDoNotMarkTheProject) {
    const std::pair<ToolDlg, bool> cases[] = {
        {ToolDlg::FragSheetDlg, false}, {ToolDlg::MyPrintDlg, false}, {ToolDlg::DeltaNodesDlg, false},
        {ToolDlg::PropDlg, true},       {ToolDlg::CarSetDlg, true},
    };
    for (const auto& [dialog, marks] : cases) {
        FrameRig rig;
        rig.RegisterAllDialogs();
        rig.frame->CreateToolDialog(dialog);
        rig.frame->CloseAllTools(false);
        EXPECT_EQ(rig.frame->bModified, marks) << static_cast<int>(dialog);
    }
    FrameRig rig;
    rig.frame->RunCommand(CmdDeleteObject);  // the delete mode marks when it is closed
    EXPECT_FALSE(rig.frame->bModified);
    rig.frame->CloseAllTools(false);
    EXPECT_TRUE(rig.frame->bModified);
}

TEST(CloseAllTools, AClosingStepThatReentersClosesNothingTwice) {
    FrameRig rig;
    CMainFrame* frame = rig.frame.get();
    // The measuring object's closing step recomputes and pumps events; a window-manager
    // close arriving then runs CloseAllTools again.
    rig.RegisterAllDialogs([frame](ToolDlg dlg, QWidget&) {
        if (dlg == ToolDlg::OrientDlg) {
            QCoreApplication::processEvents();
            frame->CloseAllTools(false);
            QCoreApplication::processEvents();
        }
    });
    for (int i = 0; i < kToolDlgCount; ++i) frame->CreateToolDialog(static_cast<ToolDlg>(i));
    frame->CloseAllTools(false);
    FrameRig::DeleteLaterNow();
    for (int i = 0; i < kToolDlgCount; ++i) {
        const std::string prefix = "close " + std::to_string(i) + " ";
        int runs = 0;
        for (const std::string& line : rig.log.lines) runs += line.rfind(prefix, 0) == 0;
        EXPECT_EQ(runs, 1) << i;
    }
    EXPECT_FALSE(rig.AnyDialogOpen());
}

TEST(CloseAllTools, DeltaNodesOpensBesideTheCurrentTool) {
    FrameRig rig;
    rig.RegisterAllDialogs();
    rig.frame->RunCommand(CmdMeasuringObject);
    rig.frame->OpenDeltaNodesDlg();
    EXPECT_NE(rig.frame->ToolDialog(ToolDlg::OrientDlg), nullptr);
    EXPECT_NE(rig.frame->ToolDialog(ToolDlg::DeltaNodesDlg), nullptr);
    rig.frame->OpenDeltaNodesDlg();  // the second call closes all
    EXPECT_FALSE(rig.AnyDialogOpen());
}

TEST(CloseAllTools, AToolWindowsEscClosesItThroughTheFrame) {
    FrameRig rig;
    int closingSteps = 0;
    ToolDialogKind kind;
    kind.create = [](QWidget* frame) {
        auto* window = new ToolWindow(frame, "Описание снимков");
        new QPushButton("Удалить точку", window);
        return window;
    };
    kind.closingStep = [&closingSteps](QWidget&) { ++closingSteps; };
    rig.frame->RegisterToolDialog(ToolDlg::TextDlg, std::move(kind));
    rig.frame->RunCommand(CmdNotes);
    auto* window = static_cast<ToolWindow*>(rig.frame->ToolDialog(ToolDlg::TextDlg));
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->findChild<QPushButton*>()->autoDefault());  // Enter clicks no button
    window->reject();  // Esc and the close box end here
    EXPECT_EQ(rig.frame->ToolDialog(ToolDlg::TextDlg), nullptr);
    EXPECT_EQ(closingSteps, 1);
    EXPECT_FALSE(rig.frame->Action(CmdNotes)->isChecked());
    EXPECT_TRUE(rig.frame->bModified);
}

TEST(CloseAllTools, TheFrameIsTheModelsFrameStateWhileItLives) {
    {
        FrameRig rig;
        EXPECT_EQ(&Frame(), static_cast<FrameState*>(rig.frame.get()));
        Frame().MarkModified();  // undo, redo and merge in the model
        EXPECT_TRUE(rig.frame->bModified);
        Frame().SwitchToolMode(ToolDimLine);
        rig.frame->SyncCheckMarks();
        EXPECT_TRUE(rig.frame->Action(CmdDimensions)->isChecked());
    }
    EXPECT_EQ(Frame().ToolMode, ToolNone);  // back to the frame without views
}

// A second window (a project read beside the open one) comes and goes: the older window
// alive is the current one again, for the model, the tools and a tool window's Esc; an
// older window going first leaves the newer one current.
TEST(CloseAllTools, AnOlderFrameIsCurrentAgainWhenANewerOneGoes) {
    auto isCurrent = [](CMainFrame* frame) {
        EXPECT_EQ(MainFrame(), frame);
        EXPECT_EQ(&Frame(), static_cast<FrameState*>(frame));
        EXPECT_EQ(MainToolFrame(), static_cast<ToolFrame*>(frame));
    };
    FrameRig older;
    {
        FrameRig newer;
        isCurrent(newer.frame.get());
    }
    isCurrent(older.frame.get());
    Frame().SwitchToolMode(ToolDimLine);
    EXPECT_EQ(older.frame->ToolMode, ToolDimLine);

    ToolDialogKind kind;
    kind.create = [](QWidget* frame) { return new ToolWindow(frame, "Описание снимков"); };
    older.frame->RegisterToolDialog(ToolDlg::TextDlg, std::move(kind));
    older.frame->RunCommand(CmdNotes);
    auto* window = static_cast<ToolWindow*>(older.frame->ToolDialog(ToolDlg::TextDlg));
    ASSERT_NE(window, nullptr);
    window->reject();
    EXPECT_EQ(older.frame->ToolDialog(ToolDlg::TextDlg), nullptr);
    EXPECT_FALSE(older.frame->Action(CmdNotes)->isChecked());

    auto newer = std::make_unique<FrameRig>();
    older.frame.reset();
    isCurrent(newer->frame.get());
    newer.reset();
    EXPECT_EQ(MainFrame(), nullptr);
    EXPECT_EQ(MainToolFrame(), nullptr);
    EXPECT_EQ(Frame().ToolMode, ToolNone);  // the frame without views
}
