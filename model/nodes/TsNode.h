// TsNode: the camera station of one photograph on a plan; knows the photograph's list 1
// and whether its photograph is on show. Owned by the plan's point list.
#pragma once

#include "model/nodes/MapNode.h"

class TsNode : public MapNode {
public:
    TsNode();
    // The shape copier's copy: the node's values plus the two station fields.
    TsNode(const TsNode& other) = default;
    ShapeKind Kind() const override { return ShapeKinds::TsNode; }
    // The clone slot of a station yields a plain node.
    Shape* Clone() const override { return new MapNode(*this); }
    void Draw(Graphics* g, ViewPort* vp) override;
    // A station does not move by mouse.
    void OnEditClick(ViewPort*) override {}
    std::vector<PointD> GetPoints() const override;
    void SetPrintColors(bool mono) override;
    void ShowCoordinates(int mode) override;
    void ShowDelta(bool on) override { bShowDelta = on; }
    void SetMarkerSize(double size) override;

    // "Orange": orange pen and label, red alternative label; other names change nothing.
    void SetColorName(const std::string& name);

    int shownNumber = 0;
    ShapeList* stationList = nullptr;
};
