// StationNotice: which photographs are told that their camera station may be the wrong
// one. The fit lists the admissible placings it did not take; where the photograph shares
// stereo nodes with another fitted photograph, a placing whose every combination with the
// other's placings makes those nodes' rays meet clearly worse than the chosen one does is
// excluded. A photograph is told while any of its other placings remains.
#pragma once

#include <map>
#include <vector>

#include "geometry/OrientSolution.h"

class Manag;
class ManagList;

// The placings each photograph's fit found and did not take (none: not listed).
using OtherPlacings = std::map<const Manag*, std::vector<OrientSolution>>;

// The photographs of `others` with a placing no stereo node excludes, in the set's order.
std::vector<const Manag*> PhotosToTell(const ManagList& set, const OtherPlacings& others);

// The signed ray gaps of the stereo nodes m shares with o (m's list order) when m is
// placed by solM and o by solO; none when they share no node.
std::vector<double> SharedNodeGaps(const Manag& m, const OrientSolution& solM, const Manag& o,
                                   const OrientSolution& solO);
