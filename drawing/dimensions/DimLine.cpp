/*
 * Keeps a straight dimension between two ends, from the clicks through drawing to XML. The first
 * two points hold the measured ends in world coordinates, refreshed from the nodes where an end
 * can be found, and the leader is rebuilt from them by its kept distance and side. Leader and text
 * are drawn in drawing coordinates under the view matrix on a plan, and in device pixels without a
 * transform on a photograph. DrawText stores the text box in that same frame for the hit test and
 * the outline, so these follow the last drawing.
 */
#include "drawing/dimensions/DimLine.h"

#include <cmath>

#include "geometry/Geometry.h"
#include "geometry/PictureTurn.h"
#include "model/frame/FrameState.h"
#include "model/manag/Manag.h"
#include "model/manag/DimensionEnd.h"
#include "model/shape/ShapeList.h"
#include "model/shape/ViewPort.h"
#include "model/xml/XmlValue.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Graphics.h"

namespace {

// World y points up and drawing y down; the x axis is shared.
PointD Drawing(PointD world) { return PointD(world.x, -world.y); }
QPointF Q(PointD p) { return QPointF(p.x, p.y); }

}  // namespace

DimLine::DimLine() : penWidth(Frame().Data().dimWid) {
    const CommonData& data = Frame().Data();
    r = data.rDimLine;
    g = data.gDimLine;
    b = data.bDimLine;
    RebuildPensWidth(penWidth);
    endRecord1.number = kNotSet;
    endRecord1.label = "-1000";
    endRecord2.number = kNotSet;
    endRecord2.label = "-1000";
}

DimLine::DimLine(const DimLine& other)
    : StraightDimension(other),
      endRecord1(other.endRecord1),
      endRecord2(other.endRecord2),
      textOrigin(other.textOrigin),
      iLine(other.iLine),
      penWidth(other.penWidth) {}

DimLine::~DimLine() = default;

// --- value and pens ---

void DimLine::SetValue(double v) {
    value = v;
    SetText();
}

// The format setting is read at this moment, so a later change of it shows only after the next
// call.
void DimLine::SetText() { text = FormatDouble(value, Frame().Data().iZnak); }

void DimLine::RebuildPensWidth(float width) {
    penWidth = width;
    MakePens(width);
}

void DimLine::RebuildPens() { RebuildPensWidth(Frame().Data().dimWid); }

void DimLine::SetPrintColors(bool printing) {
    // A print uses black on a plan and white on a photograph, whatever the own colour is.
    ApplyPenColor(printing ? (planFlag ? QColor(0, 0, 0, 255) : QColor(255, 255, 255, 255)) : OwnColor());
}

// --- ends and leader ---

std::optional<EndPlace> DimLine::End(std::size_t k) const { return DimensionEnd(*this, k, EndUntied(k), planFlag); }

// Brings the stored ends up to date and then rebuilds the leader. An empty list is filled only
// when both ends and both nodes are there; after that each end found overwrites its own point, and
// an end not found keeps its last coordinates. With fewer than two points the leader stays as it
// was.
void DimLine::ComputeLeader() {
    const auto a = End(0), bEnd = End(1);
    if (points.empty() && a && bEnd && boundNode1 && boundNode2) {
        // The nodes' own ids, so that reports and lookups name the right nodes.
        for (const auto& [node, at] : {std::pair{boundNode1, *a}, std::pair{boundNode2, *bEnd}}) {
            DimPoint p = node->AsNodePoint()->GetDimPoint();
            p.x = at.drawn.x;
            p.y = at.drawn.y;
            points.push_back(p);
        }
    }
    if (a && !points.empty()) {
        points[0].x = a->drawn.x;
        points[0].y = a->drawn.y;
    }
    if (bEnd && points.size() > 1) {
        points[1].x = bEnd->drawn.x;
        points[1].y = bEnd->drawn.y;
    }
    if (points.size() < 2) return;
    leader.Apply(PointD(points[0].x, points[0].y), PointD(points[1].x, points[1].y));
}

// An example of the changing sign: for the segment (0,0)-(4,4) a leader end at (-1,1) has the side
// value -1 - 1 = -2. After a quarter turn counter-clockwise the slope is -1 and the end is at
// (-1,-1), which gives 1 + 1 = 2.
void DimLine::FollowPictureTurn(const PictureTurn& turn) {
    Shape::FollowPictureTurn(turn);
    if (points.size() < 2) return;
    // The side is kept as the sign of a slope test, which a turn can change: it is found
    // again from the turned leader.
    leader.PlaceFromClick(PointD(points[0].x, points[0].y), PointD(points[1].x, points[1].y),
                          turn.Apply(leader.end1));
    leader.end2 = turn.Apply(leader.end2);
}

void DimLine::PlaceLeader(ViewPort* vp) {
    if (points.size() < 2) return;
    leader.PlaceFromClick(PointD(points[0].x, points[0].y), PointD(points[1].x, points[1].y), vp->mouseWorld);
}

void DimLine::UpdateFromNodes() {
    // An end that has no 3-D point (a photograph mark without its plan node) leaves the
    // value as it was.
    const auto a = End(0), bEnd = End(1);
    // The value changes only when both ends are found and have a distance in space; the leader is
    // rebuilt in either case.
    if (a && bEnd)
        if (const auto length = SpaceDistance(*a, *bEnd)) SetValue(*length);
    ComputeLeader();
}

// An end counts as untied only on a plan, when it has a stored point but neither a node nor a node
// number. A point that still carries a number while its node is absent is not untied, and WriteXml
// then writes nothing.
bool DimLine::EndUntied(std::size_t k) const {
    const Shape* node = k == 0 ? boundNode1 : boundNode2;
    return planFlag && !node && k < points.size() && points[k].nodeNumber == kNotSet;
}

// On a plan, an end whose node is deleted stays where it was drawn: its place is copied into the
// point and the numbers are unset, which makes EndUntied true once the node pointer is gone. The
// places are read before the base call, while the nodes can still be asked. The height comes from
// the node's 3-D point if it has one, else the old z stays.
void DimLine::ForgetReferencesTo(const DyingShapes& gone) {
    Shape* ends[2] = {boundNode1, boundNode2};
    for (std::size_t k = 0; k < 2; ++k) {
        if (!planFlag || !gone.Has(ends[k]) || k >= points.size()) continue;
        const auto place = NodeEnd(*this, ends[k]);
        DimPoint& p = points[k];
        if (place) p.x = place->drawn.x, p.y = place->drawn.y;
        p = DimPoint(p.x, p.y, place && place->point ? place->point->z : p.z, kNotSet, kNotSet, kNotSet, kNotSet);
    }
    StraightDimension::ForgetReferencesTo(gone);
}

void DimLine::SetNodes(Shape* a, Shape* bNode) {
    const NodePoint* na = a ? a->AsNodePoint() : nullptr;
    const NodePoint* nb = bNode ? bNode->AsNodePoint() : nullptr;
    // Both shapes must be node points; otherwise nothing is changed.
    if (!na || !nb) return;
    boundNode1 = a;
    boundNode2 = bNode;
    const PointD pa = na->DrawPoint(), pb = nb->DrawPoint();
    // The points are appended while the leader reads the first two of the list, so the list has to
    // be empty before this call.
    points.push_back(DimPoint(pa.x, pa.y, 0.0, na->Number(), 1, 2, kNotSet));
    points.push_back(DimPoint(pb.x, pb.y, 0.0, nb->Number(), 1, 2, kNotSet));
    points.push_back(DimPoint::DimPointXY(pb.x, pb.y));
    redoPoints.clear();
    // Distance 0 puts both leader ends on the measured points, and Draw then strokes the segment
    // itself. The value is not computed here; UpdateFromNodes does that.
    leader.legDist = 0.0;
    ComputeLeader();
}

// --- construction and editing ---

void DimLine::TakeFirstEnd(const DimPoint& p, Shape* node) {
    points.push_back(p);
    boundNode1 = node;
    if (!planFlag) RebuildPensWidth(kPhotoDimPenWidth);
}

void DimLine::TakeSecondEnd(const DimPoint& p, Shape* node) {
    points.push_back(p);
    boundNode2 = node;
    // Comes after the point and the node are stored, because value and leader are both worked out
    // from them.
    UpdateFromNodes();
}

void DimLine::TakeLeaderPoint(PointD at) {
    points.push_back(DimPoint::DimPointXY(at.x, at.y));
    // Needs both ends taken before, since the first two points are read unchecked. The click fixes
    // distance and side; ComputeLeader then applies them to the ends as the nodes give them now.
    leader.PlaceFromClick(PointD(points[0].x, points[0].y), PointD(points[1].x, points[1].y), at);
    ComputeLeader();
}

void DimLine::OnEditClick(ViewPort* vp) {
    if (!Frame().Data().bShowDimLine) return;
    // The first click on the hovered text starts the move and the next one, wherever it falls,
    // places the leader. In between Draw follows the mouse and the stored leader stays unchanged.
    if (hover && editState == kEditIdle) {
        BeginEdit(kEditMoveLeader);
    } else if (editState == kEditMoveLeader) {
        PlaceLeader(vp);
        EndEdit();
    }
}

// --- drawing ---

PointD DimLine::ToFrame(ViewPort* vp, PointD world) const {
    // The plan's view matrix is left to the graphics transform, whereas a photograph's points are
    // mapped here and drawn untransformed. Doing both would apply the view twice.
    const PointD d = Drawing(world);
    if (planFlag) return d;
    const QPointF c = vp->GetMatrix().Map(Q(d));
    return PointD(c.x(), c.y());
}

// q1 and q2 must already be in the frame that ToFrame gives, as the transform set here fits only
// that one; the measured points are converted here.
void DimLine::StrokeDimension(Graphics* g, ViewPort* vp, PointD q1, PointD q2, bool withExtensions) {
    const PointD p0 = ToFrame(vp, PointD(points[0].x, points[0].y));
    const PointD p1 = ToFrame(vp, PointD(points[1].x, points[1].y));
    if (planFlag)
        g->SetTransform(vp->GetMatrix());
    else
        g->ResetTransform();
    g->DrawLine(CappedPen(planFlag ? WorldDimCap() : DeviceDimCap()), Q(q1), Q(q2));
    if (withExtensions) {
        g->DrawLine(extPen, Q(q1), Q(p0));
        g->DrawLine(extPen, Q(q2), Q(p1));
    }
}

void DimLine::DrawText(Graphics* g, ViewPort* vp, PointD e1, PointD e2) {
    const CommonData& data = Frame().Data();
    const Font font("Arial", planFlag ? data.dimFontPlan * 16.0 : data.dimFontView * 18.0);
    const QString s = QString::fromStdString(text);
    const QRectF size = g->MeasureString(s, font);
    const DimTextPlace place = PlaceDimensionText(e1, e2, size.width(), size.height());
    // Kept for HitTest and OutlineBox, in the frame of e1 and e2.
    textOrigin = place.origin;
    textBox = place.box;
    const Matrix view = vp->GetMatrix();
    DrawValueText(*g, s, font, place, planFlag ? &view : nullptr);
}

void DimLine::DrawWithLeaderAt(Graphics* g, ViewPort* vp, PointD l) {
    const PointD d0 = Drawing(PointD(points[0].x, points[0].y));
    const PointD d1 = Drawing(PointD(points[1].x, points[1].y));
    // The feet are found in drawing coordinates and only then mapped to pixels for a photograph.
    // The leader is not touched, so this serves as a preview.
    auto [q1, q2] = DimensionLineThrough(d0, d1, Drawing(l));
    if (!planFlag) {
        const Matrix m = vp->GetMatrix();
        const QPointF a = m.Map(Q(q1)), c = m.Map(Q(q2));
        q1 = PointD(a.x(), a.y());
        q2 = PointD(c.x(), c.y());
    }
    StrokeDimension(g, vp, q1, q2, true);
    DrawText(g, vp, q1, q2);
}

void DimLine::OutlineBox(Graphics* g, ViewPort* vp) {
    if (!g->HasSurface()) return;
    // The same choice of transform as for the text, since textBox is held in that frame.
    if (planFlag)
        g->SetTransform(vp->GetMatrix());
    else
        g->ResetTransform();
    DrawTextOutline(*g, textBox);
}

void DimLine::Draw(Graphics* g, ViewPort* vp) {
    if (!Frame().Data().bShowDimLine || points.size() < 2) return;
    g->SetTransform(vp->GetMatrix());
    if (editState == kEditMoveLeader) {
        DrawWithLeaderAt(g, vp, vp->mouseWorld);
    } else if (leader.legDist > 0.0) {
        const PointD e1 = ToFrame(vp, leader.end1), e2 = ToFrame(vp, leader.end2);
        StrokeDimension(g, vp, e1, e2, true);
        DrawText(g, vp, e1, e2);
    } else {
        // Without leader the segment itself is drawn in world units.
        const PointD p0 = Drawing(PointD(points[0].x, points[0].y));
        const PointD p1 = Drawing(PointD(points[1].x, points[1].y));
        g->DrawLine(CappedPen(WorldDimCap()), Q(p0), Q(p1));
        DrawText(g, vp, ToFrame(vp, leader.end1), ToFrame(vp, leader.end2));
    }
    if (hover) OutlineBox(g, vp);
}

// Sets no transform of its own: both points are in drawing coordinates, so the view matrix has to
// be installed by the caller.
void DimLine::DrawToCursor(Graphics* g, ViewPort* vp) {
    if (points.empty()) return;
    g->DrawLine(CappedPen(WorldDimCap()), Q(Drawing(PointD(points[0].x, points[0].y))), Q(vp->mouseDraw));
}

bool DimLine::HitTest(Graphics* g, ViewPort* vp) {
    // While the leader is being moved, or with dimensions hidden, nothing is hit and an old hover
    // is cleared.
    if (!Frame().Data().bShowDimLine || editState != kEditIdle) {
        hover = false;
        return false;
    }
    // The mouse position is taken in the frame of textBox: drawing coordinates on a plan, client
    // pixels on a photograph.
    const PointD p = planFlag ? vp->mouseDraw : vp->mouseClient;
    hover = TextBoxHolds(p);
    DrawHitMark(g, vp);
    return hover;
}

void DimLine::DrawHitMark(Graphics* g, ViewPort* vp) {
    if (hover && g) OutlineBox(g, vp);
}

// --- XML ---

XmlDoc::Position DimLine::WriteXml(XmlDoc& doc) {
    const NodePoint* a = boundNode1 ? boundNode1->AsNodePoint() : nullptr;
    const NodePoint* bn = boundNode2 ? boundNode2->AsNodePoint() : nullptr;
    // Untied ends are looked for first, because they need their points stored. An end that has no
    // node and is not untied either yields an empty position and no element.
    if ((!a && EndUntied(0)) || (!bn && EndUntied(1))) return WriteUntiedXml(doc);
    if (!a || !bn) return XmlDoc::Position();
    XmlDoc::Position end = doc.AddChild(doc.RootEnd(), "Object");
    doc.AddAttr(end, "type", "DimLine");
    XmlAddValue<int>(doc, end, "orientNumber", orientNumber);
    XmlAddValue<int>(doc, end, "numbera", a->Number());
    XmlAddValue<int>(doc, end, "numberb", bn->Number());
    XmlAddValue<int>(doc, end, "page1a", a->Page1());
    XmlAddValue<int>(doc, end, "page2a", a->Page2());
    XmlAddValue<int>(doc, end, "page1b", bn->Page1());
    XmlAddValue<int>(doc, end, "page2b", bn->Page2());
    if (!planFlag) {
        // The photograph is looked up by the list of the first node, and by the dimension's own
        // list if that finds none.
        Manag* photo = a->PairList() ? Frame().FindManagByShapeList(a->PairList()) : nullptr;
        if (!photo && owner) photo = Frame().FindManagByShapeList(owner);
        if (photo) XmlAddValue<int>(doc, end, "zavodNumber", Frame().PhotoNumberOf(photo));
    }
    if (boundNode1->IsA(ShapeKinds::MapNodeMono)) XmlAddValue<int>(doc, end, "managNumbera", a->PhotoNumber());
    if (boundNode2->IsA(ShapeKinds::MapNodeMono)) XmlAddValue<int>(doc, end, "managNumberb", bn->PhotoNumber());
    WriteLeaderAndColor(doc, end);
    return end;
}

// Only distance and side are stored for the leader, as Apply can build both ends from them and the
// measured points.
void DimLine::WriteLeaderAndColor(XmlDoc& doc, XmlDoc::Position end) const {
    XmlAddValue<double>(doc, end, "legDist", leader.legDist);
    XmlAddValue<double>(doc, end, "legZn", leader.legZn);
    XmlAddValue<int>(doc, end, "iLine", iLine);
    XmlAddValue<int>(doc, end, "rc", r);
    XmlAddValue<int>(doc, end, "gc", g);
    XmlAddValue<int>(doc, end, "bc", b);
}

XmlDoc::Position DimLine::WriteUntiedXml(XmlDoc& doc) {
    XmlDoc::Position end = doc.AddChild(doc.RootEnd(), "Object");
    doc.AddAttr(end, "type", "DimLine");
    XmlAddValue<int>(doc, end, "orientNumber", orientNumber);
    // An untied end is named by no node: its numbers are unset and its point is stored.
    const DimPoint ends[2] = {StoredEnd(0), StoredEnd(1)};
    const char* suffix[2] = {"a", "b"};
    const Shape* nodes[2] = {boundNode1, boundNode2};
    // Each end is written by itself, so one may be tied and the other not. With the first on node
    // 12 and the second untied, numbera is 12, numberb is kNotSet, and only vecEnd is added with a
    // point.
    for (std::size_t k = 0; k < 2; ++k) {
        const NodePoint* n = nodes[k] ? nodes[k]->AsNodePoint() : nullptr;
        const std::string s = suffix[k];
        XmlAddValue<int>(doc, end, "number" + s, n ? n->Number() : kNotSet);
        XmlAddValue<int>(doc, end, "page1" + s, n ? n->Page1() : kNotSet);
        XmlAddValue<int>(doc, end, "page2" + s, n ? n->Page2() : kNotSet);
        if (n && nodes[k]->IsA(ShapeKinds::MapNodeMono)) XmlAddValue<int>(doc, end, "managNumber" + s, n->PhotoNumber());
        if (!n) ends[k].WriteXml(doc, doc.AddChild(end, k == 0 ? "vecBeg" : "vecEnd"));
    }
    WriteLeaderAndColor(doc, end);
    return end;
}

