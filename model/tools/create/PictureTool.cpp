/*
 * Places a picture with one click, on an axis that runs upward from the cursor. Preview and click
 * derive the axis from the same point, and one tool class serves pictures from a file and from a
 * stream.
 */
#include "model/tools/create/PictureTool.h"

#include "model/picture/BmpRectFile.h"
#include "model/picture/BmpRectStream.h"
#include "model/shape/ConstructionStep.h"
#include "model/shape/ViewPort.h"
#include "model/tools/create/ConstructionToolTable.h"

namespace {

const ConstructionToolRegistration kPictureFileTool{ShapeKinds::BmpRectFile,
                                                    ConstructionToolOf<PictureTool, BmpRectFile>()};
const ConstructionToolRegistration kPictureStreamTool{ShapeKinds::BmpRectStream,
                                                      ConstructionToolOf<PictureTool, BmpRectStream>()};

// The picture stands upright on the point: its axis runs 100 units up from it.
PointD AxisEnd(PointD p) { return PointD(p.x, p.y + 100.0); }

}  // namespace

void PictureTool::DrawPreview(Graphics* g, ViewPort* vp) {
    if (!picture_.IsLoaded()) return;
    const PointD p = vp->mouseWorld;
    // With the cursor at (5, 20) the axis ends at (5, 120); OnClick uses the same pair.
    picture_.DrawBitmapOn(g, vp, picture_.CornersByTwoPoints(p, AxisEnd(p)));
}

void PictureTool::OnClick(ViewPort* vp) {
    const PointD p = vp->mouseWorld;
    picture_.PlaceByTwoPoints(p, AxisEnd(p));
    // The flag is set along with the step, as one click supplies both points.
    picture_.complete = true;
    SetStep(picture_, Step::Done);
}
