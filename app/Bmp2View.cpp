/*
 * Adds the right-hand stereo preview to PhotoView; without the node marking header the preview
 * compiles to nothing, and a preview without a value leaves the live text alone.
 */
#include "app/Bmp2View.h"

#if __has_include("photogrammetry/NodeMarking.h")
#include "photogrammetry/NodeMarking.h"
#define ZKV_HAVE_NODE_MARKING 1
#endif

Bmp2View::Bmp2View(QWidget* parent) : PhotoView(ViewKind::Bmp2View, parent) {}

void Bmp2View::PreviewStereo(int otherNodeNumber, PointD world) {
#ifdef ZKV_HAVE_NODE_MARKING
    if (auto text = PreviewStereoPointRight(otherNodeNumber, world.x, world.y)) SetLiveText(*text);
#else
    (void)otherNodeNumber;
    (void)world;
#endif
}

void Bmp2View::NodePlaced() {}
