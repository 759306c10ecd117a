/*
 * Translates between list entries and dash types through one table, and steps a pen width within
 * its lower bound.
 */
#include "drawing/ui/LineTypeList.h"

#include <QComboBox>
#include <algorithm>

#include "geometry/Geometry.h"
#include "platform/text/Numbers.h"

namespace {
// Indexed by list entry, so its order must match the strings in FillLineTypeList.
constexpr int kDashOfEntry[] = {0, 3, 1};
}  // namespace

void FillLineTypeList(QComboBox& list) {
    list.addItems({QStringLiteral("сплошная"), QStringLiteral("осевая"), QStringLiteral("прерывистая")});
}

int LineTypeEntryOfDash(int dash) {
    for (int entry = 0; entry < 3; ++entry)
        if (kDashOfEntry[entry] == dash) return entry;
    return -1;
}

int DashOfLineTypeEntry(int entry) { return entry >= 0 && entry < 3 ? kDashOfEntry[entry] : -1; }

double StepPenWidth(double width, int delta) {
    if (delta < 0) return RoundDecimals(width + kPenWidthStep, 2);
    // A width of 0.014 rounds to 0.01, so the down arrow leaves it at 0.014.
    if (delta > 0 && Round2(width) > kMinPenWidth) return std::max(RoundDecimals(width - kPenWidthStep, 2), kMinPenWidth);
    return width;
}
