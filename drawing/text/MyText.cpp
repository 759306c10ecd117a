/*
 * Draws, hit-tests, edits and moves a text label whose box is not stored but measured from text,
 * scale and anchor code when needed. Points are kept in plan coordinates, and y is negated for
 * drawing. An edit runs from a click on the hovered label through the dialog to a click for the
 * anchor and, with a leader, another for its end; a backup taken before the change allows
 * cancelling. The anchor pairs with boundNode1 and the leader end with boundNode2, and a bound
 * point is left to its node when the plan moves.
 */
#include "drawing/text/MyText.h"

#include <algorithm>

#include "model/frame/TextDialogRunner.h"
#include "geometry/Geometry.h"
#include "geometry/PictureTurn.h"
#include "model/frame/FrameState.h"
#include "model/manag/DrawingHolder.h"
#include "model/manag/Manag.h"
#include "model/shape/NodePoint.h"
#include "model/shape/NodeRenumbering.h"
#include "model/shape/Picking.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ViewPort.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Graphics.h"

namespace {

MyText* theMovingText = nullptr;

constexpr int kTextLayer = 100;

// Negating y is its own inverse, so GetPoints uses the same function to take corners back to the
// plan.
PointD Drawing(PointD world) { return PointD(world.x, -world.y); }
QPointF Q(PointD p) { return QPointF(p.x, p.y); }

bool TextsShown() { return Frame().Data().bShowText; }

}  // namespace

TextBoxPlace PlaceTextBox(int anchorCode, PointD anchor, double w, double h) {
    // The origin in plan coordinates (y up), then y negated for drawing.
    double ox = anchor.x, oy = anchor.y;
    // Each case moves the origin from the anchor to the box's top-left corner. With code 4, anchor
    // (10, 5), w 4 and h 2 it becomes (6, 7), drawn at (6, -7), and the bottom-right corner lands
    // on (10, -5), the anchor itself.
    switch (anchorCode) {
        case 2: ox -= w; break;
        case 3: oy += h; break;
        case 4:
            ox -= w;
            oy += h;
            break;
        case 5: ox -= w / 2; break;
        case 6:
            ox -= w / 2;
            oy += h;
            break;
        default: break;
    }
    const PointD o(ox, -oy);
    return {o, {o, PointD(o.x + w, o.y), PointD(o.x, o.y + h), PointD(o.x + w, o.y + h)}};
}

unsigned TextColorRef(int r, int g, int b) {
    auto part = [](int v) { return static_cast<unsigned>(std::clamp(v, 0, 255)); };
    // Shifts bind tighter than the or: parts 255, 128 and 0 give 0x0080FF.
    return part(r) | part(g) << 8 | part(b) << 16;
}

QColor TextColor(unsigned colref) {
    return QColor(static_cast<int>(colref & 0xFF), static_cast<int>((colref >> 8) & 0xFF),
                  static_cast<int>((colref >> 16) & 0xFF), 255);
}

// Sizes outside the list work too: 5 goes up to 6 or down to 4, and 50 goes down to 40 but stays
// put going up.
int NextTextSize(int size, bool up) {
    if (up) {
        for (int s : kTextSizes)
            if (s > size) return s;
        return size;
    }
    for (auto it = kTextSizes.rbegin(); it != kTextSizes.rend(); ++it)
        if (*it < size) return *it;
    return size;
}

MyText* MovingText() { return theMovingText; }
void SetMovingText(MyText* text) { theMovingText = text; }

// --- making and copying ---

MyText::MyText() : brush_(TextColor(0)), leaderPen_(TextColor(0), Frame().Data().dimWid) { layer = kTextLayer; }

MyText::MyText(const MyText& other) : Shape(other), leaderPen_(other.leaderPen_) { CopyFrom(other); }

MyText& MyText::operator=(const MyText& other) {
    // Without this test a self-assignment would drop the backup and end a running edit.
    if (this == &other) return *this;
    Shape::operator=(other);
    CopyFrom(other);
    return *this;
}

MyText::~MyText() {
    if (theMovingText == this) theMovingText = nullptr;
}

void MyText::CopyFrom(const MyText& other) {
    anchorPoint = other.anchorPoint;
    leaderEnd = other.leaderEnd;
    scale_ = other.scale_;
    brush_ = other.brush_;
    leaderPen_ = other.leaderPen_;
    str_ = other.str_;
    anchorCode_ = other.anchorCode_;
    leader_ = other.leader_;
    colref_ = other.colref_;
    editBackup_.reset();
    // Without the backup there is no edit to go on with: a copy is at rest.
    editState = kEditIdle;
    textDefined_ = false;
}

// --- values ---

void MyText::SetColor(int r_, int g_, int b_) {
    colref_ = TextColorRef(r_, g_, b_);
    r = r_;
    g = g_;
    b = b_;
    brush_ = Brush(TextColor(colref_));
    // The width is read here, so a later change of dimWid does not reach this pen until the colour
    // is set again; the hover outline reads it at each drawing.
    leaderPen_ = Pen(TextColor(colref_), Frame().Data().dimWid);
}

void MyText::SetText(const std::string& text, bool leader, int anchor, unsigned colour, float scale) {
    SetColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
             static_cast<int>((colour >> 16) & 0xFF));
    leader_ = leader;
    anchorCode_ = anchor;
    scale_ = scale;
    str_ = text;
}

bool MyText::AskNewText() {
    const TextAnswer answer = RunTextDialog(nullptr);
    if (!answer.chosen) {
        // Closing the tools finishes the text tool, which deletes this label.
        Frame().CloseAllTools();
        return false;
    }
    textDefined_ = true;
    FrameState& frame = Frame();
    const TextValues& v = *answer.chosen;
    // The anchor comes from the shared frame data, not from the dialog's answer as it does in
    // OpenEditDialog.
    SetText(v.text, v.leader, frame.Data().textAnchor, v.colref, static_cast<float>(v.size * kTextSizeToScale));
    return true;
}

void MyText::StepTextSize(bool up) {
    CommonData& data = Frame().Data();
    // Steps from the shared size, not this label's own: with 16 there, up gives 18 and a scale of
    // 1.125, whatever the label had before.
    data.textSize = NextTextSize(data.textSize, up);
    scale_ = static_cast<float>(data.textSize * kTextSizeToScale);
}

// --- geometry ---

Font MyText::TextFont() const { return Font("Arial", scale_); }

QString MyText::DrawnText() const {
    // Older files may carry CR line ends; the drawing breaks lines at LF.
    QString s = QString::fromStdString(str_);
    // Pairs go first; replacing single CRs before them would turn each CR LF into two line breaks.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(u'\r', u'\n');
    return s;
}

TextBoxPlace MyText::PlaceAt(PointD anchor) const {
    const QRectF box = TextFont().Measure(DrawnText(), QRectF());
    return PlaceTextBox(anchorCode_, anchor, box.width(), box.height());
}

std::array<PointD, 4> MyText::Corners() const { return PlaceAt(PointD(anchorPoint.x, anchorPoint.y)).corners; }

std::vector<PointD> MyText::GetPoints() const {
    std::vector<PointD> pts;
    if (leader_) pts.emplace_back(leaderEnd.x, leaderEnd.y);
    pts.emplace_back(anchorPoint.x, anchorPoint.y);
    // The corners are kept in drawing coordinates; the bounds are plan coordinates.
    for (const PointD& c : Corners()) pts.push_back(Drawing(c));
    return pts;
}

// --- drawing ---

void MyText::DrawLabel(Graphics* g, ViewPort* vp, PointD anchor, bool frame) const {
    g->SetTransform(vp->GetMatrix());
    const Font font = TextFont();
    const QString text = DrawnText();
    const QRectF box = font.Measure(text, QRectF());
    const TextBoxPlace place = PlaceTextBox(anchorCode_, anchor, box.width(), box.height());
    g->DrawString(text, font, brush_, Q(place.origin));
    if (frame) g->DrawRectangle(leaderPen_, QRectF(Q(place.origin), box.size()));
}

// Sets no transform itself and relies on the one DrawLabel has set, so the label has to be drawn
// first.
void MyText::DrawLeader(Graphics* g, PointD from, PointD to) const { g->DrawLine(leaderPen_, Q(Drawing(from)), Q(Drawing(to))); }

void MyText::DrawHoverOutline(Graphics* g, ViewPort* vp) {
    g->SetTransform(vp->GetMatrix());
    const auto c = Corners();
    // Corners come as top-left, top-right, bottom-left, bottom-right; this order walks round the
    // box, where the array's own order would cross it.
    const std::array<QPointF, 5> outline = {Q(c[1]), Q(c[3]), Q(c[2]), Q(c[0]), Q(c[1])};
    g->DrawLines(Pen(QColor(255, 0, 0, 255), 2.0 * Frame().Data().dimWid), outline);
}

void MyText::RefreshEditPreview(ViewPort* vp) {
    // Cleared before the test, so marks from a finished move do not linger.
    previewMarks.clear();
    if (vp && FollowsCursor() && TextsShown()) PreviewSnapToNodeOrLineEnd(*this, vp, true);
}

void MyText::Draw(Graphics* g, ViewPort* vp) {
    if (!TextsShown()) return;
    const PointD anchor(anchorPoint.x, anchorPoint.y);
    const PointD end(leaderEnd.x, leaderEnd.y);
    switch (editState) {
        case kEditMoveShape:
            // The label follows the cursor after an edit.
            DrawSnapMarks(g, vp, previewMarks);
            DrawLabel(g, vp, vp->mouseWorld, leader_);
            if (leader_) DrawLeader(g, vp->mouseWorld, end);
            break;
        case kEditMoveLeaderEnd:
            DrawSnapMarks(g, vp, previewMarks);
            DrawLabel(g, vp, anchor, leader_);
            // OnEditClick enters this state only for a label with a leader, so leader_ is not
            // tested here.
            DrawLeader(g, vp->mouseWorld, anchor);
            break;
        default:
            DrawLabel(g, vp, anchor, leader_);
            if (leader_) DrawLeader(g, end, anchor);
            if (hover) DrawHoverOutline(g, vp);
            break;
    }
}

bool MyText::HitTest(Graphics*, ViewPort* vp) {
    // A hidden label keeps no place on the plan: it is neither hovered nor picked.
    if (!TextsShown() || editState != kEditIdle) return hover = false;
    const auto c = Corners();
    // Outline order: PointInQuad reads its corners as one closed figure.
    hover = PointInQuad(vp->mouseDraw, c[1], c[3], c[2], c[0]);
    return hover;
}

// --- clicks ---

DimPoint MyText::PointOfClick(ViewPort* vp, Shape*& node) {
    Graphics probe;
    const ClickPoint click = TakeClickPoint(*this, &probe, vp, true);
    node = click.node;
    return click.point;
}

// A null node leaves the point free for Move, Rotate and FollowPictureTurn; with a node,
// UpdateFromNodes sets its place.
void MyText::PlaceAnchor(const DimPoint& p, Shape* node) {
    anchorPoint = p;
    boundNode1 = node;
}

void MyText::PlaceLeaderEnd(const DimPoint& p, Shape* node) {
    leaderEnd = p;
    boundNode2 = node;
}

void MyText::OpenEditDialog() {
    // The division turns the scale back into a list size: 0.75 / 0.0625 is 12.
    const TextValues current{str_, leader_, anchorCode_, colref_, scale_ / kTextSizeToScale};
    const TextAnswer answer = RunTextDialog(&current);
    FrameState& frame = Frame();
    if (!answer.chosen) {
        editState = kEditIdle;
        frame.bDragFree = true;
        if (answer.closedByBox) frame.CloseAllTools();
        return;
    }
    // Has to come before SetText, as it keeps the old values for CancelEdit. The copy carries no
    // backup of its own, so backups do not nest.
    editBackup_ = std::make_unique<MyText>(*this);
    const TextValues& v = *answer.chosen;
    SetText(v.text, v.leader, v.anchor, v.colref, static_cast<float>(v.size * kTextSizeToScale));
    editState = kEditMoveShape;
    SetMovingText(this);
    frame.bDragFree = false;
}

// Dropping the backup makes the edit final, since CancelEdit restores nothing without one. The
// label is at rest before the undo step is taken.
void MyText::FinishEdit() {
    editState = kEditIdle;
    editBackup_.reset();
    hover = false;
    TakeDragUndoStep(*this);
    Frame().bDragFree = true;
}

void MyText::OnEditClick(ViewPort* vp) {
    if (!TextsShown()) return;
    if (hover && editState == kEditIdle) {
        OpenEditDialog();
        return;
    }
    if (editState != kEditMoveShape && editState != kEditMoveLeaderEnd) return;
    Shape* node = nullptr;
    const DimPoint p = PointOfClick(vp, node);
    // From the first placing click on, MovingText no longer gives this label, even while its
    // leader end still follows the cursor.
    if (theMovingText == this) theMovingText = nullptr;
    if (editState == kEditMoveShape) {
        PlaceAnchor(p, node);
        if (leader_) {
            // The backup is kept across this step, so cancelling before the second click undoes
            // the new anchor and text as well.
            editState = kEditMoveLeaderEnd;
            return;
        }
    } else {
        PlaceLeaderEnd(p, node);
    }
    FinishEdit();
}

void MyText::CancelEdit() {
    hover = false;
    if (theMovingText == this) theMovingText = nullptr;
    if (!editBackup_) return;
    // The assignment drops the backup itself and leaves the text at rest.
    const std::unique_ptr<MyText> backup = std::move(editBackup_);
    // Moving the backup out above keeps it alive while it is copied from, since CopyFrom resets
    // editBackup_. The flag is saved because CopyFrom clears it.
    const bool defined = textDefined_;
    *this = *backup;
    textDefined_ = defined;
    // The backup was taken from the hovered text at the start of the edit.
    hover = false;
}

// --- following nodes and the plan ---

void MyText::UpdateFromNodes() {
    // A free point, or one bound to a shape that is no NodePoint, keeps its coordinates.
    auto follow = [](DimPoint& p, const Shape* node) {
        const NodePoint* n = node ? node->AsNodePoint() : nullptr;
        if (!n) return;
        const PointD at = n->DrawPoint();
        p.x = at.x;
        p.y = at.y;
        p.z = 0.0;
    };
    follow(anchorPoint, boundNode1);
    follow(leaderEnd, boundNode2);
}

void MyText::ForgetReferencesTo(const DyingShapes& gone) {
    auto unbind = [&gone](DimPoint& p, Shape*& node) {
        if (!gone.Has(node)) return;
        node = nullptr;
        // Rebuilding from x and y alone keeps the place and drops what tied the point to the node.
        p = DimPoint::DimPointXY(p.x, p.y);
    };
    unbind(anchorPoint, boundNode1);
    unbind(leaderEnd, boundNode2);
    Shape::ForgetReferencesTo(gone);
    // The backup holds node pointers too; skipping it would let CancelEdit bring back a pointer to
    // a deleted shape.
    if (editBackup_) editBackup_->ForgetReferencesTo(gone);
}

void MyText::ForEachStoredPoint(const std::function<void(DimPoint&)>& visit) {
    Shape::ForEachStoredPoint(visit);
    visit(anchorPoint);
    visit(leaderEnd);
    // Visited as well, so a cancelled edit does not bring old node numbers back.
    if (editBackup_) editBackup_->ForEachStoredPoint(visit);
}

void MyText::Rotate(double angle, double cx, double cy) {
    auto turn = [&](DimPoint& p, const Shape* node) {
        if (node) return;
        PointD q(p.x, p.y);
        RotatePoint(q, angle, {cx, cy});
        p.x = q.x;
        p.y = q.y;
    };
    turn(anchorPoint, boundNode1);
    turn(leaderEnd, boundNode2);
}

void MyText::FollowPictureTurn(const PictureTurn& turn) {
    // The pairs hold pointers to the members, so changes through p reach the label itself although
    // the list is a temporary.
    for (auto [p, node] : {std::pair{&anchorPoint, boundNode1}, std::pair{&leaderEnd, boundNode2}}) {
        if (node) continue;
        const PointD q = turn.Apply(PointD(p->x, p->y));
        p->x = q.x;
        p->y = q.y;
    }
}

// The third shift is ignored: a label moves only in the plane.
void MyText::Move(double dx, double dy, double) {
    for (auto [p, node] : {std::pair{&anchorPoint, boundNode1}, std::pair{&leaderEnd, boundNode2}}) {
        if (node) continue;
        p->x += dx;
        p->y += dy;
    }
}
