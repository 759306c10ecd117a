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

// The kinds by name, as the code of every folder spells them.
namespace ShapeKinds {
inline constexpr ShapeKind Shape = ShapeKind::Shape;
inline constexpr ShapeKind MapNode = ShapeKind::MapNode;
inline constexpr ShapeKind MapNodeOrient = ShapeKind::MapNodeOrient;
inline constexpr ShapeKind MapNodeMono = ShapeKind::MapNodeMono;
inline constexpr ShapeKind TsNode = ShapeKind::TsNode;
inline constexpr ShapeKind Orientir = ShapeKind::Orientir;
inline constexpr ShapeKind BmpRect = ShapeKind::BmpRect;
inline constexpr ShapeKind BmpRectFile = ShapeKind::BmpRectFile;
inline constexpr ShapeKind BmpRectStream = ShapeKind::BmpRectStream;
inline constexpr ShapeKind BmpRectFrag = ShapeKind::BmpRectFrag;
inline constexpr ShapeKind CarFrag = ShapeKind::CarFrag;
inline constexpr ShapeKind BaseDraw = ShapeKind::BaseDraw;
inline constexpr ShapeKind Sline = ShapeKind::Sline;
inline constexpr ShapeKind SlineHide = ShapeKind::SlineHide;
inline constexpr ShapeKind Spline = ShapeKind::Spline;
inline constexpr ShapeKind OrientLine = ShapeKind::OrientLine;
inline constexpr ShapeKind LineView = ShapeKind::LineView;
inline constexpr ShapeKind Arc1 = ShapeKind::Arc1;
inline constexpr ShapeKind RectShape = ShapeKind::RectShape;
inline constexpr ShapeKind ModifLine = ShapeKind::ModifLine;
inline constexpr ShapeKind ParalLine = ShapeKind::ParalLine;
inline constexpr ShapeKind PerpenLine = ShapeKind::PerpenLine;
inline constexpr ShapeKind StretchLine = ShapeKind::StretchLine;
inline constexpr ShapeKind FilletLine = ShapeKind::FilletLine;
inline constexpr ShapeKind ChangeParam = ShapeKind::ChangeParam;
inline constexpr ShapeKind DimAngle = ShapeKind::DimAngle;
inline constexpr ShapeKind DimSpline = ShapeKind::DimSpline;
inline constexpr ShapeKind PointMulti2 = ShapeKind::PointMulti2;
inline constexpr ShapeKind DimLine = ShapeKind::DimLine;
inline constexpr ShapeKind DimPlan = ShapeKind::DimPlan;
inline constexpr ShapeKind MyText = ShapeKind::MyText;
inline constexpr ShapeKind Voronka = ShapeKind::Voronka;
}  // namespace ShapeKinds

// The kind's parent in the kind tree (Shape for the root itself and for the kinds right
// below it).
ShapeKind ParentKind(ShapeKind kind);

// True when `kind` is `base` or lies below it in the kind tree.
bool KindIsA(ShapeKind kind, ShapeKind base);
