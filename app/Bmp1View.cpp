/*
 * Adds the left-hand stereo preview to PhotoView, when the node marking header is there to compile
 * against, and lets the D key refit the orientation.
 */
#include "app/Bmp1View.h"

#include <QKeyEvent>

#include "app/FrameKeys.h"
#include "model/OrientRecompute.h"

#if __has_include("photogrammetry/NodeMarking.h")
#include "photogrammetry/NodeMarking.h"
#define ZKV_HAVE_NODE_MARKING 1
#endif

Bmp1View::Bmp1View(QWidget* parent) : PhotoView(ViewKind::Bmp1View, parent) {}

void Bmp1View::PreviewStereo(int otherNodeNumber, PointD world) {
#ifdef ZKV_HAVE_NODE_MARKING
    if (auto text = PreviewStereoPointLeft(otherNodeNumber, world.x, world.y)) SetLiveText(*text);
#else
    (void)otherNodeNumber;
    (void)world;
#endif
}

void Bmp1View::NodePlaced() {}

void Bmp1View::keyPressEvent(QKeyEvent* event) {
    // The physical D key, whatever the keyboard layout.
    if (ClassifyKey(*event) == FrameKey::D) RecomputeOrientation(true);
    // The key goes on to PhotoView even after D was handled.
    PhotoView::keyPressEvent(event);
}
