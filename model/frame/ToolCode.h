// ToolCode: the frame's numbering of its tool modes, the type of FrameState::ToolMode.
// A scoped type, so a mode is never set or compared as a bare number; the names are
// brought into the enclosing scope so that code reads `ToolLine`, not `ToolCode::ToolLine`.
#pragma once

enum class ToolCode : int {
    ToolNone = 0,
    ToolLine = 1,
    ToolStereoNode = 3,
    ToolMonoNode = 4,
    ToolOrientir = 6,
    ToolCalibration = 7,
    ToolPictureFile = 8,
    ToolPictureStream = 9,
    ToolFragment = 10,
    ToolRect = 11,
    ToolDimLine = 12,
    ToolDimPlan = 13,
    ToolDimAngle = 14,
    ToolMove = 15,
    ToolDelete = 16,
    ToolText = 17,
    ToolStation = 18,
    ToolCrater = 19,
    ToolPickCrater = 20,
    ToolProperties = 21,
    ToolParallel = 22,
    ToolPerpendicular = 23,
    ToolStretch = 24,
    ToolFillet = 25,
    ToolChangeParam = 26,
    ToolCurve = 27,
    ToolCurveDim = 28,
    ToolVehicle = 29,
    ToolStitchLine = 30,
    ToolViewLine = 31,
    ToolHiddenLine = 32,
    // Placing a plan on the general plan: the pick of the plan's point, then two clicks
    // that fix the pivot and the direction of the newest copy, or of a selected one.
    ToolPlacePlan = 34,
    ToolPlacePivot = 35,
    ToolPlaceTurn = 36,
    ToolPlaceSelectedPivot = 37,
    ToolPlaceSelectedTurn = 38,
};
using enum ToolCode;

// The number of a code, as the shape-kind table keeps it.
constexpr int ToolNumber(ToolCode code) { return static_cast<int>(code); }
