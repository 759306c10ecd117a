// PointMulti2: the one-click point picked on a plan of a measuring object as the point by
// which its copy is placed on the general plan. Owned by the plan's drawing while made.
#pragma once

#include "geometry/PointD.h"
#include "model/shape/DimPoint.h"
#include "model/shape/Shape.h"

class PointMulti2 : public Shape {
public:
    PointMulti2() = default;
    // The shape copier's copy: the point and its node reference.
    PointMulti2(const PointMulti2& other);

    ShapeKind Kind() const override { return ShapeKind::PointMulti2; }
    // Its own clone slot yields nothing: a plan copy does not keep the picked point.
    Shape* Clone() const override { return nullptr; }
    // Snapping is shown to nodes, else line ends, else dimension ends.
    void DrawCreating(Graphics* g, ViewPort* vp) override;
    // The node, line end or dimension end the click would take.
    void RefreshCreatePreview(ViewPort* vp) override;
    // Takes the snapped point (with the node's reference) or the cursor point; complete.
    void OnCreateClick(ViewPort* vp) override;
    // Draws nothing and stores nothing once made.
    void Draw(Graphics*, ViewPort*) override {}
    XmlDoc::Position WriteXml(XmlDoc&) override { return XmlDoc::Position(); }

    PointD point{0.0, 0.0};
    int nodeNumber = kNotSet;
    int page1 = kNotSet;
    int page2 = kNotSet;
    int page3 = kNotSet;
};
