// MeasuringSides: the three side lengths AB, BC, CA of the measuring triangle in metres.
// Plain value held by the photo set (entered and fitted sides) and read by the plans.
#pragma once

struct MeasuringSides {
    double AB = 1.7;
    double BC = 1.7;
    double CA = 1.7;
    bool operator==(const MeasuringSides&) const = default;
};
