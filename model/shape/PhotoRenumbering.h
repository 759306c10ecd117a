// PhotoRenumbering: what a new numbering of the photographs (a re-sort, a photograph added
// or removed, a merge) does to the photograph numbers that stored points keep. Made per
// plan from the numbers its photographs had and have now; a plain value.
#pragma once

#include <map>

#include "model/shape/DimPoint.h"

// A point on a camera station: the station's number is its photograph's, with neither a
// photograph pair nor a mono photograph (both pages -1).
bool IsStationPoint(const DimPoint& p);

class PhotoRenumbering {
public:
    // Photograph `before` is numbered `after` now.
    void Add(int before, int after) { numbers_[before] = after; }
    // True when no number changes.
    bool Identity() const;

    // The point's photograph numbers (a stereo pair smaller first, a mono photograph, the
    // number of a station) as the photographs are numbered now; numbers of photographs not
    // named stay.
    void Apply(DimPoint& p) const;
    int NewNumber(int before) const;

private:
    std::map<int, int> numbers_;
};
