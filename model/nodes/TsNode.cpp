/*
 * Colours, labels and draws a camera station, building on MapNode. The constructor sets the orange
 * scheme, and SetMarkerSize and SetPrintColors(false) set it again after their base calls. Draw
 * chooses the label's size and brush by shownNumber. While bShowTsNode is off, nothing is drawn
 * and GetPoints returns an empty list.
 */
#include "model/nodes/TsNode.h"

#include <QPointF>

#include "model/frame/FrameState.h"
#include "model/shape/ViewPort.h"
#include "model/xml/XmlValue.h"
#include "platform/graphics/Graphics.h"

TsNode::TsNode() { SetColorName("Orange"); }

void TsNode::SetMarkerSize(double size) {
    MapNode::SetMarkerSize(size);
    SetColorName("Orange");
}

void TsNode::SetColorName(const std::string& name) {
    if (name != "Orange") return;
    pen.SetColor(QColor::fromRgba(kNodeOrange));
    labelBrush = Brush(QColor::fromRgba(kNodeOrange));
    labelBrushAlt = Brush(QColor::fromRgba(kNodeRed));
}

void TsNode::SetPrintColors(bool mono) {
    if (mono) {
        pen.SetColor(QColor::fromRgba(kNodeBlack));
        labelBrush = Brush(QColor::fromRgba(kNodeBlack));
        // The bold label of a station whose photograph is on show prints black too.
        labelBrushAlt = Brush(QColor::fromRgba(kNodeBlack));
        return;
    }
    // The base call comes first and orange last, so the station's own colours win over those
    // MapNode sets.
    MapNode::SetPrintColors(false);
    SetColorName("Orange");
}

void TsNode::ShowCoordinates(int mode) {
    const int decimals = Frame().Data().iZnak;
    if (mode != 0)
        label = std::to_string(number) + "(" + FormatDouble(point3d.x, decimals) + ", " +
                FormatDouble(point3d.y, decimals) + ", " + FormatDouble(point3d.z, decimals) + ")";
    else
        label = std::to_string(number);
}

std::vector<PointD> TsNode::GetPoints() const {
    if (!Frame().Data().bShowTsNode) return {};
    return PointAndLabelBox();
}

void TsNode::Draw(Graphics* g, ViewPort* vp) {
    if (!g || !vp || !Frame().Data().bShowTsNode) return;
    const QPointF p = BeginDraw(*g, *vp);
    DrawMarker(*g, p, pen, true);
    const bool shown = shownNumber != 0;
    // With markerSize 0.5 the label size is 10 for a station on show and 8 otherwise.
    DrawLabel(*g, p, (shown ? 20.0 : 16.0) * markerSize, shown, shown ? labelBrushAlt : labelBrush);
}
