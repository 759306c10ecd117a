// VerticalCase: the vertical-case search over the solution pairs of two photographs, the
// applying of a tried pair and the texts of the vertical-case page. Plain functions over
// the project settings and the orientation controller.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "model/settings/VerticalSolutionRecord.h"

class CommonData;
class Manag;
class OrientSolver;

inline constexpr const char* kVerticalNeedsNode =
    "Для расчета вертикального случая установите на снимках не менее 1 узловой точки.";

// x rounded to 4 decimals as printing rounds it.
double Round4(double x);

// Ascending gap sums, equal sums in their old order, undefined sums last.
void SortVerticalRecords(std::vector<VerticalSolutionRecord>& records);

// True when either shown photograph holds a node paired with the other.
bool ShownPhotosShareNode();

// Sets every pair (i, j) of the shown photographs' solutions as their chosen indices, refits
// and records the sum of the absolute ray gaps; the counts are taken before the first refit
// and the two photographs are held for the whole search. The records, sorted by ascending
// sum (stable; undefined sums last), replace data.verticalPairs; the frame's redraw flag
// is clear while the pairs are tried; then the first is applied with it set, so that every
// view shows it, and data.ivtoch becomes 0. Without any solution
// the records stay empty and the indices as they are. False, with nothing changed, when a
// shown photograph has no measuring object.
bool FindBestVerticalPair(CommonData& data, OrientSolver& solver);

// Applies record k to the photographs it was tried on, refits and makes k the applied
// record. False, with nothing changed, when there is no record k or one of its
// photographs left the set or has no measuring object.
bool ApplyVerticalRecord(CommonData& data, OrientSolver& solver, std::size_t k);

// Texts of the page: a row's gap in metres (3 decimals), an item of the list of sums, and
// the summary "Сумм.погрешность " with the rounded sum (3 decimals).
std::string VerticalGapText(double gap);
std::string VerticalRecordText(const VerticalSolutionRecord& record);
std::string VerticalSummary(const std::vector<double>& gaps);
