// The frame's command ids with their menu texts, the menu bar's layout, the accelerators
// and the checkable commands, as plain tables read by CMainFrame.
#pragma once

#include <string_view>
#include <vector>

enum CommandId : int {
    CmdViewPhoto1 = 32771,
    CmdViewPhoto2 = 32772,
    CmdViewPlan = 32773,
    CmdStereoStation = 32774,
    CmdMeasuringObject = 32775,
    CmdLoadPhotos = 32776,
    CmdDimensions = 32777,
    CmdFitActiveView = 32778,
    CmdFileSave = 32779,
    CmdNotes = 32782,
    CmdProperties = 32786,
    CmdExportDxf = 32788,
    CmdAbout = 32789,
    CmdExportPixelCoords = 32790,
    CmdExport3dCoords = 32791,
    CmdCreateFragment = 32794,
    CmdFragment = 32796,
    CmdLine = 32797,
    CmdSpline = 32798,
    CmdText = 32799,
    CmdPlanDimensionXY = 32800,
    CmdCraterButton = 32801,
    CmdViewAll = 32803,
    CmdPlanStitching = 32806,
    CmdParametricCar = 32808,
    CmdAngleDimension = 32809,
    CmdSplineLength = 32810,
    CmdDeleteObject = 32812,
    CmdMoveObject = 32813,
    CmdChangeParams = 32814,
    CmdMatchingPoints = 32815,
    CmdMonoStation = 32816,
    CmdFileSaveAs = 32817,
    CmdDeleteMultiObjects = 32818,
    CmdAddMeasuringObject = 32819,
    CmdVideoLessons = 32820,
    CmdCrater = 32823,
    CmdFileNew = 57600,
    CmdFileOpen = 57601,
    CmdPrint = 57607,
    CmdRecentFirst = 57616,
    CmdRecentLast = 57635,
    CmdHelp = 57664,
    CmdExit = 57665,
    CmdNextPane = 57680,
    CmdPrevPane = 57681,
    CmdToolbar = 59392,
};

struct CommandText {
    int id;
    std::string_view text;  // empty: the command has no menu entry
};

// Every command of the frame with its menu text; "\t" comes before the accelerator text.
const std::vector<CommandText>& CommandTexts();

// One menu of the menu bar: its title and its items in order; 0 is a separator.
struct MenuLayout {
    std::string_view title;
    std::vector<int> items;
};
const std::vector<MenuLayout>& MenuBarLayout();

struct Accelerator {
    int id;
    std::string_view keys;  // QKeySequence portable text
};
const std::vector<Accelerator>& Accelerators();

// The commands that carry a check mark.
const std::vector<int>& CheckableCommands();

// The toolbar's buttons in order; 0 is a separator.
const std::vector<int>& ToolbarButtons();

// Number of recent-file entries that the "Файл" menu lists.
constexpr int kRecentFileCount = 4;
