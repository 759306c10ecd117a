/*
 * Keeps a crater on five plan corners, draws and picks its outline, stores it as XML and hands it
 * to the crater wizard. A corner's place comes from its live node or, once that node is gone, from
 * the point list; drawing, picking, bounds and saving share this lookup, so they agree after a
 * node moves or is deleted. Node pointers are borrowed, and their numbers are held beside them for
 * finding the nodes again. The wizard hears of loads, copies and deletions only while it is open.
 */
#include "crater/Voronka.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "crater/ChargeWeight.h"
#include "crater/CraterWizard.h"
#include "model/frame/FrameState.h"
#include "model/manag/ManagPlan.h"
#include "model/nodes/MapNode.h"
#include "model/shape/NodePoint.h"
#include "model/shape/NodeRenumbering.h"
#include "model/shape/ViewPort.h"
#include "model/xml/XmlValue.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/GraphicsPath.h"
#include "platform/text/Numbers.h"

namespace {

constexpr double kRimTension = 0.8;   // the closed rim: drawn, picked and fitted as one
constexpr double kOpenTension = 0.5;  // the open rim of the preview
constexpr double kThickFactor = 2.5;
constexpr double kPrintThinWidth = 2.0;
constexpr double kPrintThickWidth = 5.0;

// Counting starts at 1, so the member's default of 0 is never handed out. Copies take their
// source's number instead of calling this.
long long NextCraterIdentity() {
    static long long last = 0;
    return ++last;
}

QColor CraterColor() { return QColor::fromRgba(kCraterColor); }

// Mirrors world y for drawing: a corner at (3, 7) is drawn at (3, -7). The mouse point needs the
// same mirroring before it is tested against the outline.
QPointF Drawn(PointD p) { return QPointF(p.x, -p.y); }


// The plan's node that a stored point names: a vertex by its negative number, a mono node
// by number and photograph, a stereo node by number and its two photographs.
Shape* FindNodeInPlan(ManagPlan& plan, const DimPoint& p) {
    // Tested before the sign, so that an unset number can never be looked up as a vertex or a map
    // node.
    if (p.nodeNumber == kNotSet) return nullptr;
    if (p.nodeNumber < 0) return plan.FindVertexByNumber(p.nodeNumber, PointD(p.x, p.y));
    if (p.page3 > 0) return plan.FindMapNodeMonoByNumber(p.nodeNumber, p.page3);
    return plan.FindMapNodeByNumber(p.nodeNumber, p.page1, p.page2);
}

// Lets a caller tell an absent value from a stored 0: ReadVoronka skips the whole parameter block
// when "bSetParam" is absent, yet takes 0.0 for a missing "rPrin".
std::optional<double> NumberOf(const XmlDoc& doc, const XmlDoc::LineRange& range, const char* key) {
    double v = 0.0;
    if (!doc.GetNumber(range, key, v)) return std::nullopt;
    return v;
}

}  // namespace

// The thick pen starts at width 1.0 only as a placeholder; the body sets it from the thin one, so
// a line width of 2 gives a hover outline of 5.
Voronka::Voronka() : thinPen(CraterColor(), Frame().Data().lineWidth), thickPen(CraterColor(), 1.0) {
    identity = NextCraterIdentity();
    layer = 50;
    thickPen.SetWidth(kThickFactor * thinPen.GetWidth());
}

// A copy stands on the same nodes, since pointers are copied and not the nodes, and it keeps the
// identity instead of drawing a new one. The wizard is told last, when every member is already
// set.
Voronka::Voronka(const Voronka& other)
    : Shape(other), bSetParam(other.bSetParam), R(other.R), H(other.H), layers(other.layers), h(other.h),
      number(other.number), nodeNumbers(other.nodeNumbers), moreNodes_(other.moreNodes_), thinPen(other.thinPen),
      thickPen(other.thickPen) {
    identity = other.identity;
    if (CraterWizard* w = OpenCraterWizard()) w->CraterCopied(*this);
}

Voronka::~Voronka() {
    if (CraterWizard* w = OpenCraterWizard()) w->CraterDeleted(this);
}

// --- nodes ---

Shape* Voronka::Node(int i) const {
    // The corners live in two places: 0 and 1 in the base shape's bound nodes, 2 to 4 in
    // moreNodes_ shifted by two, so the bottom, corner 4, is moreNodes_[2].
    switch (i) {
        case 0: return boundNode1;
        case 1: return boundNode2;
        case 2:
        case 3:
        case 4: return moreNodes_[static_cast<std::size_t>(i - 2)];
        default: return nullptr;
    }
}

void Voronka::SetNode(int i, Shape* node) {
    if (i < 0 || i >= kCraterNodeCount) return;
    if (i == 0)
        boundNode1 = node;
    else if (i == 1)
        boundNode2 = node;
    else
        moreNodes_[static_cast<std::size_t>(i - 2)] = node;
    // Null, or a shape that is no node point, records kNotSet, so the number never outlives the
    // pointer it belonged to.
    const NodePoint* n = node ? node->AsNodePoint() : nullptr;
    nodeNumbers[static_cast<std::size_t>(i)] = n ? n->Number() : kNotSet;
}

// Callers must pass this check before using corners: CornerDrawPoint answers a default point for a
// missing one, and WriteXml dereferences Corner without looking.
bool Voronka::HasAllNodes() const {
    for (int i = 0; i < kCraterNodeCount; ++i)
        if (!Corner(i)) return false;
    return true;
}

std::optional<DimPoint> Voronka::Corner(int i) const {
    if (const NodePoint* n = Node(i) ? Node(i)->AsNodePoint() : nullptr) {
        // The node supplies its ids, but x and y are replaced by where it is drawn and z by its
        // 3-D height, so the corner follows a node that moves.
        DimPoint p = n->GetDimPoint();
        const PointD d = n->DrawPoint();
        p.x = d.x;
        p.y = d.y;
        p.z = n->Point3d()[2];
        return p;
    }
    // A corner whose node was deleted stands where the node stood, untied.
    const auto k = static_cast<std::size_t>(i);
    // Only a point without a node number counts as an untied place. A numbered one still names a
    // node, so it does not stand in for a missing pointer.
    if (i >= 0 && k < points.size() && points[k].nodeNumber == kNotSet) return points[k];
    return std::nullopt;
}

PointD Voronka::CornerDrawPoint(int i) const {
    const auto c = Corner(i);
    return c ? PointD(c->x, c->y) : PointD();
}

std::array<Point3, kCraterNodeCount> Voronka::GetNodePoints() const {
    std::array<Point3, kCraterNodeCount> out{};
    for (int i = 0; i < kCraterNodeCount; ++i) {
        if (const NodePoint* n = Node(i) ? Node(i)->AsNodePoint() : nullptr) {
            // A tied corner gives the node's own 3-D x and y here, not the drawn ones that Corner
            // reports. These are the points handed to the wizard.
            const auto p = n->Point3d();
            out[static_cast<std::size_t>(i)] = {p[0], p[1], p[2]};
        } else if (const auto c = Corner(i)) {
            out[static_cast<std::size_t>(i)] = {c->x, c->y, c->z};
        }
    }
    return out;
}

void Voronka::ForgetReferencesTo(const DyingShapes& gone) {
    for (int i = 0; i < kCraterNodeCount; ++i)
        if (gone.Has(Node(i))) {
            // The crater keeps the corner where the node stands now, with its figures.
            const std::optional<DimPoint> at = Corner(i);
            // The place was read while the pointer was still set, so the dying node must still be
            // readable here. The list can be empty when all five nodes were found on reading,
            // hence the resize before indexing.
            if (points.size() < kCraterNodeCount) points.resize(kCraterNodeCount);
            if (at) points[static_cast<std::size_t>(i)] = DimPoint(at->x, at->y, at->z, kNotSet, kNotSet, kNotSet, kNotSet);
            SetNode(i, nullptr);
        }
    if (gone.Has(nodeUnderCursor)) nodeUnderCursor = nullptr;
}

bool Voronka::DependsOnNode(const Shape* node) const {
    // An unpicked corner is null too, so a null argument would otherwise match it.
    if (!node) return false;
    for (int i = 0; i < kCraterNodeCount; ++i)
        if (Node(i) == node) return true;
    return false;
}

void Voronka::RetieNode(const Shape* from, Shape* to) {
    Shape::RetieNode(from, to);
    // Covers the three corners the base class does not know of; the two bound nodes are left to
    // the base call.
    for (Shape*& n : moreNodes_)
        if (n == from) n = to;
}

void Voronka::RenumberNodes(const NodeRenumbering& renumbering) {
    Shape::RenumberNodes(renumbering);
    // Numbers are read from the nodes themselves, not mapped through the argument, so the nodes
    // must already carry their new numbers. An untied corner keeps kNotSet.
    for (int i = 0; i < kCraterNodeCount; ++i)
        if (const NodePoint* n = Node(i) ? Node(i)->AsNodePoint() : nullptr)
            nodeNumbers[static_cast<std::size_t>(i)] = n->Number();
}

void Voronka::RelinkNodes(ManagPlan& plan) {
    // Collected apart and moved in at the end, so that a return halfway leaves the old list whole.
    std::vector<DimPoint> found;
    for (int i = 0; i < kCraterNodeCount; ++i) {
        const int number = nodeNumbers[static_cast<std::size_t>(i)];
        if (number == kNotSet && !Node(i)) {
            // An untied corner keeps its place.
            const auto c = Corner(i);
            if (!c) return;
            found.push_back(*c);
            continue;
        }
        Shape* s = plan.FindNodeByNumber(number);
        const NodePoint* n = s ? s->AsNodePoint() : nullptr;
        if (!n) return;
        const PointD d = n->DrawPoint();
        found.push_back(DimPoint(d.x, d.y, n->Point3d()[2], n->Number(), kNotSet, kNotSet, kNotSet));
    }
    // Reached only with five entries in corner order, which Corner relies on when it indexes the
    // list.
    points = std::move(found);
}

// --- drawing ---

std::vector<QPointF> Voronka::RimForDrawing() const {
    std::vector<QPointF> rim;
    for (int i = 0; i < 4; ++i) rim.push_back(Drawn(CornerDrawPoint(i)));
    return rim;
}

GraphicsPath Voronka::OutlinePath() const {
    const std::vector<QPointF> rim = RimForDrawing();
    GraphicsPath path;
    path.AddClosedCurve(rim, kRimTension);
    const QPointF bottom = Drawn(CornerDrawPoint(4));
    for (const QPointF& p : rim) {
        // Each line is a figure of its own, so the four stay separate strokes like the DrawLine
        // calls in DrawOutline.
        path.StartFigure();
        path.AddLine(p, bottom);
    }
    return path;
}

// The figures of OutlinePath, drawn one by one (the lines stroke as lines).
void Voronka::DrawOutline(Graphics* g, const Pen& pen) const {
    const std::vector<QPointF> rim = RimForDrawing();
    // Points, tension and lines must stay the same as in OutlinePath, because picking tests that
    // path and not what is drawn here.
    g->DrawClosedCurve(pen, rim, kRimTension);
    const QPointF bottom = Drawn(CornerDrawPoint(4));
    for (const QPointF& p : rim) g->DrawLine(pen, p, bottom);
}

void Voronka::Draw(Graphics* g, ViewPort* vp) {
    if (!g || !vp || !HasAllNodes()) return;
    g->SetTransform(vp->GetMatrix());
    DrawOutline(g, thinPen);
    if (hover) DrawOutline(g, thickPen);
}

// The outline test at the thin pen, at least one device pixel wide under the view's
// transform (the drawing frame is the world mirrored in y, which keeps distances).
bool Voronka::OnOutline(Graphics* /*g*/, ViewPort* vp) const {
    if (!vp || !HasAllNodes()) return false;
    // Only the view's transform matters for the test, so a private Graphics carries it and the
    // caller's may be null, as it is from OnEditClick.
    Graphics probe;
    probe.SetTransform(vp->GetMatrix());
    // The path tested is the path drawn: a crater is picked where the user sees it.
    return OutlinePath().IsOutlineVisible(Drawn(vp->mouseWorld), thinPen, &probe);
}

bool Voronka::HitTest(Graphics* g, ViewPort* vp) {
    // During an edit the hover flag is left as it was, not cleared.
    if (editState != kEditIdle) return false;
    // Set before DrawHitMark, which draws nothing unless the flag is on.
    hover = OnOutline(g, vp);
    DrawHitMark(g, vp);
    return hover;
}

void Voronka::DrawHitMark(Graphics* g, ViewPort* vp) {
    // A Graphics without a surface serves only for measuring, so there is nothing to mark on it.
    if (!hover || !g || !vp || !g->HasSurface()) return;
    g->SetTransform(vp->GetMatrix());
    DrawOutline(g, thickPen);
}

void Voronka::DrawRimCurve(Graphics* g, const std::vector<QPointF>& through, bool closed) const {
    if (closed)
        g->DrawClosedCurve(thinPen, through, kRimTension);
    else
        g->DrawCurve(thinPen, through, kOpenTension);
}

bool Voronka::SnapToCraterNode(Graphics* g, ViewPort* vp) {
    if (!SnapToNode(g, vp, true, true)) return false;
    if (nodeUnderCursor && nodeUnderCursor->AsNodePoint() && !nodeUnderCursor->IsA(ShapeKinds::TsNode)) return true;
    // The search had accepted this node, so its result is undone here; otherwise a caller would
    // find a refused node under the cursor. The snap marks are left alone, and the preview still
    // rings it.
    snapped = false;
    nodeUnderCursor = nullptr;
    return false;
}

std::vector<PointD> Voronka::GetPoints() const {
    if (!HasAllNodes()) return {};
    std::vector<QPointF> rim;
    for (int i = 0; i < 4; ++i) {
        const PointD p = CornerDrawPoint(i);
        // Here y is not negated, because the bounds are wanted in world coordinates.
        rim.emplace_back(p.x, p.y);
    }
    // The bounds of the rim as it is drawn, so a fit shows all of it.
    GraphicsPath path;
    path.AddClosedCurve(rim, kRimTension);
    const QRectF b = path.GetBounds();
    // QRectF calls its smaller y the top, which is the lower edge when y points up: bounds from y
    // = 2 to y = 9 start at the corner with y = 2.
    return {{b.left(), b.top()}, {b.right(), b.top()}, {b.right(), b.bottom()}, {b.left(), b.bottom()}};
}

// --- creation and picking ---

void Voronka::TakeNode(int i, Shape* node, const DimPoint& at) {
    SetNode(i, node);
    // Appended, so nodes must be taken in the order 0 to 4 for points[i] to belong to corner i.
    // The crater tool ensures it by passing its step as the index.
    points.push_back(at);
}

void Voronka::OnComplete() {
    CraterWizard* wizard = OpenCraterWizard();
    if (!wizard) return;
    ManagPlan* plan = ShownPlan();
    // Written before loading, since the wizard is given the crater itself. It is 0 when no plan is
    // on show.
    number = plan ? plan->VoronkaIndex(this) : 0;
    wizard->LoadCrater(GetNodePoints(), *this);
}

void Voronka::OnEditClick(ViewPort* vp) {
    // The hover flag is taken at the click point, as the paint left it there or not.
    if (editState == kEditIdle) hover = OnOutline(nullptr, vp);
    CraterWizard* wizard = OpenCraterWizard();
    // Outside the idle state the flag from the last hit test decides, as it is not taken afresh.
    if (!hover || !wizard) return;
    ManagPlan* plan = ShownPlan();
    number = plan ? plan->VoronkaIndex(this) : 0;
    wizard->LoadCrater(GetNodePoints(), *this);
}

void Voronka::SetPrintColors(bool black) {
    const QColor c = black ? QColor::fromRgba(0xFF000000u) : CraterColor();
    // Fixed widths replace those derived from the frame's line width, and no method of the class
    // puts the earlier ones back.
    thinPen = Pen(c, kPrintThinWidth);
    thickPen = Pen(c, kPrintThickWidth);
}

// --- XML ---

XmlDoc::Position Voronka::WriteXml(XmlDoc& doc) {
    if (!HasAllNodes()) return XmlDoc::Position();
    XmlDoc::Position end = doc.AddChild(doc.RootEnd(), "Object");
    doc.AddAttr(end, "type", "Voronka");
    XmlAddValue<int>(doc, end, "orientNumber", orientNumber);
    for (int i = 0; i < kCraterNodeCount; ++i) {
        // Tags count from 1, so the rim is n1 to n4 and the bottom n5.
        XmlDoc::Position n = doc.AddChild(end, "n" + std::to_string(i + 1));
        Corner(i)->WriteXml(doc, n);
    }
    XmlAddValue<bool>(doc, end, "bSetParam", bSetParam);
    // An uncalculated crater ends here with its flag written as false and no sizes or layers.
    if (!bSetParam) return end;
    XmlAddValue<double>(doc, end, "rPrin", R);
    XmlAddValue<double>(doc, end, "hPrin", H);
    XmlAddValue<double>(doc, end, "glubina", h);
    for (const CraterLayer& l : layers) {
        XmlDoc::Position v = doc.AddChild(end, "vsloi");
        XmlAddValue<int>(doc, v, "icomb", l.soil);
        XmlAddValue<double>(doc, v, "z", l.height);
        XmlAddValue<double>(doc, v, "k", l.q);
        XmlAddValue<bool>(doc, v, "bMerz", l.frozen);
    }
    return end;
}

// Corners and layers are gathered and checked before a crater is made. A rejected element
// therefore builds no crater, whose destructor would report a deletion to an open wizard.
std::unique_ptr<Voronka> ReadVoronka(const XmlDoc& doc, const XmlDoc::LineRange& object, ManagPlan& plan,
                                     const PhotoNumberMap& photoNumber) {
    std::array<Shape*, kCraterNodeCount> nodes{};
    std::vector<DimPoint> corners;
    for (int i = 0; i < kCraterNodeCount; ++i) {
        const auto found = doc.FindChildren(object, "n" + std::to_string(i + 1));
        if (found.empty()) return nullptr;
        DimPoint p = ReadDimPoint(doc, found.front());
        // Entered without ids, as an untied place; the numbered original replaces it below only if
        // its node cannot be found.
        corners.push_back(DimPoint(p.x, p.y, p.z, kNotSet, kNotSet, kNotSet, kNotSet));
        // A corner stored untied stands where it was stored.
        if (p.nodeNumber == kNotSet) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return nullptr;
            continue;
        }
        // Stored photograph numbers must be translated before the node lookup, which matches on
        // them. Values of 0 or less name no photograph and pass unchanged.
        if (photoNumber) {
            if (p.page1 > 0) p.page1 = photoNumber(p.page1);
            if (p.page2 > 0) p.page2 = photoNumber(p.page2);
            if (p.page3 > 0) p.page3 = photoNumber(p.page3);
        }
        Shape*& node = nodes[static_cast<std::size_t>(i)];
        node = FindNodeInPlan(plan, p);
        if (node && node->AsNodePoint()) continue;
        // A node the plan does not hold: the corner stands where it was stored, still
        // naming the node, which the opening unties and names.
        node = nullptr;
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return nullptr;
        corners.back() = p;
    }
    std::vector<CraterLayer> layers;
    for (const XmlDoc::LineRange& v : doc.FindChildren(object, "vsloi")) {
        CraterLayer l;
        const double soil = NumberOf(doc, v, "icomb").value_or(0.0);
        // Checked as a double before the cast, which is undefined for values an int cannot hold;
        // the negated form also rejects NaN. A fraction is cut, so 3.7 becomes row 3, and a
        // missing "icomb" becomes row 0.
        if (!(soil >= 0.0 && soil < kSoilCount)) return nullptr;  // not a row of the soil table
        l.soil = static_cast<int>(soil);
        l.height = NumberOf(doc, v, "z").value_or(0.0);
        l.q = NumberOf(doc, v, "k").value_or(0.0);
        l.frozen = NumberOf(doc, v, "bMerz").value_or(0.0) != 0.0;
        layers.push_back(l);
    }
    auto crater = std::make_unique<Voronka>();
    if (const auto o = NumberOf(doc, object, "orientNumber")) crater->orientNumber = ClampToInt(*o);
    // Untied corners keep their stored places; a crater on five nodes takes its points
    // from them.
    if (std::find(nodes.begin(), nodes.end(), nullptr) != nodes.end()) crater->points = std::move(corners);
    // Null entries go through SetNode as well, which leaves their numbers at kNotSet.
    for (int i = 0; i < kCraterNodeCount; ++i) crater->SetNode(i, nodes[static_cast<std::size_t>(i)]);
    crater->planFlag = true;
    // Without this flag the layers read above are dropped, though a bad soil row among them has
    // already rejected the crater.
    if (const auto set = NumberOf(doc, object, "bSetParam")) {
        crater->bSetParam = *set != 0.0;
        crater->R = NumberOf(doc, object, "rPrin").value_or(0.0);
        crater->H = NumberOf(doc, object, "hPrin").value_or(0.0);
        crater->h = NumberOf(doc, object, "glubina").value_or(0.0);
        crater->layers = std::move(layers);
    }
    return crater;
}
