// Reading a DimPlan "Object" element back into the plan that reads it: its ends bind to
// the nodes they name in that plan. The caller owns the dimension and appends it.
#pragma once

#include <memory>

#include "model/xml/XmlDoc.h"

class DimPlan;
class ManagList;
class ManagPlan;

// The dimension of the element, or null when vecBeg or vecEnd is missing, when neither a
// label point ("real") nor the older pair legDist, legZn is there, or when a coordinate is
// not a finite number. An end whose node `plan` does not hold stays a free point. Stored
// photograph numbers go through `photos`' translation of the last sort when it is given.
std::unique_ptr<DimPlan> ReadDimPlanXml(const XmlDoc& doc, const XmlDoc::LineRange& object, const ManagPlan& plan,
                                        const ManagList* photos = nullptr);
