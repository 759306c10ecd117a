// Helpers of the plan shapes' readers: numbers of an element, the plan a stored object
// belongs to, and the node a stored point names in the plan being read (not the plan on
// show). Free functions; they own nothing they return.
#pragma once

#include <optional>
#include <string>

#include "model/shape/DimPoint.h"
#include "model/xml/XmlDoc.h"

class ManagList;
class ManagPlan;
class Shape;

// The node of `plan` that `p` names: a vertex of the plan's measuring object (-1..-3), a
// camera station (by its photograph's number), a mono node (by number and photograph) or
// a stereo node (by number and photograph pair).
// Stored photograph numbers go through `photos`' translation of the last sort when given.
// Null for an unbound point and a node the plan does not hold.
Shape* FindPlanNodeOfPoint(const ManagPlan& plan, const DimPoint& p, const ManagList* photos);

// A stored point as the photographs are numbered now, with the node it names (null when
// the plan holds none): a point on a node takes the node's own ids and keeps its stored
// place; a point whose node is not there keeps its number with its photograph numbers
// translated through `photos`; an untied point stays as stored.
DimPoint StoredPointNumberedNow(const ManagPlan& plan, const DimPoint& stored, const ManagList* photos,
                                Shape** node = nullptr);

// Whether the object being read needs a value its writer always stores: missing, it is
// named (XmlDoc::FindNeededNumber).
enum class StoredValue { Optional, Needed };
// A finite number of the child value `key`; none when it is missing or not finite.
std::optional<double> FiniteNumberOf(const XmlDoc& doc, const XmlDoc::LineRange& e, const std::string& key,
                                     StoredValue value = StoredValue::Optional);
// The same truncated toward zero (saturating at the int range).
std::optional<int> IntNumberOf(const XmlDoc& doc, const XmlDoc::LineRange& e, const std::string& key,
                               StoredValue value = StoredValue::Optional);

// The plan a stored object belongs to by its "orientNumber": 0 the general plan's own
// drawing, 1..6; 1 without the element; -1 (no plan) out of that range.
int StoredPlanNumber(const XmlDoc& doc, const XmlDoc::LineRange& object);
