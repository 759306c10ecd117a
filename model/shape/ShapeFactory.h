// CreateShape and CloneShape: the shape factory by tool-mode code and the copier through
// the copy constructor of a shape's class, over the classes of the shape-kind table. Both
// hand the new shape to the caller.
#pragma once

#include <memory>
#include <optional>

#include "model/shape/ShapeKind.h"

class Shape;

// Tool-mode codes, the frame's numbering of its tool modes (ToolMode uses the same
// numbers); the shape classes take theirs in their kind-table entries.
enum ToolCode : int {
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
    ToolPlacePlan = 34,
};

// The class a code names in the frame's numbering, or nothing for the codes without a
// shape; the class may not be in this build.
std::optional<ShapeKind> ShapeKindOfCode(int code);

// A new shape of the class whose kind-table entry holds the code; null for the codes
// without a shape and for classes this build does not hold yet.
std::unique_ptr<Shape> CreateShape(int code);

// The class whose copy constructor CloneShape uses for s: the first of its fixed order that
// s is; nothing for the classes that are not copied (plain pictures, hidden, stitching and
// guide lines, the line construction tools).
std::optional<ShapeKind> CloneKindOf(const Shape& s);

// A copy through the kind-table entry of CloneKindOf(s); null when there is none.
std::unique_ptr<Shape> CloneShape(const Shape* s);
