/*
 * Holds the shapes of a photograph or plan in two lists, passes work to the current tool and
 * computes space points from node marks. Shapes point at one another, so before one is deleted
 * from a living manager the others are made to forget it. Two marks form a pair when they share a
 * number and each points at the other's list; the compute methods intersect their rays and hand
 * the result to the frame, which updates or adds plan nodes. The undo history consists of cloned
 * lists, which own their shapes.
 */
#include "model/manag/Manag.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <utility>

#include "geometry/PictureTurn.h"
#include "geometry/StereoMono.h"
#include "model/frame/FrameState.h"
#include "model/manag/ManagList.h"
#include "model/picture/BmpRect.h"
#include "model/shape/MarkerEllipse.h"
#include "model/shape/NodePoint.h"
#include "model/shape/NodeRenumbering.h"
#include "model/shape/PaintGate.h"
#include "model/shape/Shape.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ViewPort.h"
#include "model/tools/create/NewShape.h"
#include "model/tools/edit/EditShapePlan.h"
#include "model/tools/edit/EditVoronka.h"
#include "platform/Err.h"
#include "platform/graphics/Graphics.h"
#include "platform/text/Numbers.h"

namespace {

// The compute methods and SelectNodeAt look for MapNodeMono among the results, so mono marks are
// expected to pass this test too.
const NodePoint* NodeOf(const Shape* s) { return s->IsA(ShapeKinds::MapNode) ? s->AsNodePoint() : nullptr; }
NodePoint* NodeOf(Shape* s) { return s->IsA(ShapeKinds::MapNode) ? s->AsNodePoint() : nullptr; }

int CountKind(const ShapeList& list, ShapeKind kind) {
    return static_cast<int>(std::count_if(list.begin(), list.end(), [&](const Shape* s) { return s->IsA(kind); }));
}

Shape* FirstOfKind(const ShapeList& list, ShapeKind kind) {
    for (Shape* s : list) {
        if (s->IsA(kind)) return s;
    }
    return nullptr;
}

}  // namespace

// A snapshot owns its cloned shapes, so they are deleted before the list that holds them.
void Manag::SnapshotDeleter::operator()(ShapeList* list) const {
    list->DeleteAndClear();
    delete list;
}

ManagSeam* SeamOf(Manag* manag) { return manag; }

std::unique_ptr<Shape> Manag::TakeOutStereoMark(const ShapeList* pairList, int n) {
    return Manag::DeleteMapNode(pairList, n);
}

std::unique_ptr<Shape> Manag::TakeOutMonoMark(int n) { return Manag::DeleteMapNodeMono(n); }

Manag::Manag() : picture(std::make_unique<BmpRect>()) {
    xml.NoteUnreadableIn(unreadableInXml);
    MakeTools(&list1, nullptr);
    ResetUndoHistory();
}

Manag::~Manag() {
    newShapeTool_.reset();  // a shape still under construction dies with its tool
    list1.DeleteAndClear();
    list2.DeleteAndClear();
}

// Replaces the whole tool set with one bound to the given lists. The old tools are destroyed here,
// so a tool pointer taken before the call must not be used after it; currentTool_ itself is set
// again at the end.
void Manag::MakeTools(ShapeList* list, ShapeList* secondList) {
    drawTool_ = std::make_unique<Draw>(*this, list);
    newShapeTool_ = std::make_unique<NewShape>(*this, list);
    editShapeTool_ = std::make_unique<EditShape>(*this, list);
    editShapePlanTool_ = std::make_unique<EditShapePlan>(*this, list, secondList);
    editVoronkaTool_ = std::make_unique<EditVoronka>(*this, list);
    currentTool_ = drawTool_.get();
    creating = false;
}

// --- Painting ---

void Manag::Paint(Graphics* g, ViewPort* vp, PaintGate* gate) {
    // Drawn first, so the shapes of list 1 paint over the tool's overlay.
    currentTool_->DrawOverlay(g, vp);
    for (Shape* s : list1) PaintThrough(gate, *s, g, vp);
    // The aiming sight of the node tools follows the cursor in client pixels.
    const ToolCode mode = Frame().ToolMode;
    if ((mode == ToolStereoNode || mode == ToolMonoNode) && Frame().SightChecked() && g && vp) {
        // Has to follow the shapes, because the reset drops the transform they are painted with.
        g->ResetTransform();
        DrawMarkerEllipse(*g, Pen(QColor(0, 255, 0, 255), 2.0), vp->mouseClient);
    }
}

// --- Tools ---

void Manag::StartNewShapeOnPhoto(ToolCode typeCode) {
    creating = true;
    std::unique_ptr<Shape> shape = CreateShape(typeCode);
    // When the factory makes no shape the running tool stays current, and `creating` goes back to
    // false so that StartNewShape can tell the start failed.
    if (!shape) {
        creating = false;
        return;
    }
    shape->orientNumber = orientNumber;
    shape->SetOwner(&list1);
    // The plain pointer is taken before the move gives the shape to the tool, which owns it from
    // then on.
    shapeUnderConstruction = shape.get();
    newShapeTool_->SetShape(std::move(shape), typeCode);
    currentTool_ = newShapeTool_.get();
}

void Manag::StartNewShape(ToolCode typeCode) {
    StartNewShapeOnPhoto(typeCode);
    // `creating` is tested too, because after a failed start shapeUnderConstruction may still name
    // an earlier shape, which must not get the flag.
    if (creating && shapeUnderConstruction) shapeUnderConstruction->planFlag = true;
}

void Manag::CancelTool() {
    creating = false;
    // The running tool finishes while it is still current; the marks are cleared last, so that
    // none left by Finish stay on the shapes.
    currentTool_->Finish();
    currentTool_ = drawTool_.get();
    ClearToolMarks();
}

void Manag::ClearToolMarks() {
    for (ShapeList* list : {&list1, &list2})
        for (Shape* s : *list) s->ClearMarks();
}

void Manag::NumberNewMapNode(int number, ShapeList* pairList) {
    if (!shapeUnderConstruction) return;
    // The pair list stored here is the other photograph's list, by which TwinsOf later finds the
    // matching mark.
    if (NodePoint* n = NodeOf(shapeUnderConstruction)) n->SetNumberInPhoto(number, pairList, Frame().PhotoNumberOf(this));
}

void Manag::NumberNewMapNodeMono(int number) {
    if (!shapeUnderConstruction || !shapeUnderConstruction->IsA(ShapeKinds::MapNodeMono)) return;
    if (NodePoint* n = shapeUnderConstruction->AsNodePoint()) {
        n->Renumber(number);
        n->SetPhotoNumber(photoNumber);
    }
}

void Manag::ApplyLineWidth() {
    Shape* s = newShapeTool_->GetShape();
    if (s && (s->IsA(ShapeKinds::Sline) || s->IsA(ShapeKinds::Spline))) s->ApplyLineWidthSetting();
    Frame().RedrawView(ViewSide::Plan);
}

// --- List 1 queries ---

Shape* Manag::FindOrientir() {
    Shape* o = FirstOfKind(list1, ShapeKinds::Orientir);
    if (o) cachedOrientir = o;  // with none the cache keeps its old value
    return o;
}

Shape* Manag::FindOrientLine() const { return FirstOfKind(list1, ShapeKinds::OrientLine); }
bool Manag::HasMapNode() const { return FirstOfKind(list1, ShapeKinds::MapNode) != nullptr; }
int Manag::CountMapNodes() const { return CountKind(list1, ShapeKinds::MapNode); }
int Manag::CountMapNodeMonos() const { return CountKind(list1, ShapeKinds::MapNodeMono); }
int Manag::CountDimLines() const { return CountKind(list1, ShapeKinds::DimLine); }

Shape* Manag::FindNodeByNumber(int n) {
    // Numbers -1, -2 and -3 mean the vertices A, B and C of the measuring object, which are asked
    // of that object and not sought among the marks.
    if (n >= -3 && n <= -1) {
        Shape* o = FindOrientir();
        return o ? o->GetVertexByNumber(n) : nullptr;
    }
    // Stereo marks are numbered separately for each paired photograph, so one number can occur
    // several times and the first in list order is returned; FindMapNodeByOwner tells them apart.
    for (Shape* s : list1) {
        const NodePoint* node = NodeOf(s);
        if (node && node->Number() == n) return s;
    }
    return nullptr;
}

Shape* Manag::FindMonoNodeByNumber(int n) const {
    for (Shape* s : list1) {
        const NodePoint* node = s->IsA(ShapeKinds::MapNodeMono) ? s->AsNodePoint() : nullptr;
        if (node && node->Number() == n) return s;
    }
    return nullptr;
}

Shape* Manag::FindMapNodeByOwner(const ShapeList* pairList, int n) const {
    for (Shape* s : list1) {
        const NodePoint* node = NodeOf(s);
        if (node && node->PairList() == pairList && node->Number() == n) return s;
    }
    return nullptr;
}

// errors[i] and bases[i] belong to the same mark, and the result is the length of both. Earlier
// contents are dropped, so nothing accumulates over calls.
int Manag::CollectNodesOfPhoto(const ShapeList* pairList, std::vector<double>& errors,
                               std::vector<double>& bases) const {
    errors.clear();
    bases.clear();
    for (const Shape* s : list1) {
        const NodePoint* node = NodeOf(s);
        if (!node || node->PairList() != pairList) continue;
        errors.push_back(node->Error());
        bases.push_back(node->Base());
    }
    return static_cast<int>(errors.size());
}

void Manag::ClearShapes() {
    // Shapes of list 2 stay, so they have to let go of the shapes of list 1 before those are
    // deleted.
    ForgetShapes(ShapesOf(list1));
    list1.DeleteAndClear();
    bOrientChange = false;
}

RectD Manag::EstimateBounds(const Shape* extra, PaintGate* gate) const {
    const ShapeList* first = &list1;
    const ShapeList* second = &list2;
    FrameState& frame = Frame();
    // While the general plan is on show, the bounds come from the lists the frame names, either of
    // which may be null, and not from this manager's own.
    if (frame.IsGeneralPlanShown() && frame.ViewManag(ViewSide::Plan) == this) {
        first = frame.PlanPointList();
        second = frame.PlanDrawingList();
    }
    std::vector<PointD> pts;
    auto collect = [&](const Shape* s) {
        std::vector<PointD> p = s->GetPoints();
        pts.insert(pts.end(), p.begin(), p.end());
    };
    for (const ShapeList* list : {first, second}) {
        if (!list) continue;
        for (const Shape* s : *list)
            if (!gate || gate->Admits(*s)) collect(s);
    }
    if (extra) collect(extra);
    // Points of `extra` alone are enough for a result; with no point at all the caller has to be
    // ready for this exception.
    if (pts.empty()) throw Err("EstimateBounds() : bound is empty");
    // Starting from the first point and not from zero keeps the bounds tight: x values 100 and 140
    // give 100..140, not 0..140.
    double minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
    for (const PointD& p : pts) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return RectD(minX, minY, maxX, maxY);
}

void Manag::WritePixelReport(std::ostream& out) {
    if (Shape* o = FindOrientir()) {
        out << "   Координаты опорных точек\n";
        const char* names[] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i) {
            // i = 0, 1, 2 asks for the vertices -1, -2, -3; one that is not found is written as a
            // default point, so the report keeps its three rows.
            Shape* v = o->GetVertexByNumber(-1 - i);
            const NodePoint* n = v ? v->AsNodePoint() : nullptr;
            PointD p = n ? n->DrawPoint() : PointD();
            out << names[i] << " :   " << FormatG(p.x) << "   " << FormatG(p.y) << "\n";
        }
        out << "\n";
    }
    out << "   Координаты маркиров\n";
    for (const Shape* s : list1) {
        const NodePoint* n = NodeOf(s);
        if (!n) continue;
        PointD p = n->DrawPoint();
        out << n->Number() << " :   " << FormatG(p.x) << "   " << FormatG(p.y) << "\n";
    }
}

bool Manag::RotateLeft() { return TurnPicture(-1); }

bool Manag::RotateRight() { return TurnPicture(1); }

bool Manag::TurnPicture(int quarterTurns) {
    // A count kept without a picture would turn the photograph loaded next, under marks
    // made on it unturned.
    if (!picture || !picture->IsLoaded()) return false;
    // The size is read before the picture turns, since a quarter turn swaps width and height and
    // the marks still lie in the old frame.
    const PictureTurn turn{picture->Width(), picture->Height(), quarterTurns};
    // Throws, the count and the marks untouched, when the turned copy finds no memory.
    picture->RotateQuarterTurns(quarterTurns);
    // The marks stay on what they marked; the camera record keeps its frame, so the
    // orientation found stays true of the turned photograph.
    for (Shape* s : list1) s->FollowPictureTurn(turn);
    // The remainder keeps its sign in C++: a left turn from 0 gives -1, a right turn from 3 gives
    // 0. The count therefore runs over -3..3, and -1 and 3 stand for the same position of the
    // picture.
    rotCount = (rotCount + quarterTurns) % 4;
    cam.quarterTurns = rotCount;
    return true;
}

// --- Operations on every shape of list 1 ---

void Manag::SetCoordLabels(int mode) {
    for (Shape* s : list1) s->ShowCoordinates(mode);
}

void Manag::ShowNodeDeltas(bool on) {
    for (Shape* s : list1) {
        if (NodePoint* n = NodeOf(s)) n->ShowDelta(on);
    }
}

void Manag::RecolorDimLines() {
    const CommonData& data = Frame().Data();
    for (Shape* s : list1) {
        if (s->IsA(ShapeKinds::DimLine)) s->SetColor(data.rDimLine, data.gDimLine, data.bDimLine);
    }
    Frame().RedrawAllViews();
}

void Manag::SetMarkerSize(float size) {
    for (Shape* s : list1) {
        if (NodePoint* n = NodeOf(s)) n->SetMarkerSize(size);
        else if (s->IsA(ShapeKinds::Orientir)) s->SetVertexMarkerSize(size);
    }
    Frame().Data().dimFontView = static_cast<double>(size);
}

void Manag::HitTestSelectionMarks(ViewPort* vp) {
    for (Shape* s : SelectionMarkList()) {
        if (s->IsA(ShapeKinds::MapNode)) s->HitTest(nullptr, vp);
    }
}

void Manag::DrawSelectionMarks(Graphics* g, ViewPort* vp) {
    for (Shape* s : SelectionMarkList()) {
        if (s->IsA(ShapeKinds::MapNode)) s->DrawHitMark(g, vp);
    }
}

// Call this after the node has moved, as the dependent shapes then take their new state from it.
// They may lie in either list.
void Manag::UpdateDimsOfNode(const Shape* node) {
    for (ShapeList* list : {&list1, &list2})
        for (Shape* s : *list)
            if (s->DependsOnNode(node)) s->UpdateFromNodes();
}

// Finds the marks at the other end of the pair, with the manager that holds them. A twin needs the
// same number and must point back at this manager's list 1: if photograph 1 has a mark 5 paired
// with photograph 0 and another paired with photograph 2, only the first answers to mark 5 of
// photograph 0. A mark without a pair list has no twins.
std::vector<std::pair<Shape*, Manag*>> Manag::TwinsOf(const NodePoint& mark) {
    std::vector<std::pair<Shape*, Manag*>> twins;
    ShapeList* pairList = mark.PairList();
    if (!pairList) return twins;
    FrameState& frame = Frame();
    Manag* other = frame.FindManagByShapeList(pairList);
    // During a merge the other photograph may be known only to the set being merged, so that set
    // is asked second.
    if (!other && frame.mergingPhotos) other = frame.mergingPhotos->FindManagByShapeList(pairList);
    if (!other) return twins;
    for (Shape* t : *pairList) {
        const NodePoint* tn = NodeOf(t);
        if (tn && tn->Number() == mark.Number() && tn->PairList() == &list1) twins.emplace_back(t, other);
    }
    return twins;
}

Point3 Manag::IntersectPair(NodePoint& mark, Manag& other, NodePoint& twin) {
    double error = 0.0, base = 0.0;
    Point3 p = StereoPoint(cam, other.cam, error, base, orientNumber, other.orientNumber, mark.DrawPoint(),
                           twin.DrawPoint(), solution, other.solution, Frame().StereoPlacement());
    // Without the orientation of both photographs the rays are not those of the pair: the
    // pair shows as not intersected.
    if (!solution.found || !other.solution.found) {
        error = -1.0;
        base = 0.0;
    }
    // Both marks get the same values, so either photograph can report the quality of the pair.
    mark.SetErrorBase(error, base);
    twin.SetErrorBase(error, base);
    // The point is returned for an unoriented pair too; the error of -1 on both marks is what sets
    // it apart.
    return p;
}

std::optional<Point3> Manag::GroundPointOf(const NodePoint& mark) const {
    // The first two coordinates of the mark serve as its image point and the third is ignored.
    const auto p = mark.Point3d();
    return MonoPoint(cam, solution, PointD(p[0], p[1]), Frame().StereoPlacement(), orientNumber);
}

// Recomputes the nodes of this photograph and passes them to the frame as updates;
// ComputeMonoNodes is the method that adds nodes. With `quiet` the stereo marks still get fresh
// numbers, error and base, but the frame is told nothing.
void Manag::ComputeStereoNodes(bool quiet) {
    FrameState& frame = Frame();
    for (Shape* s : list1) {
        NodePoint* mark = NodeOf(s);
        if (!mark) continue;
        if (s->IsA(ShapeKinds::MapNodeMono)) {
            std::optional<Point3> ground = GroundPointOf(*mark);
            if (ground && !quiet) frame.UpdateMonoNodeOfPhoto(this, s, *ground);
            continue;
        }
        for (auto [t, other] : TwinsOf(*mark)) {
            NodePoint* twin = t->AsNodePoint();
            // Brings the photograph numbers stored in both marks into line with their managers
            // before the pair is intersected; node number and pair list stay as they were.
            mark->SetNumberInPhoto(mark->Number(), mark->PairList(), photoNumber);
            twin->SetNumberInPhoto(twin->Number(), twin->PairList(), other->photoNumber);
            Point3 p = IntersectPair(*mark, *other, *twin);
            if (quiet) continue;
            frame.UpdateNodeOfPhoto(this, s, t, p);
            frame.UpdateStationOfPhoto(this);
            frame.UpdateStationOfPhoto(other);
        }
    }
}

// Adds plan nodes for stereo marks as well as mono ones. A mono mark is handed over whenever it
// has a ground point, a stereo mark only while the frame has no node for it.
void Manag::ComputeMonoNodes() {
    FrameState& frame = Frame();
    for (Shape* s : list1) {
        NodePoint* mark = NodeOf(s);
        if (!mark) continue;
        if (s->IsA(ShapeKinds::MapNodeMono)) {
            if (std::optional<Point3> ground = GroundPointOf(*mark))
                frame.AddMonoNodeOfPhoto(this, photoNumber, s, *ground);
            continue;
        }
        // Keeps a repeated run from adding a second plan node for the same mark.
        if (frame.HasNodeOfPhoto(this, s)) continue;
        for (auto [t, other] : TwinsOf(*mark)) {
            Point3 p = IntersectPair(*mark, *other, *t->AsNodePoint());
            frame.AddNodeOfPhoto(this, mark->Number(), other->photoNumber, photoNumber, s, t, p);
        }
    }
}

// Deletes the dimension lines bound to the mark but only detaches the mark itself: it leaves list
// 1 alive, and the caller becomes its owner.
void Manag::TakeMarkOut(Shape* mark) {
    // Collected first, because DiscardShape removes from list 1 and would upset a loop still
    // walking it.
    std::vector<Shape*> dims;
    for (Shape* s : list1) {
        if (s->IsA(ShapeKinds::DimLine) && (s->boundNode1 == mark || s->boundNode2 == mark)) dims.push_back(s);
    }
    for (Shape* d : dims) DiscardShape(d);
    list1.Remove(mark);
    ForgetShapes({mark});
}

// Works on this photograph's side only. TwinsOf matches marks by number, so the twin's list needs
// the same deletion and renumbering, or the later marks of the pair would no longer find each
// other.
std::unique_ptr<Shape> Manag::DeleteMapNode(const ShapeList* pairList, int n) {
    Shape* mark = FindMapNodeByOwner(pairList, n);
    if (!mark) return nullptr;
    TakeMarkOut(mark);
    // The marks paired with the same photograph are one series.
    const NodeRenumbering renumbering = NodeRenumbering::Stereo(n, kNotSet, kNotSet);
    for (Shape* s : list1) {
        NodePoint* node = NodeOf(s);
        // Closes the gap in the numbers: when 2 of 1, 2, 3 is taken out, 3 becomes 2, while 1 and
        // the marks of other pairs keep theirs.
        if (node && node->PairList() == pairList && node->Number() > n) node->Renumber(renumbering.NewNumber(node->Number()));
    }
    return std::unique_ptr<Shape>(mark);
}

std::unique_ptr<Shape> Manag::DeleteMapNodeMono(int n) {
    Shape* mark = FindMonoNodeByNumber(n);
    if (!mark) return nullptr;
    TakeMarkOut(mark);
    // Mono marks have no pair to compare, so all those of the photograph form one series.
    const NodeRenumbering renumbering = NodeRenumbering::Mono(n, photoNumber);
    for (Shape* s : list1) {
        NodePoint* node = s->IsA(ShapeKinds::MapNodeMono) ? s->AsNodePoint() : nullptr;
        if (node && node->Number() > n) node->Renumber(renumbering.NewNumber(node->Number()));
    }
    return std::unique_ptr<Shape>(mark);
}

void Manag::SelectNodeAt(ViewPort* vp) {
    FrameState& frame = Frame();
    // The first mark under the cursor in list order wins, and the loop ends there.
    for (Shape* s : list1) {
        NodePoint* n = NodeOf(s);
        if (!n || !n->IsUnderCursor(vp)) continue;
        if (s->IsA(ShapeKinds::MapNodeMono)) {
            // A mono selection names its photograph in the last field and adds no highlight
            // record, since those records stand for stereo nodes.
            frame.selectedNode = {n->Number(), -2, -2, photoNumber};
        } else {
            // While multi-selection is on the views keep their photographs, so nodes of several
            // pairs can be gathered without the display changing.
            if (!frame.bMultiSelect) frame.ShowPhotoPair(photoNumber, n->PairPhoto());
            frame.selectedNode = {n->Number(), n->PairPhoto(), n->OwnPhoto(), -2};
            frame.highlightList.Add(n->Number(), n->PairPhoto(), n->OwnPhoto(), frame.bMultiSelect);
        }
        frame.RedrawAllViews();
        return;
    }
    // Reached when no mark lies under the cursor: the selection and all highlights go, even during
    // multi-selection.
    frame.selectedNode.number = -2;
    frame.selectedNode.photoA = -2;
    frame.highlightList.Clear();
    frame.RedrawAllViews();
}

void Manag::AddLineView(PointD a, PointD b) {
    std::unique_ptr<Shape> line = CreateShape(ToolViewLine);
    if (!line) return;
    line->ConstructTwoPoints(a, b);
    list1.PushBack(std::move(line));
}

void Manag::RemoveLineViews() {
    // Gathered before any is discarded, for the same reason as in TakeMarkOut.
    std::vector<Shape*> views;
    for (Shape* s : list1) {
        if (s->IsA(ShapeKinds::LineView)) views.push_back(s);
    }
    for (Shape* v : views) DiscardShape(v);
}

void Manag::RemoveOrientLine() {
    Shape* line = FindOrientLine();
    if (!line) return;
    DiscardShape(line);
    orientNumber = NumberWhenCleared();
}

void Manag::ClearAll() {
    // Both lists are announced together, so the other holders of pointers are walked once and not
    // once per list.
    std::vector<const Shape*> gone = ShapesOf(list1);
    gone.insert(gone.end(), list2.begin(), list2.end());
    ForgetShapes(gone);
    list1.DeleteAndClear();
    list2.DeleteAndClear();
    // Follows the emptying of the lists, so no undo step leads back to the shapes just deleted.
    ResetUndoHistory();
    picture->FreePicture();
    rotCount = 0;  // the turns belonged to the picture just freed
    photoNumber = -1;
    orientNumber = NumberWhenCleared();
}

// --- Pointers into shapes that are about to go ---

std::vector<const Shape*> Manag::ShapesOf(const ShapeList& list) const {
    return std::vector<const Shape*>(list.begin(), list.end());
}

// Must run before the shapes are deleted, since they are still passed on to the frame here. They
// may already be out of the lists, as in TakeMarkOut and DiscardShape.
void Manag::ForgetShapes(const std::vector<const Shape*>& gone) {
    if (gone.empty()) return;
    // One pass over the lists with the dying shapes in a set: every shape of the lists (the
    // dying ones too, which changes nothing for them) lets go of all of them at once.
    const DyingShapes dying(gone);
    ShapesGoing(dying);
    if (dying.Has(cachedOrientir)) cachedOrientir = nullptr;
    if (dying.Has(shapeUnderConstruction)) shapeUnderConstruction = nullptr;
    for (ShapeList* list : {&list1, &list2}) {
        for (Shape* s : *list) s->ForgetReferencesTo(dying);
    }
    // A shape under construction belongs to its tool and is not reached through the lists, so its
    // references are dropped separately.
    if (Shape* building = newShapeTool_ ? newShapeTool_->GetShape() : nullptr) building->ForgetReferencesTo(dying);
    Frame().ShapesDeleted(gone);
}

// Does for one shape what ForgetShapes does for many, without needing a vector from the caller, so
// that it can serve when memory has run out. An exception escaping from it would end the program.
void Manag::ForgetShapeQuietly(const Shape* gone) noexcept {
    const DyingShapes dying(gone);
    ShapesGoing(dying);
    if (dying.Has(cachedOrientir)) cachedOrientir = nullptr;
    if (dying.Has(shapeUnderConstruction)) shapeUnderConstruction = nullptr;
    for (ShapeList* list : {&list1, &list2})
        for (Shape* s : *list) s->ForgetReferencesTo(dying);
    if (Shape* building = newShapeTool_ ? newShapeTool_->GetShape() : nullptr) building->ForgetReferencesTo(dying);
    Frame().ShapeDeleted(gone);
}

// Deletes every shape of both lists that is not in `kept`; an empty set therefore empties them.
void Manag::DiscardShapesNotIn(const std::unordered_set<const Shape*>& kept) noexcept {
    // Every pointer to them goes while all of them still stand, then they go.
    for (ShapeList* list : {&list2, &list1})
        for (const Shape* s : *list)
            if (!kept.count(s)) ForgetShapeQuietly(s);
    for (ShapeList* list : {&list2, &list1})
        for (auto it = list->begin(); it != list->end();) {
            if (kept.count(*it)) {
                ++it;
                continue;
            }
            Shape* gone = *it;
            // Erase returns the next position, so the walk goes on without touching the removed
            // entry, and the shape is deleted once the list no longer holds it.
            it = list->Erase(it);
            delete gone;
        }
}

// ClearAll builds vectors and can run out of memory; the fallback then removes the shapes one by
// one without them. Only bad_alloc is caught: any other exception would end the program here.
void Manag::ClearAllAtEnd() noexcept {
    try {
        ClearAll();
        return;
    } catch (const std::bad_alloc&) {
    }
    DiscardShapesNotIn({});
}

Manag::KeptHistory Manag::CopyUndoHistory() const {
    KeptHistory kept;
    // Reserving first means emplace_back needs no memory of its own while a released clone has no
    // owner.
    kept.history.reserve(history_.size());
    for (const Snapshot& snapshot : history_) kept.history.emplace_back(snapshot->Clone().release());
    kept.current = current_;
    return kept;
}

// Swaps instead of copying, so it needs no memory. The call uses `kept` up: its history is empty
// afterwards.
void Manag::PutBackUndoHistory(KeptHistory& kept) noexcept {
    history_.swap(kept.history);
    std::swap(current_, kept.current);
    // The history replaced goes now, while the shapes its snapshots point to still stand.
    kept.history.clear();
}

// The order matters: the shape leaves both lists, then the others forget it while it still stands,
// and only then is it deleted. The caller's own pointer is dead after the call.
void Manag::DiscardShape(Shape* s) {
    list1.Remove(s);
    list2.Remove(s);
    ForgetShapes({s});
    delete s;
}
