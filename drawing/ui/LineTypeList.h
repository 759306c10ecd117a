// LineTypeList: what the line and curve windows share of their line settings: the line-type
// list ("сплошная", "осевая", "прерывистая", the dash types 0, 3 and 1) and the arrow step of
// the pen width. Free functions; the windows own their controls.
#pragma once

class QComboBox;

// The smallest pen width the arrows leave, and their step (plan metres).
inline constexpr double kMinPenWidth = 0.01;
inline constexpr double kPenWidthStep = 0.01;

// Fills `list` with the three line types.
void FillLineTypeList(QComboBox& list);
// The entry that shows a dash type, -1 for none; and back (-1 for other entries).
int LineTypeEntryOfDash(int dash);
int DashOfLineTypeEntry(int entry);

// One arrow step of a pen width: a negative delta is the up arrow (+0.01), a positive one
// the down arrow (-0.01 while the width, to two decimals, is above 0.01). Two decimals kept.
double StepPenWidth(double width, int delta);
