#include "model/frame/ToolFrame.h"

#include "model/shape/Shape.h"

namespace {
ToolFrame* g_toolFrame = nullptr;
}

ToolFrame* MainToolFrame() { return g_toolFrame; }

void SetMainToolFrame(ToolFrame* frame) { g_toolFrame = frame; }

// A frame without a plan drops the shape.
void ToolFrame::FocusForFragment(std::unique_ptr<Shape>) {}
