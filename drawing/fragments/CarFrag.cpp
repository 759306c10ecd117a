/*
 * Builds a vehicle picture from three fragments laid end to end on one axis, and handles its
 * sizing, editing, drawing and storing. The two axis points, the anchor offset and the sizes are
 * the source; corners and outline are derived from them. New sizes pass through ApplySizes, which
 * lays the pieces unrotated at the origin, so LayFromPoints must run afterwards to put the vehicle
 * on its axis. Moves, turns and clicks change the points or the anchor first and then lay the
 * pieces again. While an edit runs, a copy is drawn in place of the vehicle.
 */
#include "drawing/fragments/CarFrag.h"

#include <cmath>

#include "drawing/shared/PlanObjectXml.h"
#include "geometry/Geometry.h"
#include "model/frame/FrameState.h"
#include "model/manag/DrawingHolder.h"
#include "model/manag/Manag.h"
#include "model/shape/ViewPort.h"
#include "model/xml/StgFile.h"
#include "model/xml/XmlValue.h"
#include "platform/Err.h"
#include "platform/graphics/Graphics.h"
#include "platform/host/HostServices.h"
#include "platform/text/Numbers.h"

namespace {

namespace fs = std::filesystem;

// Turns the vector counterclockwise by t radians with y pointing up: (1, 0) turned by a quarter
// circle becomes (0, 1).
PointD Turned(PointD v, double t) { return {v.x * std::cos(t) - v.y * std::sin(t), v.x * std::sin(t) + v.y * std::cos(t)}; }

// The cross product of the line and the vector to p, divided by the line's length. For p (3, 4)
// and a line (0, 0) to (10, 0) this is 40 / 10 = 4. A line of no length gives 0 instead of a
// division by zero.
double DistanceToLine(PointD p, PointD a, PointD b) {
    const double len = Distance2D(a, b);
    if (len == 0.0) return 0.0;
    return std::fabs((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / len;
}

// The vector u must have length 1, otherwise d is not a distance.
PointD Along(PointD s, PointD u, double d) { return {s.x + d * u.x, s.y + d * u.y}; }

// The first fragment of a template file, read as the fragment manager reads one (its
// name, sizes and axis); null when the file or its picture cannot be read.
std::unique_ptr<BmpRectFrag> ReadTemplatePiece(const fs::path& path) {
    // An Err from opening the file, reading the stream or decoding the picture ends in the null
    // result below, so a bad template raises no error in the caller.
    try {
        StgFile file;
        file.OpenXml(path);
        const XmlDoc& doc = file.xml;
        for (const XmlDoc::LineRange& object : doc.FindChildren(doc.Lines(), "Object")) {
            std::string type, name;
            if (!doc.GetAttr(object.begin, "type", type) || type != "BmpRect") continue;
            // The first "BmpRect" object decides: when it lacks a name or an axis point the read
            // fails, and later objects are not tried.
            if (!doc.GetText(object, "name", name)) return nullptr;
            const auto begins = doc.FindChildren(object, "vecBeg");
            const auto ends = doc.FindChildren(object, "vecEnd");
            if (begins.empty() || ends.empty()) return nullptr;
            const DimPoint a = ReadDimPoint(doc, begins.front()), b = ReadDimPoint(doc, ends.front());
            auto frag = std::make_unique<BmpRectFrag>();
            doc.GetNumber(object, "scale", frag->length);
            doc.GetNumber(object, "scaley", frag->width);
            // Length and width have to be set before this call, because it sizes the picture by
            // them. The axis is handed over as plain x and y, without the node numbers of the
            // template.
            frag->LoadFromStream(std::make_shared<const ByteBlock>(file.OpenStream(name)), name,
                                 DimPoint::DimPointXY(a.x, a.y), DimPoint::DimPointXY(b.x, b.y));
            return frag;
        }
    } catch (const Err&) {
    }
    return nullptr;
}

// Any view but 1 and 2 gives null names; LoadTemplate recognises that by the first one.
std::array<const char*, 3> TemplateNames(int view) {
    if (view == 1) return {"pered1.frag", "center1.frag", "zad1.frag"};
    if (view == 2) return {"pered2.frag", "center2.frag", "zad2.frag"};
    return {nullptr, nullptr, nullptr};
}

// A fragment stores its length as millimetres times the plan scale, so at a scale of 2 a stored
// 9000 is 4500 mm.
double PieceLengthMm(const BmpRectFrag& piece) { return piece.length / Frame().Data().planScale; }
double PieceWidthMm(const BmpRectFrag& piece) { return piece.width / Frame().Data().planScale; }

}  // namespace

CarFrag::CarFrag() {
    layer = 75;
    hitPriority = 0;
    anchor.SetPosition(0.0, 0.0);
}

// An edit in progress is not copied: the start state and the last mouse position stay with the
// original, which is why EditGhost works out the mouse shift from the original's fields.
CarFrag::CarFrag(const CarFrag& other) : Shape(other) {
    anchor.Assign(other.anchor);
    outline = other.outline;
    baseStart = other.baseStart;
    baseDir = other.baseDir;
    dlina = other.dlina;
    shirina = other.shirina;
    baza = other.baza;
    kapot = other.kapot;
    vid = other.vid;
    type = other.type;
    kyzov = other.kyzov;
    loaded = other.loaded;
    centreOffset_ = other.centreOffset_;
    rearOffset_ = other.rearOffset_;
    worldLength_ = other.worldLength_;
    worldWidth_ = other.worldWidth_;
    // Clone hands over ownership, so each vehicle has pieces and pictures of its own; a missing
    // piece stays missing.
    auto copy = [](const std::unique_ptr<BmpRectFrag>& p) {
        return p ? std::unique_ptr<BmpRectFrag>(static_cast<BmpRectFrag*>(p->Clone())) : nullptr;
    };
    pered = copy(other.pered);
    center = copy(other.center);
    zad = copy(other.zad);
    // The bound nodes are not copied: a vehicle does not follow nodes, and its points keep
    // the node numbers.
    if (pered && center && zad) SizePieces();
}

CarFrag::~CarFrag() = default;

Shape* CarFrag::Clone() const { return new CarFrag(*this); }

// --- sizes ---

bool CarFrag::SizesValid(double length, double width, double base, double front) {
    // The finite test is needed beside the sign test, because NaN compares false with everything
    // and would pass as not negative.
    for (double v : {length, width, base, front})
        if (!std::isfinite(v) || v < 0.0) return false;
    // The front may be 0 and the rear may come out as 0. With length 4500, base 2700 and front 900
    // the sum 3600 fits and leaves 900 for the rear; a front of 2000 gives 4700 and is refused.
    return length != 0.0 && width != 0.0 && base != 0.0 && base + front <= length;
}

// The check comes before any assignment, so refused sizes leave the vehicle unchanged. After a
// success the pieces lie at the origin until LayFromPoints is called.
bool CarFrag::Resize(double length, double width, double base, double front) {
    if (!SizesValid(length, width, base, front)) {
        Host().MessageBox(kBadCarSizes, "ZKV", MsgButtons::Ok);
        return false;
    }
    dlina = length;
    shirina = width;
    baza = base;
    kapot = front;
    type = 1;
    kyzov = 1;
    ApplySizes();
    return true;
}

// The rear gets what the front and base leave of the length. All three pieces must exist. Unlike
// ApplySizes, this does not send the pieces to the origin, so the copy constructor can use it and
// keep the vehicle's place.
void CarFrag::SizePieces() {
    pered->SetSizeMm(kapot, shirina);
    center->SetSizeMm(baza, shirina);
    zad->SetSizeMm(dlina - baza - kapot, shirina);
}

void CarFrag::ApplySizes() {
    if (!pered || !center || !zad) return;
    SizePieces();
    // Measured on the pieces as sized: the front piece's length along the axis.
    centreOffset_ = pered->Width() - kOverlap;
    // Each joint takes off one more overlap, so the rear piece starts two overlaps before the
    // plain sum of the front and centre widths.
    rearOffset_ = centreOffset_ + center->Width() - kOverlap;
    // Millimetres become plan units here: 4500 mm is 4.5.
    worldLength_ = dlina / 1000.0;
    worldWidth_ = shirina / 1000.0;
    PlacePieces(0.0, 0.0);
}

// Takes ownership of the pieces, none of which may be null.
void CarFrag::SetPieces(std::unique_ptr<BmpRectFrag> front, std::unique_ptr<BmpRectFrag> centre,
                        std::unique_ptr<BmpRectFrag> rear) {
    pered = std::move(front);
    center = std::move(centre);
    zad = std::move(rear);
    // The sizes are read from the pieces before ApplySizes writes them back, which also brings the
    // centre and rear to the front's width.
    kapot = PieceLengthMm(*pered);
    baza = PieceLengthMm(*center);
    dlina = kapot + baza + PieceLengthMm(*zad);
    // The width of every piece is the front piece's.
    shirina = PieceWidthMm(*pered);
    loaded = true;
    ApplySizes();
}

// All three files are checked and read before a member changes, so a failed load keeps the former
// view and pieces.
bool CarFrag::LoadTemplate(int view, const fs::path& folder) {
    const auto names = TemplateNames(view);
    if (!names[0]) return false;
    // With an error code, exists reports a file system failure as false instead of throwing.
    std::error_code ec;
    for (const char* name : names)
        if (!fs::exists(folder / name, ec)) return false;
    std::unique_ptr<BmpRectFrag> pieces[3];
    for (int k = 0; k < 3; ++k) {
        pieces[k] = ReadTemplatePiece(folder / names[k]);
        // An existing file that cannot be read is as good as a missing one.
        if (!pieces[k]) return false;
    }
    vid = view;
    SetPieces(std::move(pieces[0]), std::move(pieces[1]), std::move(pieces[2]));
    return true;
}

bool CarFrag::HasPartlyReadPicture() const {
    for (const BmpRectFrag* piece : Pieces())
        if (piece && piece->HasPartlyReadPicture()) return true;
    return false;
}

// --- geometry ---

void CarFrag::PlacePieces(double x, double y) {
    if (!pered || !center || !zad) return;
    // The second point sets only the direction, here along x; the length of each piece comes from
    // its own size.
    pered->SetCorners({x, y}, {x + 10.0, y});
    center->SetCorners({x + centreOffset_, y}, {x + centreOffset_ + 10.0, y});
    zad->SetCorners({x + rearOffset_, y}, {x + rearOffset_ + 10.0, y});
    // The outer corners of the end pieces span the whole vehicle: start and far end on the axis
    // side, then far end and start on the opposite side. LayPieces keeps the same order.
    outline = {pered->Corners()[0], zad->Corners()[1], zad->Corners()[2], pered->Corners()[3]};
}

// The anchor offset is turned into the axis direction and taken off a, which puts the anchor on a.
// With anchor (2, 1), a (10, 5) and b (20, 5) the angle is 0, so s is (8, 4) and d is (18, 4).
void CarFrag::ComputeBaseLine(PointD a, PointD b, PointD& s, PointD& d) const {
    if (a == b) return;
    const double t = DirectionAngle(a, b);
    const PointD offset = Turned(anchor.drawPoint, t);
    s = {a.x - offset.x, a.y - offset.y};
    d = {s.x + 10.0 * std::cos(t), s.y + 10.0 * std::sin(t)};
}

void CarFrag::LayPieces(PointD s, PointD d) {
    baseStart = s;
    baseDir = d;
    // Equal points would divide by zero below. The base line is stored even so, while the outline
    // and pieces stay where they were.
    if (s == d || !pered || !center || !zad) return;
    const double len = Distance2D(s, d);
    const PointD u{(d.x - s.x) / len, (d.y - s.y) / len};
    // The axis direction turned left by a quarter circle, so the width extends to the left when
    // looking from s to d.
    const PointD n{-u.y, u.x};
    const PointD c1 = Along(s, u, worldLength_);
    outline = {s, c1, Along(c1, n, worldWidth_), Along(s, n, worldWidth_)};
    // With a front of 900 and a base of 2700 the centre starts at 0.9 less one overlap and the
    // rear at 3.6 less two, measured along the axis.
    const PointD starts[3] = {s, Along(s, u, kapot / 1000.0 - kOverlap),
                              Along(s, u, (kapot + baza) / 1000.0 - 2.0 * kOverlap)};
    BmpRectFrag* pieces[3] = {pered.get(), center.get(), zad.get()};
    for (int k = 0; k < 3; ++k) pieces[k]->SetCorners(starts[k], Along(starts[k], u, 1.0));
}

void CarFrag::LayFromPoints() {
    // With fewer than two points there is no axis yet, and the pieces stay where they lie.
    if (points.size() < 2) return;
    const PointD a(points[0].x, points[0].y);
    PointD b(points[1].x, points[1].y);
    // Equal axis points (only from a file) give no direction: the vehicle lies unrotated.
    if (a == b) b = {a.x + 1.0, a.y};
    PointD s{0.0, 0.0}, d{0.0, 0.0};
    ComputeBaseLine(a, b, s, d);
    LayPieces(s, d);
}

std::vector<PointD> CarFrag::GetPoints() const {
    std::vector<PointD> all;
    for (const BmpRectFrag* piece : Pieces()) {
        if (!piece) continue;
        const std::vector<PointD> corners = piece->GetPoints();
        all.insert(all.end(), corners.begin(), corners.end());
    }
    return all;
}

// --- moves ---

void CarFrag::Move(double dx, double dy, double) {
    // Only the axis points are shifted and the pieces are laid from them again, so points and
    // picture cannot drift apart. The height shift is ignored.
    if (points.empty()) return;
    for (DimPoint& p : points) {
        p.x += dx;
        p.y += dy;
    }
    LayFromPoints();
}

// Turning both axis points is enough: the angle is worked out from them again, and the anchor is
// an offset in the vehicle's own directions, so it needs no turning.
void CarFrag::Rotate(double angle, double cx, double cy) {
    if (points.empty()) return;
    for (DimPoint& p : points) {
        PointD q(p.x, p.y);
        RotatePoint(q, angle, {cx, cy});
        p.x = q.x;
        p.y = q.y;
    }
    LayFromPoints();
}

// --- drawing ---

void CarFrag::DrawPieces(Graphics* g, ViewPort* vp) {
    // Front, centre, rear: each later piece covers the overlap with the one before.
    for (BmpRectFrag* piece : Pieces())
        if (piece) piece->Draw(g, vp);
}

// The copy takes the change, so the vehicle keeps its place until a click. Moving shifts the copy
// by the mouse path since the last click; turning points its axis from the first point to the
// mouse.
std::unique_ptr<CarFrag> CarFrag::EditGhost(PointD mouse) const {
    auto ghost = std::make_unique<CarFrag>(*this);
    if (editState == kFragMoving) {
        ghost->Move(mouse.x - lastMouse_.x, mouse.y - lastMouse_.y, 0.0);
    } else if (!points.empty()) {
        // With the mouse exactly on the first point both stay (0, 0), LayPieces lays nothing, and
        // the copy shows the vehicle where it lies.
        PointD s{0.0, 0.0}, d{0.0, 0.0};
        ghost->ComputeBaseLine({points[0].x, points[0].y}, mouse, s, d);
        ghost->LayPieces(s, d);
    }
    return ghost;
}

void CarFrag::Draw(Graphics* g, ViewPort* vp) {
    if (editState == kFragMoving || editState == kFragTurning) {
        // Drawn where the edit would leave it; the vehicle changes only on the clicks.
        EditGhost(vp->mouseWorld)->DrawPieces(g, vp);
        DrawSnapMarks(g, vp, previewMarks);
        return;
    }
    DrawPieces(g, vp);
}

void CarFrag::RefreshEditPreview(ViewPort* vp) {
    // Cleared before the test, so marks from an earlier position do not remain once the edit has
    // ended.
    previewMarks.clear();
    if (vp && (editState == kFragMoving || editState == kFragTurning)) PreviewSnapToNode(vp, true);
}

bool CarFrag::HitTest(Graphics* g, ViewPort* vp) {
    // A vehicle being edited cannot be hit, and its hover flag stays as it was.
    if (editState != kEditIdle) return false;
    // Mouse and corners are both mirrored in y, as in the drawing, so the test compares like with
    // like.
    auto drawn = [](PointD p) { return PointD(p.x, -p.y); };
    const PointD mouse(vp->mouseWorld.x, -vp->mouseWorld.y);
    if (!PointInQuad(mouse, drawn(outline[0]), drawn(outline[1]), drawn(outline[2]), drawn(outline[3]))) {
        hover = false;
        return false;
    }
    hover = true;
    DrawHitMark(g, vp);
    return true;
}

void CarFrag::DrawHitMark(Graphics* g, ViewPort* vp) {
    if (!g || !vp || !hover) return;
    vp->ApplyTransform(*g);
    std::array<QPointF, 5> line;
    // Index 4 wraps to corner 0 and closes the outline.
    for (int k = 0; k < 5; ++k) line[k] = QPointF(outline[k % 4].x, -outline[k % 4].y);
    g->DrawLines(Pen(QColor(255, 0, 0, 255), Frame().Data().dimWid), line);
}

// --- clicks ---

DimPoint CarFrag::ClickPoint(ViewPort* vp) const {
    // The snap point counts only while a node is under the cursor; otherwise the click makes a
    // free point at the mouse.
    if (snapped && nodeUnderCursor) return snapPoint;
    return DimPoint::DimPointXY(vp->mouseWorld.x, vp->mouseWorld.y);
}

// A new point makes the undone ones invalid, so they are dropped.
void CarFrag::TakePoint(const DimPoint& p) {
    redoPoints.clear();
    points.push_back(p);
}

void CarFrag::Place() {
    complete = true;
    LayFromPoints();
}

// An edit takes three clicks: the first picks up the hovered vehicle, the second drops it and
// fixes the first axis point, the third gives the direction.
void CarFrag::OnEditClick(ViewPort* vp) {
    const PointD m = vp->mouseWorld;
    if (editState == kEditIdle) {
        if (!hover) return;
        // Saved before anything moves, as CancelEdit needs the axis and the anchor from before the
        // edit.
        editStart_ = EditStart{points, anchor.drawPoint, anchor.point3d};
        Frame().bDragFree = false;
        editState = kFragMoving;
        lastMouse_ = m;
        return;
    }
    const DimPoint p = ClickPoint(vp);
    if (editState == kFragMoving) {
        Move(m.x - lastMouse_.x, m.y - lastMouse_.y, 0.0);
        lastMouse_ = m;
        if (points.empty())
            points.push_back(p);
        else
            points[0] = p;
        const PointD at(p.x, p.y);
        // The clicked point becomes the anchor, measured from the start edge and from the axis
        // edge of the outline. This must follow Move, which brings the outline to the new place.
        // For an unrotated outline starting at (100, 50), a click at (102, 51) gives the anchor
        // (2, 1).
        anchor.SetPosition(DistanceToLine(at, outline[0], outline[3]), DistanceToLine(at, outline[0], outline[1]));
        editState = kFragTurning;
        return;
    }
    while (points.size() < 2) points.push_back(p);
    points[1] = p;
    LayFromPoints();
    editState = kEditIdle;
    // The edit is now final; a later CancelEdit must not bring the old place back.
    editStart_.reset();
    TakeDragUndoStep(*this);
    Frame().bDragFree = true;
}

void CarFrag::CancelEdit() {
    // A move given up after its second click has moved the axis and the anchor: the
    // vehicle goes back where it was, as it is drawn and stored.
    if (editStart_) {
        points = editStart_->points;
        anchor.drawPoint = editStart_->anchorDrawn;
        anchor.point3d = editStart_->anchorPoint;
        editStart_.reset();
        LayFromPoints();
    }
    editState = kEditIdle;
    Frame().bDragFree = true;
}

// --- XML ---

XmlDoc::Position CarFrag::WriteXml(XmlDoc& doc) {
    XmlDoc::Position end = doc.AddChild(doc.RootEnd(), "Object");
    doc.AddAttr(end, "type", "CarFrag");
    XmlAddValue<int>(doc, end, "orientNumber", orientNumber);
    XmlAddFixed(doc, end, "smx", anchor.drawPoint.x, 10);
    XmlAddFixed(doc, end, "smy", anchor.drawPoint.y, 10);
    XmlAddValue<double>(doc, end, "dlina", dlina);
    XmlAddValue<double>(doc, end, "shirina", shirina);
    XmlAddValue<double>(doc, end, "baza", baza);
    XmlAddValue<double>(doc, end, "kapot", kapot);
    XmlAddValue<int>(doc, end, "vid", vid);
    XmlAddValue<int>(doc, end, "type", type);
    XmlAddValue<int>(doc, end, "kyzov", kyzov);
    // ReadCarFrag needs a "vecBeg", so a vehicle without points gets a default axis along x. The
    // points stay in the vehicle after writing.
    if (points.empty()) {
        points.push_back(DimPoint(0.0, 0.0, 0.0, kNotSet, kNotSet, kNotSet, kNotSet));
        points.push_back(DimPoint(10.0, 0.0, 0.0, kNotSet, kNotSet, kNotSet, kNotSet));
    }
    points[0].WriteXml(doc, doc.AddChild(end, "vecBeg"));
    // A single point is written as both ends; LayFromPoints then lays the vehicle unrotated when
    // it is read.
    points[points.size() > 1 ? 1 : 0].WriteXml(doc, doc.AddChild(end, "vecEnd"));
    const char* names[3] = {"pered", "center", "zad"};
    BmpRectFrag* pieces[3] = {pered.get(), center.get(), zad.get()};
    // The holder element is written even for a missing piece, but ReadCarFrag gives no vehicle
    // when one of them is empty.
    for (int k = 0; k < 3; ++k) {
        const XmlDoc::Position child = doc.AddChild(end, names[k]);
        if (pieces[k]) pieces[k]->WriteAsChild(doc, child);
    }
    return end;
}

// The start point and all three pieces are required, and null is returned before a vehicle is made
// when one is lacking. Without a plan the axis points keep the node numbers as stored.
std::unique_ptr<CarFrag> ReadCarFrag(const XmlDoc& doc, const XmlDoc::LineRange& element, const StgFile& file,
                                     const ManagPlan* plan, const ManagList* photos, bool* withoutMemory) {
    const auto begins = doc.FindChildren(element, "vecBeg");
    if (begins.empty()) return nullptr;
    std::unique_ptr<BmpRectFrag> pieces[3];
    const char* names[3] = {"pered", "center", "zad"};
    for (int k = 0; k < 3; ++k) {
        const auto holders = doc.FindChildren(element, names[k]);
        if (holders.empty()) return nullptr;
        const auto frags = doc.FindChildren(holders.front(), "BmpRect");
        if (frags.empty()) return nullptr;
        // The pieces follow no node: they are laid by the vehicle.
        pieces[k] = ReadBmpRectFrag(doc, frags.front(), file, nullptr, nullptr, withoutMemory);
        if (!pieces[k]) return nullptr;
    }
    auto car = std::make_unique<CarFrag>();
    double orient = 0.0, smx = 0.0, smy = 0.0, vid = 1.0;
    double length = 0.0, width = 0.0, base = 0.0, front = 0.0;
    const bool hasOrient = doc.GetNumber(element, "orientNumber", orient);
    doc.GetNumber(element, "smx", smx);
    doc.GetNumber(element, "smy", smy);
    doc.GetNumber(element, "dlina", length);
    doc.GetNumber(element, "shirina", width);
    doc.GetNumber(element, "baza", base);
    doc.GetNumber(element, "kapot", front);
    // Any value other than exactly 1 or 2 leaves the view the new vehicle starts with.
    if (doc.GetNumber(element, "vid", vid) && (vid == 1.0 || vid == 2.0)) car->vid = static_cast<int>(vid);
    // The kind and body stored beside the pieces are not taken back; their numbers are
    // checked all the same, so damage to them is named.
    for (const char* key : {"type", "kyzov"}) {
        double ignored = 0.0;
        doc.FindNumber(element, key, ignored);
    }
    car->anchor.SetPosition(smx, smy);
    // Has to come before Resize: it takes the sizes from the pieces and would overwrite the stored
    // ones, and Resize can only size pieces that are already there.
    car->SetPieces(std::move(pieces[0]), std::move(pieces[1]), std::move(pieces[2]));
    // Sizes that the resize check refuses leave the pieces' own (no message while a file
    // is read).
    if (CarFrag::SizesValid(length, width, base, front)) car->Resize(length, width, base, front);
    const auto ends = doc.FindChildren(element, "vecEnd");
    DimPoint first = ReadDimPoint(doc, begins.front());
    DimPoint second = ends.empty() ? DimPoint::DimPointXY(0.0, 0.0) : ReadDimPoint(doc, ends.front());
    if (plan) {
        first = StoredPointNumberedNow(*plan, first, photos);
        second = StoredPointNumberedNow(*plan, second, photos);
    }
    car->redoPoints.clear();
    car->points = {first, second};
    car->complete = true;
    // Both calls that set sizes left the pieces at the origin; this puts them on the stored axis,
    // with the anchor set above.
    car->LayFromPoints();
    if (hasOrient) car->orientNumber = ClampToInt(orient);
    return car;
}

// During an edit the saved start points are visited too, so a change made to the stored points is
// not lost when CancelEdit puts them back.
void CarFrag::ForEachStoredPoint(const std::function<void(DimPoint&)>& visit) {
    Shape::ForEachStoredPoint(visit);
    if (editStart_)
        for (DimPoint& p : editStart_->points) visit(p);
}
