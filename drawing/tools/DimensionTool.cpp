/*
 * Answers whether dimensions are shown and draws the snap marks a dimension has kept.
 */
#include "drawing/tools/DimensionTool.h"

#include "model/frame/FrameState.h"
#include "model/shape/Shape.h"
#include "model/shape/SnapMark.h"

bool DimensionsShown() { return Frame().Data().bShowDimLine; }

void DrawDimensionSnap(Graphics* g, ViewPort* vp, const Shape& dimension) {
    DrawSnapMarks(g, vp, dimension.previewMarks);
}
