#include "drawing/fragments/BmpRectFrag.h"

#include <cmath>
#include <filesystem>

#include "drawing/shared/PlanObjectXml.h"
#include "geometry/Geometry.h"
#include "model/frame/FrameState.h"
#include "model/manag/DrawingHolder.h"
#include "model/manag/ManagPlan.h"
#include "model/picture/PictureKey.h"
#include "model/shape/NodeRenumbering.h"
#include "model/shape/ViewPort.h"
#include "model/xml/StgFile.h"
#include "model/xml/XmlValue.h"
#include "platform/Err.h"
#include "platform/graphics/Graphics.h"
#include "platform/host/HostServices.h"
#include "platform/text/Numbers.h"

namespace {

PointD Turned(PointD v, double t) { return {v.x * std::cos(t) - v.y * std::sin(t), v.x * std::sin(t) + v.y * std::cos(t)}; }

// Unsigned distance of p from the line through a and b (0 for a zero-length edge).
double DistanceToLine(PointD p, PointD a, PointD b) {
    const double len = Distance2D(a, b);
    if (len == 0.0) return 0.0;
    return std::fabs((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / len;
}

QPointF Drawing(PointD p) { return {p.x, -p.y}; }

}  // namespace

BmpRectFrag::BmpRectFrag() {
    // The picture base sets layer 75 and hit priority -1 and shows no caption.
    anchor.SetPosition(0.0, 0.0);
}

BmpRectFrag::~BmpRectFrag() = default;

double BmpRectFrag::PlanScale() const { return Frame().Data().planScale; }

// --- size and anchor ---

void BmpRectFrag::SetAnchorNode(const MapNode& node) { anchor.Assign(node); }

void BmpRectFrag::SetSizeMm(double lengthMm, double widthMm) {
    length = lengthMm * PlanScale();
    width = widthMm * PlanScale();
    SetPictureSize(length / 1000.0, width / 1000.0);
    corners_ = CornersOn(place1_, place2_);
}

void BmpRectFrag::ScaleBy(double factor) {
    const CommonData& data = Frame().Data();
    // A length or width that is not set (1.0) stands for the picture's own size. Scaling
    // it as millimetres would make the picture about 1 mm long or wide, so a press first
    // takes the size the picture has now; a width not pressed keeps following the length.
    if (data.bFragScaleX && length == 1.0) length = width_ * 1000.0;
    if (data.bFragScaleY && width == 1.0) width = height_ * 1000.0;
    const double oldLength = width_;
    if (data.bFragScaleX) length *= factor;
    if (data.bFragScaleY) width *= factor;
    const double l = length == 1.0 ? width_ : length / 1000.0;
    const double w = width == 1.0 ? (oldLength > 0.0 ? height_ * l / oldLength : height_) : width / 1000.0;
    SetPictureSize(l, w);
}

void BmpRectFrag::ScaleUp() { ScaleBy(kScaleStep); }

void BmpRectFrag::ScaleDown() { ScaleBy(1.0 / kScaleStep); }

double BmpRectFrag::GetLengthMm() const { return length / PlanScale(); }

// --- geometry ---

void BmpRectFrag::ComputeBaseLine(PointD a, PointD b, PointD& s, PointD& d) const {
    if (a == b) return;
    const double t = DirectionAngle(a, b);
    const PointD offset = Turned({anchor.drawPoint.x * fsc, anchor.drawPoint.y * fsc}, t);
    s = {a.x - offset.x, a.y - offset.y};
    if (a.x != b.x && a.y != b.y)
        d = {s.x + 10.0 * std::cos(t), s.y + 10.0 * std::sin(t)};
    else
        d = {b.x - offset.x, b.y - offset.y};
}

std::array<PointD, 4> BmpRectFrag::CornersOn(PointD p1, PointD p2) const {
    if (p1 == p2) return corners_;
    const double len = Distance2D(p1, p2);
    const PointD u{(p2.x - p1.x) / len, (p2.y - p1.y) / len};
    const PointD n{-u.y, u.x};
    const double l = width_, w = height_;
    return {PointD(p1.x, p1.y), PointD(p1.x + l * u.x, p1.y + l * u.y),
            PointD(p1.x + l * u.x + w * n.x, p1.y + l * u.y + w * n.y), PointD(p1.x + w * n.x, p1.y + w * n.y)};
}

void BmpRectFrag::SetCorners(PointD p1, PointD p2) {
    place1_ = p1;
    place2_ = p2;
    corners_ = CornersOn(p1, p2);
}

void BmpRectFrag::LayFromAxis(PointD a, PointD b) {
    PointD s{0.0, 0.0}, d{0.0, 0.0};
    ComputeBaseLine(a, b, s, d);
    SetCorners(s, d);
}

void BmpRectFrag::LayFromPoints() {
    if (points.size() < 2) return;
    LayFromAxis({points[0].x, points[0].y}, {points[1].x, points[1].y});
}

std::array<PointD, 4> BmpRectFrag::CornersMovedBy(double dx, double dy) const {
    if (points.size() < 2) return corners_;
    PointD a(points[0].x, points[0].y), b(points[1].x, points[1].y);
    if (!boundNode1) a = {a.x + dx, a.y + dy};
    if (!boundNode2) b = {b.x + dx, b.y + dy};
    PointD s{0.0, 0.0}, d{0.0, 0.0};
    ComputeBaseLine(a, b, s, d);
    return CornersOn(s, d);
}

std::array<PointD, 4> BmpRectFrag::CornersTurnedTo(PointD mouse) const {
    if (points.empty()) return corners_;
    PointD s{0.0, 0.0}, d{0.0, 0.0};
    ComputeBaseLine({points[0].x, points[0].y}, mouse, s, d);
    return CornersOn(s, d);
}

// --- picture ---

void BmpRectFrag::LoadFromStream(PictureBytes bytes, const std::string& key, const DimPoint& first,
                                 const DimPoint& second) {
    // The bytes are never changed, so holding them shared is holding a copy of their own.
    fromFile_ = false;
    if (!DecodeStream(std::move(bytes))) {
        bitmap_ = QImage();
        throw Err(PictureLoadFailedMessage(key, read_));
    }
    const double w = bitmap_.width(), h = bitmap_.height();
    double pictureLength = w, pictureWidth = h;
    if (length != 1.0) {
        length *= PlanScale();
        pictureLength = length / 1000.0;
        pictureWidth = h * pictureLength / w;
    }
    if (width != 1.0) {
        width *= PlanScale();
        pictureWidth = width / 1000.0;
    }
    SetPictureSize(pictureLength, pictureWidth);
    redoPoints.clear();
    points = {first, second};
    complete = true;
    // Equal axis points (both ends on one node) give no direction; the picture is then
    // laid unrotated, so a read fragment is never left without corners.
    if (first.x == second.x && first.y == second.y)
        LayFromAxis({first.x, first.y}, {first.x + 1.0, first.y});
    else
        LayFromPoints();
    pictureKey_ = key;
}

bool BmpRectFrag::ChoosePictureFile() {
    const std::optional<std::filesystem::path> chosen =
        Host().ChooseOpenFile(kPictureFileFilter, "", "", "Укажите файл рисунка");
    if (!chosen) return false;
    pictureKey_ = chosen->filename().string();
    fileTitle = chosen->stem().string();
    if (chosen->empty()) {
        Host().MessageBox("Неправильный путь");
        return false;
    }
    // A file that decodes to nothing leaves no picture to size, show or save; one read
    // partly is used as far as it could be read, and the user told.
    if (!LoadPictureFile(chosen->string())) {
        Host().MessageBox(PictureLoadFailedMessage(chosen->string(), read_));
        return false;
    }
    if (IsPartlyRead()) Host().MessageBox(PicturePartlyReadMessage(chosen->string()));
    return true;
}

bool BmpRectFrag::LoadPictureFile(const std::string& path) {
    bitmap_ = QImage();
    stream_.reset();
    if (!DecodeFile(path)) {
        bitmap_ = QImage();
        return false;
    }
    fromFile_ = true;
    filePath = path;
    SetPictureSize(bitmap_.width(), bitmap_.height());
    SetCorners({0.0, 0.0}, {10.0, 0.0});
    complete = true;
    pictureKey_ = PictureKeyForFile(path);
    return true;
}

// --- copy ---

Shape* BmpRectFrag::Clone() const {
    auto copy = std::make_unique<BmpRectFrag>();
    copy->Shape::operator=(*this);
    // The picture: its bytes, bitmap and source, placement and corners.
    copy->stream_ = stream_;
    copy->bitmap_ = bitmap_;
    copy->exif_ = exif_;
    copy->read_ = read_;
    copy->fromFile_ = fromFile_;
    copy->filePath = filePath;
    copy->pictureKey_ = pictureKey_;
    copy->place1_ = place1_;
    copy->place2_ = place2_;
    copy->baseStart_ = baseStart_;
    copy->baseEnd_ = baseEnd_;
    copy->baseLength_ = baseLength_;
    copy->corners_ = corners_;
    copy->width_ = width_;
    copy->height_ = height_;
    copy->length = length;
    copy->width = width;
    copy->anchor.Assign(anchor);
    copy->anchorSet = anchorSet;
    // The copy's picture size follows the length and width as set (a width not set follows
    // the picture's aspect ratio); its corners stay the source's until they are next laid.
    const int w = bitmap_.width(), h = bitmap_.height();
    if (w != 0 && h != 0) {
        double l = w, across = h;
        if (length != 1.0) {
            l = length / 1000.0;
            across = h * l / w;
        }
        // An explicit width is kept, as reading the fragment from a stream keeps it.
        if (width != 1.0) across = width / 1000.0;
        copy->SetPictureSize(l, across);
    }
    return copy.release();
}

// --- following nodes, moves ---

void BmpRectFrag::UpdateFromNodes() {
    bool changed = false;
    Shape* bound[2] = {boundNode1, boundNode2};
    for (std::size_t k = 0; k < 2 && k < points.size(); ++k) {
        const NodePoint* n = bound[k] ? bound[k]->AsNodePoint() : nullptr;
        if (!n) continue;
        points[k].x = n->DrawPoint().x;
        points[k].y = n->DrawPoint().y;
        changed = true;
    }
    if (changed) LayFromPoints();
}

void BmpRectFrag::Move(double dx, double dy, double) {
    bool changed = false;
    Shape* bound[2] = {boundNode1, boundNode2};
    for (std::size_t k = 0; k < 2 && k < points.size(); ++k) {
        if (bound[k]) continue;
        points[k].x += dx;
        points[k].y += dy;
        changed = true;
    }
    if (changed) LayFromPoints();
}

void BmpRectFrag::Rotate(double angle, double cx, double cy) {
    bool changed = false;
    Shape* bound[2] = {boundNode1, boundNode2};
    for (std::size_t k = 0; k < 2 && k < points.size(); ++k) {
        if (bound[k]) continue;
        PointD p(points[k].x, points[k].y);
        RotatePoint(p, angle, {cx, cy});
        points[k].x = p.x;
        points[k].y = p.y;
        changed = true;
    }
    if (changed) LayFromPoints();
}

void BmpRectFrag::ForEachStoredPoint(const std::function<void(DimPoint&)>& visit) {
    Shape::ForEachStoredPoint(visit);
    if (editBackup_) editBackup_->ForEachStoredPoint(visit);
}

void BmpRectFrag::ForgetReferencesTo(const DyingShapes& gone) {
    Shape::ForgetReferencesTo(gone);
    if (editBackup_) editBackup_->ForgetReferencesTo(gone);
}

// --- drawing and hit test ---

void BmpRectFrag::DrawOn(Graphics* g, ViewPort* vp, const std::array<PointD, 4>& corners) {
    vp->ApplyTransform(*g);
    DrawBitmapAt(g, corners);
}

void BmpRectFrag::Draw(Graphics* g, ViewPort* vp) {
    if (!IsLoaded()) return;
    // While an edit runs the picture is drawn where the mouse would leave it; the fragment
    // itself changes only on the edit's clicks.
    if (editState == kFragMoving) {
        DrawOn(g, vp, CornersMovedBy(vp->mouseWorld.x - lastMouse_.x, vp->mouseWorld.y - lastMouse_.y));
        DrawSnapMarks(g, vp, previewMarks);
    } else if (editState == kFragTurning) {
        DrawOn(g, vp, CornersTurnedTo(vp->mouseWorld));
        DrawSnapMarks(g, vp, previewMarks);
    } else {
        BmpRect::Draw(g, vp);
    }
}

void BmpRectFrag::RefreshEditPreview(ViewPort* vp) {
    previewMarks.clear();
    if (IsLoaded() && vp && (editState == kFragMoving || editState == kFragTurning)) PreviewSnapToNode(vp, true);
}

bool BmpRectFrag::HitTest(Graphics* g, ViewPort* vp) {
    if (editState != kEditIdle) return false;
    const std::array<QPointF, 4> quad = {Drawing(corners_[0]), Drawing(corners_[1]), Drawing(corners_[2]),
                                         Drawing(corners_[3])};
    auto pt = [](QPointF q) { return PointD(q.x(), q.y()); };
    const PointD mouse(vp->mouseWorld.x, -vp->mouseWorld.y);
    if (!PointInQuad(mouse, pt(quad[0]), pt(quad[1]), pt(quad[2]), pt(quad[3]))) {
        hover = false;
        return false;
    }
    hover = true;
    DrawHitMark(g, vp);
    return true;
}

void BmpRectFrag::DrawHitMark(Graphics* g, ViewPort* vp) {
    if (!g || !vp || !hover) return;
    vp->ApplyTransform(*g);
    const std::array<QPointF, 5> outline = {Drawing(corners_[0]), Drawing(corners_[1]), Drawing(corners_[2]),
                                            Drawing(corners_[3]), Drawing(corners_[0])};
    g->DrawLines(Pen(QColor(255, 0, 0, 255), Frame().Data().dimWid), outline);
}

// --- clicks ---

DimPoint BmpRectFrag::ClickPoint(ViewPort* vp, Shape*& bound) const {
    if (snapped && nodeUnderCursor) {
        bound = nodeUnderCursor;
        return snapPoint;
    }
    bound = nullptr;
    return DimPoint::DimPointXY(vp->mouseWorld.x, vp->mouseWorld.y);
}

void BmpRectFrag::TakeFirstPoint(const DimPoint& p, Shape* node) {
    redoPoints.clear();
    points.push_back(p);
    boundNode1 = node;
}

void BmpRectFrag::TakeSecondPoint(const DimPoint& p, Shape* node) {
    redoPoints.clear();
    points.push_back(p);
    boundNode2 = node;
}

void BmpRectFrag::Place() {
    complete = true;
    LayFromPoints();
}

void BmpRectFrag::OnEditClick(ViewPort* vp) {
    const PointD m = vp->mouseWorld;
    if (editState == kEditIdle) {
        if (!hover) return;
        editBackup_.reset(static_cast<BmpRectFrag*>(Clone()));
        Frame().bDragFree = false;
        editState = kFragMoving;
        lastMouse_ = m;
        return;
    }
    if (editState == kFragMoving) {
        // The move drawn so far becomes the fragment's; the click is the new anchor.
        Move(m.x - lastMouse_.x, m.y - lastMouse_.y, 0.0);
        lastMouse_ = m;
        // The new first point follows the node it snapped to, as a placing click does.
        Shape* bound = nullptr;
        const DimPoint p = ClickPoint(vp, bound);
        if (points.empty())
            points.push_back(p);
        else
            points[0] = p;
        boundNode1 = bound;
        const PointD at(p.x, p.y);
        anchor.SetPosition(DistanceToLine(at, corners_[0], corners_[3]), DistanceToLine(at, corners_[0], corners_[1]));
        editState = kFragTurning;
        return;
    }
    Shape* bound = nullptr;
    const DimPoint p = ClickPoint(vp, bound);
    while (points.size() < 2) points.push_back(p);
    points[1] = p;
    boundNode2 = bound;
    LayFromPoints();
    editState = kEditIdle;
    editBackup_.reset();
    TakeDragUndoStep(*this);
    Frame().bDragFree = true;
}

void BmpRectFrag::CancelEdit() {
    // A move given up after its second click has moved the points and the anchor too:
    // everything the file stores goes back with the corners.
    if (editBackup_) {
        const BmpRectFrag& before = *editBackup_;
        points = before.points;
        boundNode1 = before.boundNode1;
        boundNode2 = before.boundNode2;
        anchor.drawPoint = before.anchor.drawPoint;
        anchor.point3d = before.anchor.point3d;
        place1_ = before.place1_;
        place2_ = before.place2_;
        corners_ = before.corners_;
        editBackup_.reset();
    }
    editState = kEditIdle;
    Frame().bDragFree = true;
}

// --- XML ---

void BmpRectFrag::WriteChildren(XmlDoc& doc, XmlDoc::Position end) {
    const double scale = PlanScale();
    XmlAddValue<int>(doc, end, "orientNumber", orientNumber);
    XmlAddString(doc, end, "name", pictureKey_);
    XmlAddFixed(doc, end, "smx", anchor.drawPoint.x, 10);
    XmlAddFixed(doc, end, "smy", anchor.drawPoint.y, 10);
    XmlAddValue<double>(doc, end, "scale", length == 1.0 ? 1.0 : length / scale);
    XmlAddValue<double>(doc, end, "scaley", width == 1.0 ? 1.0 : width / scale);
    XmlAddValue<double>(doc, end, "fsc", fsc);
    if (points.empty()) {
        points.push_back(DimPoint(0.0, 0.0, 0.0, kNotSet, kNotSet, kNotSet, kNotSet));
        points.push_back(DimPoint(10.0, 0.0, 0.0, kNotSet, kNotSet, kNotSet, kNotSet));
    }
    StoredEnd(0).WriteXml(doc, doc.AddChild(end, "vecBeg"));
    // A fragment holding one point only (placing interrupted) writes it as both ends.
    StoredEnd(points.size() > 1 ? 1 : 0).WriteXml(doc, doc.AddChild(end, "vecEnd"));
}

XmlDoc::Position BmpRectFrag::WriteXml(XmlDoc& doc) {
    XmlDoc::Position end = doc.AddChild(doc.RootEnd(), "Object");
    doc.AddAttr(end, "type", "BmpRect");
    WriteChildren(doc, end);
    return end;
}

XmlDoc::Position BmpRectFrag::WriteAsChild(XmlDoc& doc, XmlDoc::Position pos) {
    XmlDoc::Position end = doc.AddChild(pos, "BmpRect");
    doc.AddAttr(end, "type", "BmpRect");
    WriteChildren(doc, end);
    return end;
}

// --- reading ---

namespace {

// The node a stored point names in `plan`: a mono node for a point with a photograph in
// page3, else the stereo node of its number and pages; null for a free point.
}  // namespace

int StoredPictureOrientNumber(const XmlDoc& doc, const XmlDoc::LineRange& object) {
    double v = 0.0;
    const XmlDoc::NumberFound found = doc.FindNumber(object, "orientNumber", v);
    if (found == XmlDoc::NumberFound::Missing) return 1;
    if (found == XmlDoc::NumberFound::Unreadable || v < 1.0 || v >= 7.0) return 0;
    return static_cast<int>(v);
}

std::unique_ptr<BmpRectFrag> ReadBmpRectFrag(const XmlDoc& doc, const XmlDoc::LineRange& element,
                                             const StgFile& file, ManagPlan* plan, const ManagList* photos,
                                             bool* withoutMemory) {
    std::string name;
    if (!doc.GetText(element, "name", name)) return nullptr;
    PictureBytes bytes;
    try {
        bytes = std::make_shared<const ByteBlock>(file.OpenStream(name));
    } catch (const Err&) {
        return nullptr;
    }
    double orient = 0.0, scale = 1.0, scaley = 1.0, smx = 0.0, smy = 0.0, fsc = 1.0;
    const bool hasOrient = doc.GetNumber(element, "orientNumber", orient);
    doc.GetNumber(element, "scale", scale);
    doc.GetNumber(element, "scaley", scaley);
    doc.GetNumber(element, "smx", smx);
    doc.GetNumber(element, "smy", smy);
    const bool hasFsc = doc.GetNumber(element, "fsc", fsc);

    const std::vector<XmlDoc::LineRange> begins = doc.FindChildren(element, "vecBeg");
    const std::vector<XmlDoc::LineRange> ends = doc.FindChildren(element, "vecEnd");
    if (begins.empty() || ends.empty()) return nullptr;
    Shape* nodes[2] = {nullptr, nullptr};
    DimPoint first = ReadDimPoint(doc, begins.front());
    DimPoint second = ReadDimPoint(doc, ends.front());
    if (plan) {
        first = StoredPointNumberedNow(*plan, first, photos, &nodes[0]);
        second = StoredPointNumberedNow(*plan, second, photos, &nodes[1]);
    }

    auto frag = std::make_unique<BmpRectFrag>();
    frag->length = scale;
    frag->width = scaley;
    if (hasFsc) frag->fsc = fsc;
    frag->anchor.SetPosition(smx, smy);
    // A picture that does not decode loses this fragment only; the plan's later shapes
    // are still read.
    try {
        frag->LoadFromStream(std::move(bytes), name, first, second);
    } catch (const Err&) {
        if (withoutMemory && frag->LastRead() == PictureRead::NoMemory) *withoutMemory = true;
        return nullptr;
    }
    frag->boundNode1 = nodes[0];
    frag->boundNode2 = nodes[1];
    if (hasOrient) frag->orientNumber = ClampToInt(orient);
    return frag;
}
