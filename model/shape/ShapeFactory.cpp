#include "model/shape/ShapeFactory.h"

#include <array>

#include "model/shape/Shape.h"
#include "model/shape/ShapeKindTable.h"

std::optional<ShapeKind> ShapeKindOfCode(ToolCode code) {
    switch (code) {
        case ToolLine: return ShapeKind::Sline;
        case ToolStereoNode: return ShapeKind::MapNode;
        case ToolMonoNode: return ShapeKind::MapNodeMono;
        case ToolOrientir: return ShapeKind::Orientir;
        case ToolPictureFile: return ShapeKind::BmpRectFile;
        case ToolPictureStream: return ShapeKind::BmpRectStream;
        case ToolFragment: return ShapeKind::BmpRectFrag;
        case ToolRect: return ShapeKind::RectShape;
        case ToolDimLine: return ShapeKind::DimLine;
        case ToolDimPlan: return ShapeKind::DimPlan;
        case ToolDimAngle: return ShapeKind::DimAngle;
        case ToolText: return ShapeKind::MyText;
        case ToolStation: return ShapeKind::TsNode;
        case ToolCrater: return ShapeKind::Voronka;
        case ToolParallel: return ShapeKind::ParalLine;
        case ToolPerpendicular: return ShapeKind::PerpenLine;
        case ToolStretch: return ShapeKind::StretchLine;
        case ToolFillet: return ShapeKind::FilletLine;
        case ToolChangeParam: return ShapeKind::ChangeParam;
        case ToolCurve: return ShapeKind::Spline;
        case ToolCurveDim: return ShapeKind::DimSpline;
        case ToolStitchLine: return ShapeKind::OrientLine;
        case ToolViewLine: return ShapeKind::LineView;
        case ToolHiddenLine: return ShapeKind::SlineHide;
        case ToolPlacePlan: return ShapeKind::PointMulti2;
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
        ShapeKind::Orientir, ShapeKind::MapNodeMono, ShapeKind::TsNode,    ShapeKind::MapNode,
        ShapeKind::DimLine,  ShapeKind::DimPlan,     ShapeKind::DimAngle,  ShapeKind::MyText,
        ShapeKind::Voronka,  ShapeKind::Arc1,        ShapeKind::BmpRectFrag, ShapeKind::CarFrag,
        ShapeKind::RectShape, ShapeKind::Sline,      ShapeKind::Spline,    ShapeKind::DimSpline,
        ShapeKind::PointMulti2,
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
