// TsNode: the camera station of one photograph on a plan; knows the photograph's list 1.
// Owned by the plan's point list.
#pragma once

#include "photogrammetry/MapNode.h"

class TsNode : public MapNode {
public:
    TsNode() = default;
    TsNode(const TsNode& other) = default;
    ShapeKind Kind() const override { return ShapeKind::TsNode; }
    Shape* Clone() const override { return new TsNode(*this); }

    int shownNumber = 0;
    ShapeList* stationList = nullptr;
};
