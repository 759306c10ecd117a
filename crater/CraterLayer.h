// CraterLayer: one soil layer of a crater as the wizard enters it and the crater keeps it.
// A plain value owned by the crater (or the wizard page that edits it).
#pragma once

struct CraterLayer {
    int soil = 0;         // row of the soil table, 0..16
    double height = 0.0;  // layer height as typed, m
    double q = 0.0;       // specific charge as typed, kg/m^3, without the frozen factor
    bool frozen = false;  // frozen ground: the calculation takes 1.5 q

    bool operator==(const CraterLayer&) const = default;
};
