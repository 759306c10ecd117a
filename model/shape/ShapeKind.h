// ShapeKind: names every shape class of the scene model; each shape class answers its own
// kind. The kinds form a tree of their own (ParentKind) and the kind test follows that
// tree, not the C++ classes: a MapNodeMono is a MapNode and every kind of the line family
// is a BaseDraw (a kind no class answers), but a SlineHide is not a Sline although its
// class derives from Sline, so whatever looks for lines by kind passes the hidden line by.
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

// The kind's parent in the kind tree (Shape for the root itself and for the kinds right
// below it).
ShapeKind ParentKind(ShapeKind kind);

// True when `kind` is `base` or lies below it in the kind tree.
bool KindIsA(ShapeKind kind, ShapeKind base);
