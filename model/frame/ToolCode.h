// ToolCode: the frame's numbering of its tool modes, the type of FrameState::ToolMode.
// A scoped type, so a mode is never set or compared as a bare number. The frame's own
// modes, which make no shape, are the enumerators, brought into the enclosing scope so that
// code reads `ToolMove`, not `ToolCode::ToolMove`; every other number is free for a shape
// kind to claim in its registration (ShapeKindEntry::codes), which makes the number the
// code of that kind's construction tool.
#pragma once

enum class ToolCode : int {
    ToolNone = 0,
    ToolCalibration = 7,
    ToolMove = 15,
    ToolDelete = 16,
    ToolPickCrater = 20,
    ToolProperties = 21,
    ToolVehicle = 29,
    // Placing a plan on the general plan: after the pick of the plan's point (ToolPlacePlan),
    // two clicks that fix the pivot and the direction of the newest copy, or of a selected one.
    ToolPlacePivot = 35,
    ToolPlaceTurn = 36,
    ToolPlaceSelectedPivot = 37,
    ToolPlaceSelectedTurn = 38,
};
using enum ToolCode;

// True for the frame's own modes, which no shape kind may claim.
constexpr bool IsFrameMode(ToolCode code) {
    switch (code) {
        case ToolNone:
        case ToolCalibration:
        case ToolMove:
        case ToolDelete:
        case ToolPickCrater:
        case ToolProperties:
        case ToolVehicle:
        case ToolPlacePivot:
        case ToolPlaceTurn:
        case ToolPlaceSelectedPivot:
        case ToolPlaceSelectedTurn: return true;
    }
    return false;
}

// The codes of the construction tools that code outside their kind's folder starts by name:
// each is the number its kind's registration claims. A new kind named only in its own
// folder names its code there.
inline constexpr ToolCode ToolLine{1};
inline constexpr ToolCode ToolStereoNode{3};
inline constexpr ToolCode ToolMonoNode{4};
inline constexpr ToolCode ToolOrientir{6};
inline constexpr ToolCode ToolPictureFile{8};
inline constexpr ToolCode ToolPictureStream{9};
inline constexpr ToolCode ToolFragment{10};
inline constexpr ToolCode ToolRect{11};
inline constexpr ToolCode ToolDimLine{12};
inline constexpr ToolCode ToolDimPlan{13};
inline constexpr ToolCode ToolDimAngle{14};
inline constexpr ToolCode ToolText{17};
inline constexpr ToolCode ToolStation{18};
inline constexpr ToolCode ToolCrater{19};
inline constexpr ToolCode ToolParallel{22};
inline constexpr ToolCode ToolPerpendicular{23};
inline constexpr ToolCode ToolStretch{24};
inline constexpr ToolCode ToolFillet{25};
inline constexpr ToolCode ToolChangeParam{26};
inline constexpr ToolCode ToolCurve{27};
inline constexpr ToolCode ToolCurveDim{28};
inline constexpr ToolCode ToolStitchLine{30};
inline constexpr ToolCode ToolViewLine{31};
inline constexpr ToolCode ToolHiddenLine{32};
inline constexpr ToolCode ToolPlacePlan{34};

// The number of a code, as the shape-kind table keeps it.
constexpr int ToolNumber(ToolCode code) { return static_cast<int>(code); }
