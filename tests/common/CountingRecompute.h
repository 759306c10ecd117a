// CountingRecompute: while it lives, the orientation recompute hook only counts its calls,
// and among them those that ask for a refit.
#pragma once

#include "model/frame/OrientRecompute.h"

class CountingRecompute : public OrientRecompute {
public:
    CountingRecompute() { SetOrientRecompute(this); }
    ~CountingRecompute() override { SetOrientRecompute(nullptr); }
    CountingRecompute(const CountingRecompute&) = delete;
    CountingRecompute& operator=(const CountingRecompute&) = delete;
    void Recompute(bool refit) override {
        ++calls;
        if (refit) ++refits;
    }
    int calls = 0;
    int refits = 0;
};
