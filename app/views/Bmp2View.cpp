/*
 * Ties the photograph view to the right side: the right preview text becomes the live text, and an
 * open node dialog hears of each placed node.
 */
#include "app/views/Bmp2View.h"

#include "photogrammetry/NodeMarking.h"
#include "photogrammetry/ui/MapNodeDlg.h"

Bmp2View::Bmp2View(QWidget* parent) : PhotoView(ViewKind::Bmp2View, parent) {}

void Bmp2View::PreviewStereo(int otherNodeNumber, PointD world) {
    if (auto text = PreviewStereoPointRight(otherNodeNumber, world.x, world.y)) SetLiveText(*text);
}

void Bmp2View::NodePlaced() {
    if (MapNodeDlg* dialog = TheMapNodeDlg()) dialog->OnRightNodePlaced();
}
