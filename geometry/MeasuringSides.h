// MeasuringSides: the three side lengths AB, BC, CA of the measuring triangle in metres.
// Plain value held by the photo set (entered and fitted sides) and read by the plans.
#pragma once

#include <cmath>

struct MeasuringSides {
    double AB = 1.7;
    double BC = 1.7;
    double CA = 1.7;
    bool operator==(const MeasuringSides&) const = default;
};

// The three lengths are finite, above 0 and each shorter than the sum of the other two:
// a triangle can be laid with them.
inline bool MakesTriangle(const MeasuringSides& s) {
    const bool finite = std::isfinite(s.AB) && std::isfinite(s.BC) && std::isfinite(s.CA);
    return finite && s.AB > 0.0 && s.BC > 0.0 && s.CA > 0.0 && s.AB < s.BC + s.CA && s.BC < s.CA + s.AB &&
           s.CA < s.AB + s.BC;
}

// No measuring object is longer than this (metres): a longer side is a slip of the
// keyboard, and would put every fitted point beyond any scene.
inline constexpr double kLongestSide = 1000.0;

// MakesTriangle with no side longer than kLongestSide: sides a measuring object can have.
inline bool MeasurableSides(const MeasuringSides& s) {
    return MakesTriangle(s) && s.AB <= kLongestSide && s.BC <= kLongestSide && s.CA <= kLongestSide;
}
