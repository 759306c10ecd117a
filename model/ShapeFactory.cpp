/*
 * Maps integer tool codes to shape kinds, builds new shapes by kind and copies existing ones.
 * CreateShape goes through ShapeKindOfCode and CloneShape through CloneKindOf; both then pick the
 * class in a switch of their own. No state is kept between calls. A null result means that no
 * object can be built for the code or shape, so callers must test for it.
 */
#include "model/ShapeFactory.h"

#include <array>

#include "drawing/ChangeParam.h"
#include "drawing/DimLine.h"
#include "drawing/LineView.h"
#include "model/BmpRectFile.h"
#include "model/BmpRectFrag.h"
#include "model/BmpRectStream.h"
#include "model/Shape.h"
#include "photogrammetry/MapNode.h"
#include "photogrammetry/OrientLine.h"
#include "photogrammetry/Orientir.h"
#include "photogrammetry/PointMulti2.h"
#include "photogrammetry/TsNode.h"

// Knowing a kind does not mean it can be built: ToolText gives MyText here, but CreateShape has no
// branch for MyText and returns null.
std::optional<ShapeKind> ShapeKindOfCode(int code) {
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

// The caller owns the result, which is default-constructed and still needs its data. For
// ToolStereoNode the code becomes ShapeKind::MapNode and then an empty MapNode, whose number and
// position the caller sets.
std::unique_ptr<Shape> CreateShape(int code) {
    std::optional<ShapeKind> kind = ShapeKindOfCode(code);
    // An unknown code must leave here, because reading *kind from an empty optional is undefined.
    if (!kind) return nullptr;
    switch (*kind) {
        case ShapeKind::MapNode: return std::make_unique<MapNode>();
        case ShapeKind::MapNodeMono: return std::make_unique<MapNodeMono>();
        case ShapeKind::Orientir: return std::make_unique<Orientir>();
        case ShapeKind::TsNode: return std::make_unique<TsNode>();
        case ShapeKind::BmpRectFile: return std::make_unique<BmpRectFile>();
        case ShapeKind::BmpRectStream: return std::make_unique<BmpRectStream>();
        case ShapeKind::DimLine: return std::make_unique<DimLine>();
        case ShapeKind::BmpRectFrag: return std::make_unique<BmpRectFrag>();
        case ShapeKind::LineView: return std::make_unique<LineView>();
        case ShapeKind::OrientLine: return std::make_unique<OrientLine>();
        case ShapeKind::PointMulti2: return std::make_unique<PointMulti2>();
        case ShapeKind::ChangeParam: return std::make_unique<ChangeParam>();
        // The other shape classes join here as they are built.
        default: return nullptr;
    }
}

// Finds the kind under which a shape is copied, which may be that of a base class rather than its
// own.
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
    // The first match wins, so a derived kind has to stand before its base. With MapNode ahead of
    // TsNode, a station that answers to both would be copied as a plain node.
    for (ShapeKind k : kOrder) {
        if (s.IsA(k)) return k;
    }
    // LineView and OrientLine are not in the list, so such a shape ends here unless it also
    // answers to a listed kind.
    return std::nullopt;
}

// Makes an independent object that the caller owns. Its class follows the kind found by
// CloneKindOf, so the copy can be of a simpler class than the source.
std::unique_ptr<Shape> CloneShape(const Shape* s) {
    if (!s) return nullptr;
    std::optional<ShapeKind> kind = CloneKindOf(*s);
    if (!kind) return nullptr;
    switch (*kind) {
        case ShapeKind::DimLine: {
            // A shape may report the kind without being of the class (test doubles).
            const auto* line = dynamic_cast<const DimLine*>(s);
            return line ? std::make_unique<DimLine>(*line) : nullptr;
        }
        // The fragment is copied by its own Clone, and the result is handed on as a Shape pointer.
        case ShapeKind::BmpRectFrag: {
            const auto* frag = dynamic_cast<const BmpRectFrag*>(s);
            return frag ? std::unique_ptr<Shape>(frag->Clone()) : nullptr;
        }
        // The copy constructors join here as the shape classes are built.
        case ShapeKind::Orientir: return std::make_unique<Orientir>(static_cast<const Orientir&>(*s));
        // The unchecked casts in these node branches rely on IsA being true only for objects
        // really of that class or derived from it. A new class must keep to that, or be cast with
        // a check as DimLine is.
        case ShapeKind::MapNodeMono: return std::make_unique<MapNodeMono>(static_cast<const MapNodeMono&>(*s));
        case ShapeKind::TsNode: return std::make_unique<TsNode>(static_cast<const TsNode&>(*s));
        // Only the MapNode part of a derived object is copied here; what the derived class adds is
        // left behind.
        case ShapeKind::MapNode: return std::make_unique<MapNode>(static_cast<const MapNode&>(*s));
        case ShapeKind::PointMulti2: {
            const auto* pick = dynamic_cast<const PointMulti2*>(s);
            return pick ? std::make_unique<PointMulti2>(*pick) : nullptr;
        }
        // CloneKindOf also answers with kinds that have no branch above, such as Sline, Spline or
        // RectShape, so a found kind does not promise a copy.
        default: return nullptr;
    }
}
