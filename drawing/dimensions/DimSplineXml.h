// Reading a stored curve length dimension ("DimSpline" on a plan) back.
#pragma once

#include <memory>

#include "model/xml/XmlDoc.h"

class DimSpline;

// The dimension, or null without "vecBeg" or "vecEnd" or with an end that is not a finite
// point. A stored length shows with two decimals and "м"; without one the label is empty.
std::unique_ptr<DimSpline> ReadDimSpline(const XmlDoc& doc, const XmlDoc::LineRange& element);
