/*
 * Keeps one process-wide frame pointer, null until SetMainToolFrame stores one.
 */
#include "model/frame/ToolFrame.h"

namespace {
ToolFrame* g_toolFrame = nullptr;
}

ToolFrame* MainToolFrame() { return g_toolFrame; }

void SetMainToolFrame(ToolFrame* frame) { g_toolFrame = frame; }
