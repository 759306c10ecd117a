// PointMulti2: the point picked on a plan of a measuring object (by its one-click tool) as
// the point by which its copy is placed on the general plan. Owned by the plan's new-shape
// tool while made.
#pragma once

#include "geometry/PointD.h"
#include "model/shape/ConstructionStep.h"
#include "model/shape/DimPoint.h"
#include "model/shape/Shape.h"

class PointMulti2 : public Shape {
public:
    // Construction steps: waiting for the click; the point taken.
    enum class Step : int { Pick = 0, Done = 1 };
    Step CurrentStep() const { return StepOf<Step>(*this); }
    void GoTo(Step next) { SetStep(*this, next); }

    PointMulti2() = default;
    // The shape copier's copy: the point and its node reference.
    PointMulti2(const PointMulti2& other);

    ShapeKind Kind() const override { return ShapeKinds::PointMulti2; }
    // Its own clone slot yields nothing: a plan copy does not keep the picked point.
    Shape* Clone() const override { return nullptr; }
    // The click took `at` on `node` (a node point), with the node's number and photograph
    // numbers; or a point without a node. Either completes the pick.
    void TakeNode(const Shape& node, PointD at);
    void TakePoint(PointD at);
    // Draws nothing and stores nothing once made.
    void Draw(Graphics*, ViewPort*) override {}
    XmlDoc::Position WriteXml(XmlDoc&) override { return XmlDoc::Position(); }

    PointD point{0.0, 0.0};
    int nodeNumber = kNotSet;
    int page1 = kNotSet;
    int page2 = kNotSet;
    int page3 = kNotSet;
};
