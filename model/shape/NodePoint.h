// NodePoint: what the scene model reads and changes of a node point (MapNode and its kinds).
// The node classes implement it and hand it out through Shape::AsNodePoint; not owned.
#pragma once

#include <array>

#include "geometry/PointD.h"
#include "model/shape/DimPoint.h"

class ShapeList;
class ViewPort;

class NodePoint {
public:
    virtual ~NodePoint() = default;

    virtual int Number() const = 0;
    virtual PointD DrawPoint() const = 0;            // image point on a photograph, plan point on a plan
    virtual std::array<double, 3> Point3d() const = 0;
    virtual int Page1() const = 0;
    virtual int Page2() const = 0;
    virtual ShapeList* PairList() const = 0;          // list 1 of the photograph of the twin
    virtual int PairPhoto() const = 0;
    virtual int OwnPhoto() const = 0;
    virtual int PhotoNumber() const = 0;              // mono nodes: the photograph measured on; -1 otherwise
    virtual double Error() const = 0;                 // discrepancy of the last intersection
    virtual double Base() const = 0;                  // base ratio of the last intersection
    virtual void SetErrorBase(double error, double base) = 0;

    // The node as a bound point: a stereo node gives page1/page2, a mono node page3.
    virtual DimPoint GetDimPoint() const = 0;

    virtual void SetNumberInPhoto(int number, ShapeList* pairList, int ownPhoto) = 0;
    virtual void Renumber(int number) = 0;            // mono nodes: SetNumber
    virtual void SetPhotoNumber(int photo) = 0;       // mono nodes only
    virtual void ShowDelta(bool on) = 0;
    virtual void SetMarkerSize(double size) = 0;
    // The hit square without drawing; sets the hover flag.
    virtual bool IsUnderCursor(ViewPort* vp) = 0;
};
