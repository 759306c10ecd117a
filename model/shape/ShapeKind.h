// ShapeKind: the name of a shape class's kind; each shape class answers its own. A kind's
// place in the kind tree is given where the kind is registered, in its class's own folder:
// a class's entry of the shape-kind table names its parent (ShapeKindEntry::parent), and a
// kind no class is made of gets its parent from a KindParentRegistration. The kind test
// follows that tree, not the C++ classes: a MapNodeMono is a MapNode and every kind of the
// line family is a BaseDraw (a kind no class answers), but a SlineHide is not a Sline
// although its class derives from Sline, so whatever looks for lines by kind passes the
// hidden line by. A kind never registered lies right below Shape.
#pragma once

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <string_view>

// Kinds are equal when their names are; the name of a kind is its identity, so that code of
// any folder can name a kind without the kind's folder (two kinds never share a name: the
// shape-kind table refuses a second class of one kind). Kinds are ordered by name.
class ShapeKind {
public:
    constexpr explicit ShapeKind(std::string_view name) : name_(name), key_(KeyOf(name)) {}
    constexpr std::string_view Name() const { return name_; }
    // A number of the name (FNV-1a): unequal names almost always differ in it, so the kind
    // test compares and looks kinds up by it, and by the name only to confirm.
    constexpr std::uint64_t Key() const { return key_; }
    friend constexpr bool operator==(ShapeKind a, ShapeKind b) { return a.key_ == b.key_ && a.name_ == b.name_; }
    friend constexpr std::strong_ordering operator<=>(ShapeKind a, ShapeKind b) { return a.name_ <=> b.name_; }

private:
    static constexpr std::uint64_t KeyOf(std::string_view name) {
        std::uint64_t key = 14695981039346656037ull;
        for (char c : name) key = (key ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        return key;
    }

    std::string_view name_;
    std::uint64_t key_;
};

// Writes the kind's name (test messages, traces).
std::ostream& operator<<(std::ostream& out, ShapeKind kind);

// The kinds that code outside their own folder names. A new kind named only in its own
// folder declares its name there, beside its registration.
namespace ShapeKinds {
inline constexpr ShapeKind Shape{"Shape"};  // the root of the kind tree
// node points
inline constexpr ShapeKind MapNode{"MapNode"};
inline constexpr ShapeKind MapNodeOrient{"MapNodeOrient"};
inline constexpr ShapeKind MapNodeMono{"MapNodeMono"};
inline constexpr ShapeKind TsNode{"TsNode"};
// measuring object
inline constexpr ShapeKind Orientir{"Orientir"};
// pictures
inline constexpr ShapeKind BmpRect{"BmpRect"};
inline constexpr ShapeKind BmpRectFile{"BmpRectFile"};
inline constexpr ShapeKind BmpRectStream{"BmpRectStream"};
inline constexpr ShapeKind BmpRectFrag{"BmpRectFrag"};
inline constexpr ShapeKind CarFrag{"CarFrag"};
// line family and the construction tools
inline constexpr ShapeKind BaseDraw{"BaseDraw"};
inline constexpr ShapeKind Sline{"Sline"};
inline constexpr ShapeKind SlineHide{"SlineHide"};
inline constexpr ShapeKind Spline{"Spline"};
inline constexpr ShapeKind OrientLine{"OrientLine"};
inline constexpr ShapeKind LineView{"LineView"};
inline constexpr ShapeKind Arc1{"Arc1"};
inline constexpr ShapeKind RectShape{"RectShape"};
inline constexpr ShapeKind ModifLine{"ModifLine"};
inline constexpr ShapeKind ParalLine{"ParalLine"};
inline constexpr ShapeKind PerpenLine{"PerpenLine"};
inline constexpr ShapeKind StretchLine{"StretchLine"};
inline constexpr ShapeKind FilletLine{"FilletLine"};
inline constexpr ShapeKind ChangeParam{"ChangeParam"};
inline constexpr ShapeKind DimAngle{"DimAngle"};
inline constexpr ShapeKind DimSpline{"DimSpline"};
inline constexpr ShapeKind PointMulti2{"PointMulti2"};
// dimensions, text, crater
inline constexpr ShapeKind DimLine{"DimLine"};
inline constexpr ShapeKind DimPlan{"DimPlan"};
inline constexpr ShapeKind MyText{"MyText"};
inline constexpr ShapeKind Voronka{"Voronka"};
}  // namespace ShapeKinds

// The kind's parent in the kind tree, as its registration gives it (Shape for the root
// itself and for a kind registered without a parent or not at all).
ShapeKind ParentKind(ShapeKind kind);

// True when `kind` is `base` or lies below it in the kind tree.
bool KindIsA(ShapeKind kind, ShapeKind base);

// Places a kind in the kind tree; a static object of the kind's own folder, for a kind no
// class of the shape-kind table is made of (its classes' entries place theirs):
//   const KindParentRegistration kModifLine{ShapeKinds::ModifLine, ShapeKinds::BaseDraw};
// A kind placed twice, or kinds placed in a circle, are a fault of the build and end the
// program at start.
struct KindParentRegistration {
    KindParentRegistration(ShapeKind kind, ShapeKind parent);
};
