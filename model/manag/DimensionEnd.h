// DimensionEnd: where an end of a dimension or a tied line stands now, found in one place
// for every kind that measures or exports its ends: its 3-D point and the point it is
// drawn at. Free functions over the shapes; nothing is owned.
#pragma once

#include <cstddef>
#include <optional>

#include "geometry/Point3.h"
#include "geometry/PointD.h"

class Shape;
struct DimPoint;

struct EndPlace {
    PointD drawn;                // the plan point (a photograph's image point off a plan)
    std::optional<Point3> point; // the 3-D point; none for a photograph mark without a plan node
};

// The end on `node` of the plan or photograph shape `dim`. On a plan every end stands where
// its node stands now: a stereo or mono node, a vertex of whichever measuring object holds
// it (turned as that object is), a camera station. On a photograph the end is drawn at the
// mark and takes the 3-D point of the mark's node on the plan of the photograph's own
// measuring object. None without a node.
std::optional<EndPlace> NodeEnd(const Shape& dim, const Shape* node);
// The same for an end known to lie on a plan (what the plan's exports write).
std::optional<EndPlace> PlanEnd(const Shape* node);
// An end untied in place: drawn at its stored plan point, with that point and its stored
// height as its 3-D point.
EndPlace UntiedEnd(const DimPoint& stored);
// End k (0 or 1) of `dim`: on its bound node (as on a plan when `onPlan`, else as NodeEnd
// finds it), else, when `untied`, at its stored point.
std::optional<EndPlace> DimensionEnd(const Shape& dim, std::size_t k, bool untied, bool onPlan);

// The values the dimension kinds show from their ends: the 3-D distance (none unless both
// ends have a 3-D point) and the plan distance of two drawn points divided by the plan scale.
std::optional<double> SpaceDistance(const EndPlace& a, const EndPlace& b);
double PlanDistance(PointD a, PointD b);
