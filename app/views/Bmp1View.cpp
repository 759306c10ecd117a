/*
 * Adds to the photograph view what belongs to the left side: the left preview text, the notice to
 * the node dialog and the D key.
 */
#include "app/views/Bmp1View.h"

#include <QKeyEvent>

#include "model/frame/OrientRecompute.h"
#include "platform/ui/FrameKeys.h"

#include "photogrammetry/NodeMarking.h"
#include "photogrammetry/ui/MapNodeDlg.h"

Bmp1View::Bmp1View(QWidget* parent) : PhotoView(ViewKind::Bmp1View, parent) {}

void Bmp1View::PreviewStereo(int otherNodeNumber, PointD world) {
    // When no preview can be computed the earlier live text stays.
    if (auto text = PreviewStereoPointLeft(otherNodeNumber, world.x, world.y)) SetLiveText(*text);
}

void Bmp1View::keyPressEvent(QKeyEvent* event) {
    // The physical D key, whatever the keyboard layout.
    if (ClassifyKey(*event) == FrameKey::D) RecomputeOrientation(true);
    // The key is passed on after D as well, so the base class sees every key press.
    PhotoView::keyPressEvent(event);
}

void Bmp1View::NodePlaced() {
    if (MapNodeDlg* dialog = TheMapNodeDlg()) dialog->OnLeftNodePlaced();
}
