// ShapeKind: names every shape class of the scene model, and the class test that accepts
// derived classes (a MapNodeMono is also a MapNode). Each shape class answers its own kind.
#pragma once

enum class ShapeKind {
    Shape,
    // node points
    MapNode,
    MapNodeOrient,
    MapNodeMono,
    TsNode,
    // measuring object
    Orientir,
    // pictures
    BmpRect,
    BmpRectFile,
    BmpRectStream,
    BmpRectFrag,
    CarFrag,
    // line family and the construction tools
    BaseDraw,
    Sline,
    SlineHide,
    Spline,
    OrientLine,
    LineView,
    Arc1,
    RectShape,
    ModifLine,
    ParalLine,
    PerpenLine,
    StretchLine,
    FilletLine,
    ChangeParam,
    DimAngle,
    DimSpline,
    PointMulti2,
    // dimensions, text, crater
    DimLine,
    DimPlan,
    MyText,
    Voronka,
};

// The class a kind derives from directly (Shape for the root itself).
ShapeKind ParentKind(ShapeKind kind);

// True when `kind` is `base` or derives from it.
bool KindIsA(ShapeKind kind, ShapeKind base);
