#include "model/shape/ShapeKind.h"

ShapeKind ParentKind(ShapeKind kind) {
    switch (kind) {
        case ShapeKind::MapNodeOrient:
        case ShapeKind::MapNodeMono:
        case ShapeKind::TsNode: return ShapeKind::MapNode;
        case ShapeKind::BmpRectFile:
        case ShapeKind::BmpRectStream: return ShapeKind::BmpRect;
        case ShapeKind::BmpRectFrag: return ShapeKind::BmpRectStream;
        case ShapeKind::Sline:
        case ShapeKind::SlineHide:
        case ShapeKind::Spline:
        case ShapeKind::OrientLine:
        case ShapeKind::LineView:
        case ShapeKind::Arc1:
        case ShapeKind::RectShape:
        case ShapeKind::ModifLine:
        case ShapeKind::FilletLine:
        case ShapeKind::ChangeParam:
        case ShapeKind::DimAngle:
        case ShapeKind::DimSpline:
        case ShapeKind::PointMulti2: return ShapeKind::BaseDraw;
        case ShapeKind::ParalLine:
        case ShapeKind::PerpenLine:
        case ShapeKind::StretchLine: return ShapeKind::ModifLine;
        default: return ShapeKind::Shape;
    }
}

bool KindIsA(ShapeKind kind, ShapeKind base) {
    while (true) {
        if (kind == base) return true;
        if (kind == ShapeKind::Shape) return false;
        kind = ParentKind(kind);
    }
}
