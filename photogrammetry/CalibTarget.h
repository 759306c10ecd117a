// CalibTarget: the 60-node calibration target: the 95 node pairs its dimension lines join
// and the placing of those lines on the left photograph. Plain functions; no state.
#pragma once

#include <utility>
#include <vector>

class Manag;

inline constexpr int kCalibTargetNodes = 60;
inline constexpr int kCalibTargetLines = 95;
// More dimension lines than this on the photograph mean the target is already placed.
inline constexpr int kCalibTargetPlacedAbove = 90;

inline constexpr const char* kCalibAlreadyPlaced = "Размеры уже проставлены.";
inline constexpr const char* kCalibNeeds60Nodes = "Количество узлов должно быть равно 60.";

// The node numbers (first end, second end) of the target's lines, in the order they are made.
const std::vector<std::pair<int, int>>& CalibrationTargetPairs();

enum class CalibTargetResult { Placed, AlreadyPlaced, WrongNodes };

// Places the target's dimension lines on `left`, bound to its nodes paired with `right`,
// then recomputes without refitting so that every line gets its 3-D length. Refuses when
// more than 90 lines are there already, or unless exactly 60 nodes are paired with `right`
// and they carry the numbers 1..60. Shows no message itself.
CalibTargetResult PlaceCalibrationTarget(Manag& left, const Manag& right);
// The message of a refusal; empty for Placed.
const char* CalibTargetMessage(CalibTargetResult result);
