/*
 * Reads the number as a double, so non-finite values are filtered before narrowing to int.
 */
#include "drawing/StoredPlan.h"

#include <cmath>

#include "platform/text/Numbers.h"

int StoredOrientNumber(const XmlDoc& doc, const XmlDoc::LineRange& object) {
    double v = 0.0;
    if (!doc.GetNumber(object, "orientNumber", v) || !std::isfinite(v)) return 1;
    return ClampToInt(v);
}
