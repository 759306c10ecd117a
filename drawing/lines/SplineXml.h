// Reading a stored curve ("Spline" on a plan) back. The caller owns and keeps it.
#pragma once

#include <memory>

#include "model/xml/XmlDoc.h"

class Spline;

// A curve, or null when "vecSize" is missing or below 1. The points are read from the
// children named exactly "Points" + index for the indices below vecSize (a missing or
// non-finite one is skipped); missing values keep the settings of a new curve, and the
// colour is taken only when all three parts are present.
std::unique_ptr<Spline> ReadSpline(const XmlDoc& doc, const XmlDoc::LineRange& element);
