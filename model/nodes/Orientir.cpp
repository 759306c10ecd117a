/*
 * Keeps the points of a measuring triangle, tests their turning direction, draws and picks them,
 * and stores them as XML. Clicks add vertices, which move between two lists when taken back or
 * given back; UpdateComplete then refreshes the finished state. HitTest has to run before
 * FindVertexUnderCursor, ForMarkedVertices, HoverLook and OnEditClick, which read the hover flags.
 * While the plan shows the side view, sideMark stands in for the third vertex in picking and
 * drawing.
 */
#include "model/nodes/Orientir.h"

#include <QPointF>
#include <cmath>

#include "geometry/Geometry.h"
#include "model/frame/FrameState.h"
#include "model/shape/ViewPort.h"
#include "model/xml/XmlValue.h"
#include "platform/graphics/Graphics.h"
#include "platform/host/HostServices.h"

const char* const kClockwiseMessage =
    "Точки мерного объекта указаны по часовой стрелке.\nУкажите точки против часовой стрелки!";

namespace {

constexpr double kCcwTolerance = 1e-4;

// 1..4; the boundaries pi/2, pi, 3 pi/2 belong to the higher quadrant.
int Quadrant(double a) {
    // Expects an angle from 0 up to 2 pi; a negative one would fall in quadrant 1 and a larger one
    // in quadrant 4.
    if (a < kPi / 2) return 1;
    if (a < kPi) return 2;
    if (a < 3 * kPi / 2) return 3;
    return 4;
}

// The counter-clockwise turn from a to b, in (0, 2 pi].
double TurnFrom(double a, double b) {
    // Within one quadrant the sizes decide, and equal angles give a full turn, not zero. From 225
    // to 135 degrees the quadrants are 3 and 2, so the next line gives 360 - 225 + 135 = 270.
    if (Quadrant(a) == Quadrant(b)) return a < b ? b - a : kTwoPi - (a - b);
    if (Quadrant(a) >= Quadrant(b)) return kTwoPi - a + b;
    return b - a;
}

// False also when a radius is NaN, which sends the caller to the sign of the area.
bool Agree(double r1, double r2) { return std::fabs(r1 - r2) <= kCcwTolerance; }

std::unique_ptr<MapNodeOrient> CopyVertex(const MapNodeOrient& v) { return std::make_unique<MapNodeOrient>(v); }

std::vector<std::unique_ptr<MapNodeOrient>> CopyAll(const std::vector<std::unique_ptr<MapNodeOrient>>& from) {
    std::vector<std::unique_ptr<MapNodeOrient>> out;
    for (const auto& v : from) out.push_back(CopyVertex(*v));
    return out;
}

void WriteVertex(XmlDoc& doc, XmlDoc::Position end, const char* name, const PointD& p) {
    XmlDoc::Position at = doc.AddChild(end, name);
    XmlAddFixed(doc, at, "x", p.x, 6);
    XmlAddFixed(doc, at, "y", p.y, 6);
}

}  // namespace

Orientir::Orientir() { layer = 10; }

Orientir::Orientir(const Orientir& other)
    : Shape(other),
      sideMark(other.sideMark),
      vertices(CopyAll(other.vertices)),
      redo(CopyAll(other.redo)),
      sidePen(other.sidePen),
      cursorPen(other.cursorPen) {}

// --- the counter-clockwise test ---

bool Orientir::CheckCounterClockwise(const std::vector<PointD>& points) {
    if (points.size() < 3) return true;
    const double a = points[0].x, b = points[0].y, c = points[1].x, d = points[1].y, e = points[2].x,
                 f = points[2].y;
    // Twice the signed area, positive for counter-clockwise with y up: (0,0), (1,0), (0,1) gives
    // 1. It is also a divisor of y0, so the collinear case must leave first.
    const double g = a * d + c * f + e * b - a * f - c * b - e * d;
    if (std::fabs(g) < kCcwTolerance) return true;  // collinear

    const double y0 = (e * c * e - e * c * c + a * a * e - e * a * e + c * a * c - c * a * a + f * c * f - f * a * f +
                       d * a * d - b * c * b + b * e * b - e * d * d) /
                      (2 * g);
    // The centre's x comes from A and B, dividing by their difference in x; when that is close to
    // zero, B and C are used instead. For (0,0), (1,0), (0,1) the centre is (0.5, 0.5).
    const double x0 = std::fabs(a - c) < kCcwTolerance
                          ? (e * e + f * f - c * c - d * d + 2 * y0 * d - 2 * y0 * f) / (2 * (e - c))
                          : (c * c + d * d - a * a - b * b + 2 * y0 * b - 2 * y0 * d) / (2 * (c - a));
    const PointD o(x0, y0);
    const double rA = Distance2D(o, points[0]), rB = Distance2D(o, points[1]), rC = Distance2D(o, points[2]);
    // A circumcentre that does not hold the three points is rounding noise (nearly
    // collinear marks far from the origin): the sign of the cross product decides.
    if (!(Agree(rA, rB) && Agree(rB, rC) && Agree(rA, rC))) return g > 0;

    const double alphaA = DirectionAngle(o, points[0]);
    const double alphaB = DirectionAngle(o, points[1]);
    const double alphaC = DirectionAngle(o, points[2]);
    // Going counter-clockwise from A, B must be met before C. With directions of 225, 315 and 135
    // degrees for A, B and C, the turns are 270 to C and 90 to B, so the order passes.
    return TurnFrom(alphaA, alphaC) > TurnFrom(alphaA, alphaB);
}

bool Orientir::CheckCounterClockwise(const std::vector<std::unique_ptr<MapNodeOrient>>& list) {
    std::vector<PointD> points;
    for (const auto& v : list) points.push_back(v->drawPoint);
    return CheckCounterClockwise(points);
}

// --- construction by clicks ---

void Orientir::AddVertex(std::unique_ptr<MapNodeOrient> vertex) {
    redo.clear();
    vertices.push_back(std::move(vertex));
}

// Both lists work as stacks: after A, B, C, two calls leave C then B in redo, and GiveBackVertex
// returns B first. The vertex object changes owner without being copied, so pointers to it stay
// valid. The complete flag is left to UpdateComplete.
bool Orientir::TakeBackVertex() {
    if (vertices.empty()) return false;
    redo.push_back(std::move(vertices.back()));
    vertices.pop_back();
    return true;
}

bool Orientir::GiveBackVertex() {
    if (redo.empty()) return false;
    vertices.push_back(std::move(redo.back()));
    redo.pop_back();
    return true;
}

void Orientir::UpdateComplete() {
    complete = vertices.size() >= 3;
    if (complete)
        for (auto& v : vertices) v->editState = kEditIdle;
}

// --- queries ---

std::vector<PointD> Orientir::DrawnPoints() const {
    std::vector<PointD> points;
    for (const auto& v : vertices) points.push_back(v->drawPoint);
    return points;
}

std::vector<PointD> Orientir::GetPoints() const { return DrawnPoints(); }

MapNodeOrient* Orientir::Vertex(int n) const {
    // -1 gives index 0 and -3 gives index 2; 0 and positive numbers give a negative index and so
    // null.
    const int index = -n - 1;
    if (index < 0 || index >= static_cast<int>(vertices.size())) return nullptr;
    return vertices[static_cast<size_t>(index)].get();
}

Shape* Orientir::GetVertexByNumber(int n) {
    if (n == -3 && Frame().Data().vidPlan == 2) return &sideMark;
    return Vertex(n);
}

MapNodeOrient* Orientir::ResolveVertexPoint(const Shape* vertex) {
    // A missing vertex is null here, so the tests below first ask that the argument is not null;
    // otherwise null would match an empty place.
    MapNodeOrient* a = Vertex(-1);
    MapNodeOrient* b = Vertex(-2);
    MapNodeOrient* c = Vertex(-3);
    if (vertex && vertex == a) return a;
    if (vertex && vertex == b) return b;
    if (vertex && (vertex == c || vertex == &sideMark) && Frame().Data().vidPlan != 2) return c;
    return &sideMark;
}

// vidPlan alone is not enough: an object in another list, such as a photograph's, must keep its
// normal vertices while the plan shows the side view.
bool Orientir::InSideView() const {
    if (Frame().Data().vidPlan != 2) return false;
    ManagSeam* plan = Frame().ViewSeam(ViewSide::Plan);
    return plan && owner == &plan->PointList();
}

bool Orientir::OnPlan() const { return planFlag || (!vertices.empty() && vertices.front()->planFlag); }

// Tests no position itself. The first hovered vertex in search order wins, and point and number
// stay untouched when none is hovered.
bool Orientir::FindVertexUnderCursor(PointD& point, int& number) {
    std::vector<MapNodeOrient*> searched;
    if (InSideView()) {
        for (int n : {-1, -2})
            if (MapNodeOrient* v = Vertex(n)) searched.push_back(v);
        searched.push_back(&sideMark);
    } else {
        for (auto& v : vertices) searched.push_back(v.get());
    }
    for (MapNodeOrient* v : searched) {
        if (!v->hover) continue;
        point = v->drawPoint;
        number = v->number;
        return true;
    }
    return false;
}

// --- drawing ---

void Orientir::Draw(Graphics* g, ViewPort* vp) {
    if (!g || !vp || !Frame().Data().bShowOrient) return;
    g->SetTransform(vp->GetMatrix());
    const std::vector<PointD> p = DrawnPoints();
    auto at = [&](size_t k) { return QPointF(p[k].x, -p[k].y); };
    if (InSideView()) {
        if (p.size() >= 2) g->DrawLine(sidePen, at(0), at(1));
        for (int n : {-1, -2})
            if (MapNodeOrient* v = Vertex(n)) v->Draw(g, vp);
        sideMark.Draw(g, vp);
        return;
    }
    // With fewer than three vertices (after taking one back) only the sides present.
    for (size_t k = 0; k + 1 < p.size(); ++k) g->DrawLine(sidePen, at(k), at(k + 1));
    if (p.size() == 3) g->DrawLine(sidePen, at(2), at(0));
    for (auto& v : vertices) {
        g->SetTransform(vp->GetMatrix());
        v->Draw(g, vp);
    }
}

// --- hit test and editing ---

bool Orientir::HitTest(Graphics* g, ViewPort* vp) {
    if (!Frame().Data().bShowOrient) {
        hover = false;
        return false;
    }
    if (OnPlan()) {
        // On a plan every vertex takes its hover flag for snapping; the object itself is not hovered.
        if (InSideView()) {
            for (int n : {-1, -2})
                if (MapNodeOrient* v = Vertex(n)) v->HitTest(g, vp);
            sideMark.HitTest(g, vp);
        } else {
            for (auto& v : vertices) v->HitTest(g, vp);
        }
        hover = false;
        return false;
    }
    bool hit = false;
    // Stops at the first hit, so later vertices are not tested and keep their earlier flags; this
    // is why ForMarkedVertices must stop at the same vertex.
    for (auto& v : vertices) {
        if (v->HitTest(g, vp)) {
            hit = true;
            break;
        }
    }
    hover = hit;
    return hit;
}

// Self is the const or the non-const class, so that AddSnapMarks and DrawHitMark share one walk.
// Off a plan the hovered vertex is still visited before the walk ends.
template <class Self, class Visit>
void Orientir::ForMarkedVertices(Self& self, Visit visit) {
    if (!Frame().Data().bShowOrient) return;
    if (!self.OnPlan()) {
        for (const auto& v : self.vertices) {
            visit(*v);
            if (v->hover) return;
        }
        return;
    }
    if (self.InSideView()) {
        for (int n : {-1, -2})
            if (MapNodeOrient* v = self.Vertex(n)) visit(*v);
        visit(self.sideMark);
        return;
    }
    for (const auto& v : self.vertices) visit(*v);
}

void Orientir::AddSnapMarks(std::vector<SnapMark>& marks) const {
    // A vertex not hovered adds no ring.
    ForMarkedVertices(*this, [&](const MapNodeOrient& v) { v.AddSnapMarks(marks); });
}

void Orientir::DrawHitMark(Graphics* g, ViewPort* vp) {
    ForMarkedVertices(*this, [&](MapNodeOrient& v) { v.DrawHitMark(g, vp); });
}

// One bit per flag: 1 for the object, 2, 4 and 8 for three vertices, then 16 for sideMark. Object
// and second vertex hovered give 5. With fewer vertices sideMark takes a lower bit.
unsigned Orientir::HoverLook() const {
    unsigned look = hover ? 1u : 0u;
    unsigned bit = 2u;
    for (const auto& v : vertices) {
        if (v->hover) look |= bit;
        bit <<= 1;
    }
    if (sideMark.hover) look |= bit;
    return look;
}

void Orientir::ClearMarks() {
    hover = false;
    for (auto& v : vertices) v->ClearMarks();
    sideMark.ClearMarks();
}

void Orientir::OnEditClick(ViewPort* vp) {
    if (!vp || (!hover && editState == kEditIdle)) return;
    editState = kEditMoveShape;
    // The views keep their place while every drop refits the photographs, and the
    // discrepancy list shows what each drop changes.
    FrameState& frame = Frame();
    if (!frame.PhotoViewsHoldFit()) {
        frame.HoldPhotoViewsFit();
        frame.OpenDeltaNodesDlgIfNone();
    }
    if (frame.Data().bShowOrient) {
        for (size_t k = 0; k < vertices.size(); ++k) {
            if (vertices[k]->editState != kEditMoveShape) continue;
            // The test runs on a copy with the cursor in place of the moving vertex, before the
            // vertices get the click, so a refused drop changes no point. A click made while no
            // vertex is moving is not tested.
            std::vector<PointD> moved = DrawnPoints();
            moved[k] = vp->mouseWorld;
            if (!CheckCounterClockwise(moved)) {
                Host().MessageBox(kClockwiseMessage);
                return;  // the vertex keeps moving
            }
        }
    }
    for (auto& v : vertices) v->OnEditClick(vp);
    if (!hover) editState = kEditIdle;
}

// --- colours, moves ---

void Orientir::SetPrintColors(bool mono) {
    sidePen.SetColor(QColor::fromRgba(mono ? kNodeBlack : 0xFF0000FFu));
    for (auto& v : vertices) v->SetPrintColors(mono);
}

void Orientir::Move(double dx, double dy, double dz) {
    for (auto& v : vertices) v->Move(dx, dy, dz);
}

void Orientir::Rotate(double angle, double cx, double cy) {
    for (auto& v : vertices) v->Rotate(angle, cx, cy);
}

void Orientir::FollowPictureTurn(const PictureTurn& turn) {
    for (auto& v : vertices) v->FollowPictureTurn(turn);
    // Taken-back vertices turn too, or GiveBackVertex would put one back at its place on the
    // unturned picture.
    for (auto& v : redo) v->FollowPictureTurn(turn);
}

void Orientir::RotateAboutX(double angle) {
    for (auto& v : vertices) v->RotateAboutX(angle);
}

void Orientir::RotateAboutY(double angle) {
    for (auto& v : vertices) v->RotateAboutY(angle);
}

void Orientir::ApplyMarkerSize() {
    if (vertices.size() != 3) return;
    for (auto& v : vertices) v->ApplyMarkerSize();
}

void Orientir::SetVertexMarkerSize(double size) {
    for (auto& v : vertices) v->SetMarkerSize(size);
}

// --- XML ---

XmlDoc::Position Orientir::WriteXml(XmlDoc& doc) {
    if (vertices.size() != 3) return XmlDoc::Position();
    XmlDoc::Position end = doc.AddChild(doc.RootEnd(), "Object");
    doc.AddAttr(end, "type", "Orientir");
    XmlAddValue<int>(doc, end, "orientNumber", orientNumber);
    WriteVertex(doc, end, "A", vertices[0]->drawPoint);
    WriteVertex(doc, end, "B", vertices[1]->drawPoint);
    WriteVertex(doc, end, "C", vertices[2]->drawPoint);
    return end;
}

bool Orientir::ReadVertexPoints(const XmlDoc& doc, const XmlDoc::LineRange& object, std::array<PointD, 3>& out) {
    std::array<PointD, 3> read;
    static const char* const names[3] = {"A", "B", "C"};
    bool complete = true;
    for (int k = 0; k < 3; ++k) {
        const std::vector<XmlDoc::LineRange> found = doc.FindChildren(object, names[k]);
        if (found.empty()) {
            doc.NoteMissing(object, names[k]);
            complete = false;
            continue;
        }
        // The search stands to the left of &&, so y is still looked up after x has failed. Of
        // several elements with one name the first counts.
        for (auto [key, value] : {std::pair{"x", &read[k].x}, std::pair{"y", &read[k].y}})
            complete = doc.FindNeededNumber(found.front(), key, *value) == XmlDoc::NumberFound::Read && complete;
    }
    // The result is written only as a whole, so a caller's earlier points survive a failed read.
    if (complete) out = read;
    return complete;
}
