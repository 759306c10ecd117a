/*
 * Joins two stereo marks of a photograph by an arrowed line, and draws, hit-tests, saves and
 * rereads it. An end comes in through StereoMarkAtCursor, then TakeEnd, which binds the mark and
 * copies its position into points. Drawing and hit testing work from those copied points, with y
 * negated for the view. Saving stores the numbers of the bound marks, not coordinates, so the
 * reader looks the marks up again in the photograph's list1, which has to hold them by then.
 */
#include "photogrammetry/OrientLine.h"

#include <cmath>
#include <optional>
#include <utility>

#include "model/frame/FrameState.h"
#include "model/manag/Manag.h"
#include "model/manag/ManagList.h"
#include "model/nodes/MapNode.h"
#include "model/nodes/TsNode.h"
#include "model/shape/NodePoint.h"
#include "model/shape/ViewPort.h"
#include "model/xml/XmlValue.h"
#include "platform/graphics/CustomLineCap.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/GraphicsPath.h"

namespace {

// One slot, built on the first call: a new handler replaces the former, and an empty function
// silences TellDone.
std::function<void(OrientLine&)>& DoneHandler() {
    static std::function<void(OrientLine&)> handler;
    return handler;
}

constexpr float kHitDashes[] = {5.0f, 1.0f};

// Only a stereo mark paired with another photograph can carry a stitching line's end.
MapNode* StereoMarkOf(Shape* s) {
    // The cast to MapNode can also pass the mono, orient and TsNode kinds, hence the three tests
    // after it. A null shape fails the first cast and comes back as null.
    auto* n = dynamic_cast<MapNode*>(s);
    if (!n || dynamic_cast<MapNodeMono*>(n) || dynamic_cast<MapNodeOrient*>(n) || dynamic_cast<TsNode*>(n) ||
        !n->pairList)
        return nullptr;
    return n;
}

std::optional<int> IntOf(const XmlDoc& doc, const XmlDoc::LineRange& e, const std::string& key) {
    double v = 0.0;
    // Missing and non-finite values both count as absent; a fraction is cut toward zero, so 2.9
    // gives 2.
    if (!doc.GetNumber(e, key, v) || !std::isfinite(v)) return std::nullopt;
    return static_cast<int>(v);
}

QPointF DeviceOf(const ViewPort& vp, const DimPoint& p) { return vp.GetMatrix().Map(QPointF(p.x, -p.y)); }

}  // namespace

void SetOrientLineDoneHandler(std::function<void(OrientLine& line)> handler) { DoneHandler() = std::move(handler); }

OrientLine::OrientLine() {
    const CommonData& data = Frame().Data();
    r = data.lineR, g = data.lineG, b = data.lineB;
    stripWidth = data.bLine1Pic ? -1.0 : data.lineStripWidth;
    hitWidth = data.lineWidth;
    dashStyle = Frame().lineDashStyle;
    MakePens();
}

// The members are listed by hand: a new field left out would start from its default in a clone.
// The pens are copied, not remade from the current settings.
OrientLine::OrientLine(const OrientLine& other)
    : Shape(other),
      stripWidth(other.stripWidth),
      hitWidth(other.hitWidth),
      dashStyle(other.dashStyle),
      arrowPen(other.arrowPen),
      hitBrush(other.hitBrush),
      hoverMark(other.hoverMark) {}

void OrientLine::MakePens() {
    // A yellow line with an open V at its second end; the V scales with the nominal width.
    arrowPen = Pen(QColor::fromRgba(0xFFFFFF00u), 3.0 * Frame().Data().dimWid);
    arrowPen.SetCustomEndCap(CustomLineCap({{-40.0, -160.0}, {0.0, -20.0}, {40.0, -160.0}}));
    hitBrush = Brush(QColor(r, g, b));
}

void OrientLine::SetColor(int r_, int g_, int b_) {
    r = r_, g = g_, b = b_;
    hitBrush = Brush(QColor(r, g, b));
}

const char* OrientLine::PromptFor(std::size_t pointCount) {
    switch (pointCount) {
        case 0: return "Укажите первую сходственную точку для связывания мерных объектов.";
        case 1: return "Укажите вторую сходственную точку для связывания мерных объектов.";
        default: return "Укажите третью сходственную точку для связывания мерных объектов.";
    }
}

MapNode* OrientLine::StereoMarkAtCursor(ViewPort* vp) {
    SnapToNode(nullptr, vp, true, false);
    return snapped ? StereoMarkOf(nodeUnderCursor) : nullptr;
}

// Whether points is empty decides which end the mark becomes, so the binding has to come before
// push_back. The caller stops at two ends: a third call would rebind boundNode2 and add a third
// point.
void OrientLine::TakeEnd(MapNode& node) {
    DimPoint end(node.drawPoint.x, node.drawPoint.y, 0.0, node.number, node.page1, node.page2, kNotSet);
    (points.empty() ? boundNode1 : boundNode2) = &node;
    redoPoints.clear();
    points.push_back(end);
}

void OrientLine::TellDone() {
    if (DoneHandler()) DoneHandler()(*this);
}

void OrientLine::UpdateComplete() {
    editState = kEditIdle;
    complete = points.size() >= 2;
}

std::vector<PointD> OrientLine::GetPoints() const {
    // A strip line answers with four points at the origin in place of its ends; only a width of
    // exactly -1 gives the real points.
    if (stripWidth != -1.0) return std::vector<PointD>(4, PointD(0.0, 0.0));
    std::vector<PointD> out;
    for (const DimPoint& p : points) out.emplace_back(p.x, p.y);
    return out;
}

void OrientLine::Draw(Graphics* g, ViewPort* vp) {
    if (!g || !vp || points.size() < 2) return;
    // The ends are mapped to device coordinates before the transform is reset, so the pen width is
    // not scaled by the view.
    const QPointF a = DeviceOf(*vp, points[0]), z = DeviceOf(*vp, points[1]);
    g->ResetTransform();
    g->DrawLine(arrowPen, a, z);
}

bool OrientLine::HitTest(Graphics* g, ViewPort* vp) {
    hover = hoverMark = false;
    if (!vp || points.size() < 2 || !Frame().Data().bShowLine) return false;
    GraphicsPath path;
    const QPointF a(points[0].x, -points[0].y), z(points[1].x, -points[1].y);
    path.AddLine(a, z);
    Pen pen(hitBrush, hitWidth);
    if (dashStyle > 5)
        pen.SetDashPattern(kHitDashes);
    else
        pen.SetDashStyle(dashStyle);
    // A surface of its own lends the view's matrix to the test, so g may be null; DrawHitMark then
    // draws nothing.
    Graphics measure;
    if (vp->HasMatrix()) measure.SetTransform(vp->GetMatrix());
    const bool hit = path.IsOutlineVisible(QPointF(vp->mouseWorld.x, -vp->mouseWorld.y), pen, &measure);
    hover = hoverMark = hit;
    DrawHitMark(g, vp);
    return hit;
}

void OrientLine::DrawHitMark(Graphics* g, ViewPort* vp) {
    if (!hover || !g || !vp || points.size() < 2) return;
    vp->ApplyTransform(*g);
    const QPointF a(points[0].x, -points[0].y), z(points[1].x, -points[1].y);
    g->DrawLine(Pen(QColor::fromRgba(0xFFFF0000u), 2.0 * hitWidth), a, z);
}

XmlDoc::Position OrientLine::WriteXml(XmlDoc& doc) {
    const NodePoint* first = boundNode1 ? boundNode1->AsNodePoint() : nullptr;
    const NodePoint* second = boundNode2 ? boundNode2->AsNodePoint() : nullptr;
    if (!first || !second) return XmlDoc::Position();
    XmlDoc::Position end = doc.AddChild(doc.RootEnd(), "Object");
    doc.AddAttr(end, "type", "OrientLine");
    XmlAddValue<int>(doc, end, "orientNumber", orientNumber);
    XmlAddValue<int>(doc, end, "r", r);
    XmlAddValue<int>(doc, end, "g", g);
    XmlAddValue<int>(doc, end, "b", b);
    // One pair number, taken from the first mark, serves both ends when reading; ReadOrientLine
    // returns null without it.
    if (const Manag* pair = first->PairList() ? Frame().FindManagByShapeList(first->PairList()) : nullptr)
        XmlAddValue<int>(doc, end, "zavodNumber", pair->photoNumber);
    XmlAddValue<int>(doc, end, "nodeNumber1", first->Number());
    XmlAddValue<int>(doc, end, "nodeNumber2", second->Number());
    return end;
}

std::unique_ptr<OrientLine> ReadOrientLine(Manag& photo, const XmlDoc& doc, const XmlDoc::LineRange& element,
                                           const ManagList& photos) {
    const auto n1 = IntOf(doc, element, "nodeNumber1"), n2 = IntOf(doc, element, "nodeNumber2");
    const auto zavod = IntOf(doc, element, "zavodNumber");
    if (!n1 || !n2 || !zavod) return nullptr;
    auto line = std::make_unique<OrientLine>();
    if (const auto orient = IntOf(doc, element, "orientNumber")) line->orientNumber = *orient;
    const Manag* pair = photos.FindManagByNumber(photos.TranslateStoredNumber(*zavod));
    auto bind = [&](int number) -> Shape* {
        if (!pair) return nullptr;
        // The number alone does not settle the match: the mark must also be paired with list1 of
        // the stored pair photograph.
        for (Shape* s : photo.list1)
            if (MapNode* n = StereoMarkOf(s); n && n->number == number && n->pairList == &pair->list1) return n;
        return nullptr;
    };
    for (int k = 0; k < 2; ++k) {
        Shape* node = bind(k == 0 ? *n1 : *n2);
        // With one mark missing the line is still returned, with one point, and UpdateComplete
        // leaves it incomplete.
        if (!node) continue;
        const auto* n = static_cast<MapNode*>(node);
        (k == 0 ? line->boundNode1 : line->boundNode2) = node;
        line->points.emplace_back(n->drawPoint.x, n->drawPoint.y, 0.0, kNotSet, kNotSet, kNotSet, kNotSet);
    }
    const auto rr = IntOf(doc, element, "r"), gg = IntOf(doc, element, "g"), bb = IntOf(doc, element, "b");
    if (rr && gg && bb) line->SetColor(*rr, *gg, *bb);
    line->UpdateComplete();
    return line;
}
