/*
 * Forwards the model's recompute requests to one process-wide controller pointer, which must be
 * replaced or set to null before the controller dies.
 */
#include "model/frame/OrientRecompute.h"

namespace {
OrientRecompute* g_controller = nullptr;
}

void RecomputeOrientation(bool refit) {
    if (g_controller) g_controller->Recompute(refit);
}

void RecomputeStereoNode(MapNode& node, const ShapeList* owner) {
    if (g_controller) g_controller->RecomputeStereoNode(node, owner);
}

bool RecomputeMonoNode(MapNodeMono& node, const ShapeList* owner) {
    // True without a controller, since false is kept for a mark whose ray meets no ground.
    return !g_controller || g_controller->RecomputeMonoNode(node, owner);
}

void SetOrientRecompute(OrientRecompute* controller) { g_controller = controller; }
