/*
 * Passes recompute requests to the controller installed last, or drops them without one.
 */
#include "model/OrientRecompute.h"

namespace {
OrientRecompute* g_controller = nullptr;
}

void RecomputeOrientation(bool refit) {
    if (g_controller) g_controller->Recompute(refit);
}

void SetOrientRecompute(OrientRecompute* controller) { g_controller = controller; }
