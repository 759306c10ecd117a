// Reading a stored rectangle ("RectShape" on a plan) back. The caller owns and keeps it.
#pragma once

#include <memory>

#include "model/xml/XmlDoc.h"

class ManagList;
class ManagPlan;
class RectShape;

// A rectangle of `plan`, always made. A corner naming a node of the plan (number above 0)
// takes that node's position; when the first side moved so, the far side is laid again at
// the stored width, so the shape stays a rectangle. Missing corners are (0, 0), a missing
// colour keeps the settings' rectangle colour.
std::unique_ptr<RectShape> ReadRectShape(const XmlDoc& doc, const XmlDoc::LineRange& element, const ManagPlan& plan,
                                         const ManagList* photos);
