/*
 * Copies what the drawing needs out of the plan into a PlanContent, then turns that into text in
 * the order header, layer table, entities. The header states the extents ahead of the entities, so
 * gathering has to finish before the first line is written. PlanDxfBytes joins these steps and
 * ExportDxf passes its bytes on to be written. The label check gathers the plan again and applies
 * the writer's own finite test and line joining, so it judges the labels as they would be written.
 * ExportDxf asks the user nothing, so a caller runs DxfLabelsAccepted before it.
 */
#include "project/PlanDxf.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "model/manag/Manag.h"
#include "model/nodes/MapNode.h"
#include "model/shape/DxfDrawing.h"
#include "model/shape/Shape.h"
#include "platform/host/HostServices.h"
#include "platform/text/Codepage.h"
#include "platform/text/Numbers.h"
#include "project/CoordExports.h"

namespace {

// The mark goes to the drawn position and the label to the 3-D point, so the two can stand apart
// in x and y; they share z.
struct NodeEntity {
    Point3 point;  // plan x, y and the z of the 3-D point
    Point3 text;   // the 3-D point
    std::string label;
    std::string labelName;  // the label's text as the user knows it
};

struct Triangle {
    PointD a, b, c;
};

// What the export takes from the plan, gathered once.
struct PlanContent {
    std::vector<NodeEntity> nodes;
    // Empty when list 1 holds no Orientir; the triangle's points, letters and sides are then all
    // left out.
    std::optional<Triangle> triangle;
    DxfDrawing drawing;
};

// Group-1 texts are one line: a CR or LF inside one would break the file's structure.
std::string OneLine(std::string text) {
    // "a\r\nb" becomes "a b": the CR is dropped and the LF turns into one space, so a Windows line
    // break does not give two.
    std::string out;
    for (char c : text) {
        if (c == '\r') continue;
        out += c == '\n' ? ' ' : c;
    }
    return out;
}

// A TsNode numbered 3 gives "TC3" whatever its description; another node gives its description, or
// its own label when that is empty.
std::string LabelOf(const MapNode& node) {
    if (node.IsA(ShapeKinds::TsNode)) return "TC" + std::to_string(node.Number());
    const std::string info = node.GetInfoSingleLine();
    return info.empty() ? node.GetLabel() : info;
}

// Where the user typed the label: the node's description, or else its name.
std::string LabelNameOf(const MapNode& node) {
    if (node.GetInfoSingleLine().empty()) return "Название узла " + std::to_string(node.Number());
    return NodeDescriptionName(node);
}

// A missing vertex, or one that is not a node point, gives a default PointD, so a triangle has
// three points even when the Orientir is incomplete.
PointD VertexPoint(Shape& orientir, int number) {
    Shape* v = orientir.GetVertexByNumber(number);
    const NodePoint* n = v ? v->AsNodePoint() : nullptr;
    return n ? n->DrawPoint() : PointD();
}

// Nodes and the triangle come from list 1, the drawn shapes from list 2. The result holds copies
// of the node data, in list order, which is also the order of writing.
PlanContent Gather(const Manag& plan) {
    PlanContent content;
    Shape* orientir = nullptr;
    for (Shape* s : plan.list1) {
        if (s->IsA(ShapeKinds::Orientir)) orientir = s;  // the last one counts
        if (!s->IsA(ShapeKinds::MapNode)) continue;
        // The cast is unchecked and relies on the MapNode test just above.
        const auto& node = static_cast<const MapNode&>(*s);
        const PointD p = node.DrawPoint();
        const auto q = node.Point3d();
        content.nodes.push_back({{p.x, p.y, q[2]}, {q[0], q[1], q[2]}, LabelOf(node), LabelNameOf(node)});
    }
    if (orientir)
        content.triangle = Triangle{VertexPoint(*orientir, -1), VertexPoint(*orientir, -2), VertexPoint(*orientir, -3)};
    for (const Shape* s : plan.list2) s->AddToDxf(content.drawing);
    return content;
}

struct Extents {
    Point3 min, max;
};

// Nodes, the points the drawing's shapes name and the triangle's vertices (z 0); values
// that are not finite do not count; nothing at all gives 0, 0, 0 for both corners.
Extents ExtentsOf(const PlanContent& content) {
    // Each axis is filtered by itself, so a point with an unusable x still counts for y and z, and
    // the three lists may differ in length.
    std::vector<double> xs, ys, zs;
    auto add = [&](double x, double y, double z) {
        if (std::isfinite(x)) xs.push_back(x);
        if (std::isfinite(y)) ys.push_back(y);
        if (std::isfinite(z)) zs.push_back(z);
    };
    for (const NodeEntity& n : content.nodes) add(n.point.x, n.point.y, n.point.z);
    for (const Point3& p : content.drawing.extentPoints) add(p.x, p.y, p.z);
    if (content.triangle)
        for (const PointD& v : {content.triangle->a, content.triangle->b, content.triangle->c}) add(v.x, v.y, 0.0);
    auto low = [](const std::vector<double>& v) { return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end()); };
    auto high = [](const std::vector<double>& v) { return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()); };
    return {{low(xs), low(ys), low(zs)}, {high(xs), high(ys), high(zs)}};
}

// The lines of the file, each ended by CR LF.
class DxfText {
public:
    void Line(std::string_view text) {
        out_ += text;
        out_ += "\r\n";
    }
    void Number(double value) { Line(FormatG(value)); }
    void Group(std::string_view code, std::string_view value) {
        Line(code);
        Line(value);
    }
    void Coord(std::string_view code, double value) {
        Line(code);
        Number(value);
    }
    // The y and z codes follow from the first one: 10 gives 10, 20, 30 for a start point, and 11
    // gives 11, 21, 31 for a line's end.
    void Coords(const Point3& p, int first = 10) {
        const std::string x = Code(first), y = Code(first + 10), z = Code(first + 20);
        Coord(x, p.x);
        Coord(y, p.y);
        Coord(z, p.z);
    }
    // Empties the builder by moving the text out, so it is the last call on it.
    std::string Take() { return std::move(out_); }

private:
    // Group codes stand right-aligned in three columns.
    static std::string Code(int code) {
        std::string text = std::to_string(code);
        // Code 10 gets one space in front. The size test keeps the unsigned subtraction from
        // wrapping for a code longer than three digits.
        return std::string(text.size() < 3 ? 3 - text.size() : 0, ' ') + text;
    }
    std::string out_;
};

void WriteHeader(DxfText& f, const Extents& e, double textHeight) {
    f.Line("    0");
    f.Line("SECTION");
    f.Group("  2", "HEADER");
    f.Group("  9", "$ACADVER");
    f.Group("  1", "AC1006");
    f.Group("  9", "$DWGCODEPAGE");
    f.Group("  3", "ANSI_1251");
    f.Group("  9", "$EXTMIN");
    f.Coords(e.min);
    f.Group("  9", "$EXTMAX");
    f.Coords(e.max);
    f.Group("  9", "$LIMMIN");
    f.Coord(" 10", e.min.x);
    f.Coord(" 20", e.min.y);
    f.Group("  9", "$LIMMAX");
    f.Coord(" 10", e.max.x);
    f.Coord(" 20", e.max.y);
    f.Group("  9", "$TEXTSIZE");
    // A fixed default, independent of `textHeight`: each text entity carries its own height in
    // group 40.
    f.Group(" 40", "3.500000");
    f.Group("  9", "$ANGBASE");
    f.Group(" 50", "0.000000");
    f.Group("  9", "$ANGDIR");
    f.Group(" 70", "     0");
    f.Group("  9", "$PDMODE");
    f.Group(" 70", "     2");
    f.Group("  9", "$PDSIZE");
    // A text height of 10 gives a point size of 2.5.
    f.Coord(" 40", textHeight / 10.0 * 2.5);
    f.Group("  0", "ENDSEC");
}

void WriteTables(DxfText& f) {
    f.Group("  0", "SECTION");
    f.Group("  2", "TABLES");
    f.Group("  0", "TABLE");
    f.Group("  2", "LAYER");
    f.Group(" 70", "     4");
    // These names must match the group 8 values the entity writers use.
    const std::pair<const char*, const char*> layers[] = {{"POINTS", "     1"}, {"TEXT", "     3"}, {"LINES", "     4"}};
    for (const auto& [name, colour] : layers) {
        f.Group("  0", "LAYER");
        f.Group("  2", name);
        f.Group(" 70", "     0");
        f.Group(" 62", colour);
        f.Group("  6", "CONTINUOUS");
    }
    f.Group("  0", "ENDTAB");
    f.Group("  0", "ENDSEC");
}

// Each entity ends with the "  0" line that introduces the next one.
void WritePoint(DxfText& f, const Point3& p) {
    // Leaves before anything is written, so the "  0" already standing in the file serves the next
    // entity. A return after the name would break the pairing of codes and values.
    if (!IsFinite(p)) return;
    f.Line("POINT");
    f.Group("  8", "POINTS");
    f.Coords(p);
    f.Line("  0");
}

void WriteText(DxfText& f, const Point3& p, double height, const std::string& label) {
    if (!IsFinite(p)) return;
    f.Line("TEXT");
    f.Group("  8", "TEXT");
    f.Coords(p);
    f.Coord(" 40", height);
    // Line breaks are joined before the conversion, so the value stays a single line in the file's
    // code page.
    f.Group("  1", Utf8ToCp1251(OneLine(label)));
    f.Group(" 41", "1.000000");
    f.Group(" 51", "0.000000");
    f.Line("  0");
}

// No handle (group 5): release AC1006 needs none, and one handle repeated on every line
// makes readers drop all lines but the first.
void WriteLine(DxfText& f, const Point3& a, const Point3& b) {
    // One unusable end drops the whole line.
    if (!IsFinite(a) || !IsFinite(b)) return;
    f.Line("LINE");
    f.Group("  8", "LINES");
    f.Group("  6", "CONTINUOUS");
    f.Coords(a, 10);
    f.Coords(b, 11);
    f.Line("  0");
}

void WriteEntities(DxfText& f, const PlanContent& content, double textHeight) {
    f.Group("  0", "SECTION");
    f.Group("  2", "ENTITIES");
    // Opens the chain the entity writers rely on: each begins with its bare name and leaves a new
    // "  0" behind. With no entities at all, this one introduces ENDSEC.
    f.Line("  0");
    // The vertex A stands at the plan's origin: it is written there whatever is stored.
    const Point3 origin{0.0, 0.0, 0.0};
    // Set exactly when there is a triangle, so the dereferences below stay under that same test.
    std::optional<Point3> b, c;
    if (content.triangle) {
        b = Point3{content.triangle->b.x, content.triangle->b.y, 0.0};
        c = Point3{content.triangle->c.x, content.triangle->c.y, 0.0};
    }
    for (const NodeEntity& n : content.nodes) WritePoint(f, n.point);
    if (content.triangle)
        for (const Point3& v : {origin, *b, *c}) WritePoint(f, v);
    for (const NodeEntity& n : content.nodes) WriteText(f, n.text, textHeight, n.label);
    if (content.triangle) {
        WriteText(f, origin, textHeight, "A");
        WriteText(f, *b, textHeight, "B");
        WriteText(f, *c, textHeight, "C");
        WriteLine(f, origin, *b);
        WriteLine(f, *b, *c);
        WriteLine(f, origin, *c);
    }
    for (const DxfDrawing::Line& line : content.drawing.lines) WriteLine(f, line.start, line.end);
    // Takes the "  0" left by the last entity, hence a bare line and not a group.
    f.Line("ENDSEC");
    f.Group("  0", "EOF");
}

}  // namespace

std::string PlanDxfBytes(const Manag& plan, double textHeight) {
    const PlanContent content = Gather(plan);
    DxfText f;
    WriteHeader(f, ExtentsOf(content), textHeight);
    WriteTables(f);
    WriteEntities(f, content, textHeight);
    return f.Take();
}

// The whole text is built in memory before the target is touched.
std::string ExportDxf(const Manag& plan, const std::filesystem::path& target, double textHeight) {
    return WriteExportFile(target, PlanDxfBytes(plan, textHeight));
}

// Checks node labels alone: the other texts written are the letters A, B and C, which windows-1251
// has.
std::vector<UnsavableText> DxfUnwritableLabels(const Manag& plan) {
    std::vector<UnsavableText> found;
    for (const NodeEntity& node : Gather(plan).nodes) {
        if (!IsFinite(node.text)) continue;  // not written
        std::u32string chars = CharsOutsideCp1251(OneLine(node.label));
        if (!chars.empty()) found.push_back({node.labelName, std::move(chars)});
    }
    return found;
}

bool DxfLabelsAccepted(const Manag& plan) {
    const std::vector<UnsavableText> labels = DxfUnwritableLabels(plan);
    if (labels.empty()) return true;
    // Any answer other than Yes counts as a refusal.
    return Host().MessageBox(UnsavableTextsQuestion(labels, "файла DXF", "Записать так?"), "ZKV", MsgButtons::YesNo,
                             MsgIcon::Warning) == MsgAnswer::Yes;
}
