#include "model/shape/ShapeFactory.h"

#include <array>

#include "model/shape/Shape.h"
#include "model/shape/ShapeKindTable.h"

std::optional<ShapeKind> ShapeKindOfCode(ToolCode code) {
    switch (code) {
        case ToolLine: return ShapeKinds::Sline;
        case ToolStereoNode: return ShapeKinds::MapNode;
        case ToolMonoNode: return ShapeKinds::MapNodeMono;
        case ToolOrientir: return ShapeKinds::Orientir;
        case ToolPictureFile: return ShapeKinds::BmpRectFile;
        case ToolPictureStream: return ShapeKinds::BmpRectStream;
        case ToolFragment: return ShapeKinds::BmpRectFrag;
        case ToolRect: return ShapeKinds::RectShape;
        case ToolDimLine: return ShapeKinds::DimLine;
        case ToolDimPlan: return ShapeKinds::DimPlan;
        case ToolDimAngle: return ShapeKinds::DimAngle;
        case ToolText: return ShapeKinds::MyText;
        case ToolStation: return ShapeKinds::TsNode;
        case ToolCrater: return ShapeKinds::Voronka;
        case ToolParallel: return ShapeKinds::ParalLine;
        case ToolPerpendicular: return ShapeKinds::PerpenLine;
        case ToolStretch: return ShapeKinds::StretchLine;
        case ToolFillet: return ShapeKinds::FilletLine;
        case ToolChangeParam: return ShapeKinds::ChangeParam;
        case ToolCurve: return ShapeKinds::Spline;
        case ToolCurveDim: return ShapeKinds::DimSpline;
        case ToolStitchLine: return ShapeKinds::OrientLine;
        case ToolViewLine: return ShapeKinds::LineView;
        case ToolHiddenLine: return ShapeKinds::SlineHide;
        case ToolPlacePlan: return ShapeKinds::PointMulti2;
        default: return std::nullopt;
    }
}

std::unique_ptr<Shape> CreateShape(ToolCode code) {
    const ShapeKindEntry* entry = ShapeKindTable::Program().ByCode(code);
    return entry && entry->create ? entry->create() : nullptr;
}

std::optional<ShapeKind> CloneKindOf(const Shape& s) {
    // A class test accepts derived classes, so the order decides: a measuring-object vertex
    // is copied as a plain node, a station as a station.
    static constexpr std::array kOrder = {
        ShapeKinds::Orientir, ShapeKinds::MapNodeMono, ShapeKinds::TsNode,    ShapeKinds::MapNode,
        ShapeKinds::DimLine,  ShapeKinds::DimPlan,     ShapeKinds::DimAngle,  ShapeKinds::MyText,
        ShapeKinds::Voronka,  ShapeKinds::Arc1,        ShapeKinds::BmpRectFrag, ShapeKinds::CarFrag,
        ShapeKinds::RectShape, ShapeKinds::Sline,      ShapeKinds::Spline,    ShapeKinds::DimSpline,
        ShapeKinds::PointMulti2,
    };
    for (ShapeKind k : kOrder) {
        if (s.IsA(k)) return k;
    }
    return std::nullopt;
}

std::unique_ptr<Shape> CloneShape(const Shape* s) {
    if (!s) return nullptr;
    const std::optional<ShapeKind> kind = CloneKindOf(*s);
    if (!kind) return nullptr;
    const ShapeKindEntry* entry = ShapeKindTable::Program().ByKind(*kind);
    return entry && entry->clone ? entry->clone(*s) : nullptr;
}
