/*
 * Finds, for the photographs of a set, the camera orientation that puts the three corners of a
 * measuring triangle on their marks, then brings stereo points, plans and dimensions in line with
 * it. Fit runs over the photographs, FitPhoto collects and shows what one fit noticed, and
 * FitMarks does the search and stores the result in the photograph's solution. The search reads
 * the shared camera values and the set's fittedSides, so both must be in place before the loop. A
 * single moved mark is recomputed from the stored solutions without a new fit.
 */
#include "photogrammetry/OrientSolver.h"

#include <algorithm>
#include <set>
#include <vector>

#include "geometry/Orientation.h"
#include "geometry/PictureTurn.h"
#include "geometry/Resection.h"
#include "geometry/StereoMono.h"
#include "model/frame/FrameState.h"
#include "model/manag/ManagList.h"
#include "model/manag/ManagPlan.h"
#include "model/nodes/MapNode.h"
#include "model/nodes/Orientir.h"
#include "model/picture/BmpRect.h"
#include "model/shape/ShapeFactory.h"
#include "platform/host/HostServices.h"

namespace {

// The controller constructed last; the pointer does not own it.
OrientSolver* g_current = nullptr;

constexpr int kLastPlan = 6;  // plans 1..6 and the general plan 0

}  // namespace

std::string NotFittedMessage(int photoNumber) {
    return "Треугольник на снимке " + std::to_string(photoNumber) +
           " не подогнан.\nПопробуйте чуть изменить положение мерного объекта.";
}

std::string SeveralPlacingsMessage(int photoNumber) {
    return "Мерный объект на снимке " + std::to_string(photoNumber) +
           " допускает несколько положений камеры.\nВсе они перечислены в вертикальном случае.";
}

OrientSolver::OrientSolver() {
    hooks.pictureSize = [](const Manag& m) -> std::optional<std::pair<double, double>> {
        if (!m.picture || !m.picture->IsLoaded()) return std::nullopt;
        return std::make_pair(m.picture->Width(), m.picture->Height());
    };
    hooks.computeStereoAll = [](ManagList& set, bool quiet) { set.ComputeStereoAll(quiet); };
    hooks.followNodes = [](Shape& s) { s.UpdateFromNodes(); };
    hooks.recomputePlan = [](ManagPlan& plan) { plan.Recompute(); };
    g_current = this;
    SetOrientRecompute(this);
}

OrientSolver::~OrientSolver() {
    // A controller constructed later has taken over both registrations; they are left to it.
    if (g_current != this) return;
    g_current = nullptr;
    SetOrientRecompute(nullptr);
}

OrientSolver* OrientSolver::Current() { return g_current; }

ManagPlan* OrientSolver::PlanOf(int orientNumber) { return dynamic_cast<ManagPlan*>(Frame().PlanOf(orientNumber)); }

// --- fitting ---

void OrientSolver::FitAll(const std::vector<const Manag*>& unread) {
    if (photoSet_) Fit(*photoSet_, SetKind::Program, unread);
}

void OrientSolver::FitPhotoSet(ManagList& set) { Fit(set, SetKind::Merged); }

bool OrientSolver::AnyPicture(const ManagList& set) const {
    // Without this hook no photograph counts as having a picture, so Fit returns at once and
    // existing solutions stay.
    if (!hooks.pictureSize) return false;
    for (const auto& m : set.photos)
        if (hooks.pictureSize(*m)) return true;
    return false;
}

void OrientSolver::Fit(ManagList& set, SetKind kind, const std::vector<const Manag*>& unread) {
    if (!AnyPicture(set)) return;
    FrameState& frame = Frame();
    CommonData& data = frame.Data();
    const bool program = kind == SetKind::Program;
    const bool redraw = frame.redrawEnabled;
    // The merged set's progress window shows whatever the redraw flag.
    const bool progress = !data.bCalib && (redraw || !program);
    std::unique_ptr<ProgressWindow> window;
    if (redraw || !program) {
        if (progress) window = frame.BeginCalcProgress();
        Host().PumpMessages();
        if (program)
            if (auto* plan = dynamic_cast<ManagPlan*>(frame.ViewManag(ViewSide::Plan)))
                plan->ComputeTriangle(set.enteredSides, data.zAngRot, data.xAngRot, data.yAngRot);
    }

    // A copy of the entered sides for FitMarks to read, so sides entered later do not touch the
    // values of this fit.
    set.fittedSides = set.enteredSides;
    // Set before the loop, since FitMarks reads it to choose between reporting and searching
    // around the marks; a merged set keeps the value already there.
    if (program) calibration = data.bCalib;

    FitOptions options;
    options.vertical = data.bVert;
    options.redraw = redraw;
    // Each refused input is told once per fit, not once per photograph.
    std::set<std::string> told;
    OtherPlacings others;
    for (auto& m : set.photos) {
        // The progress window is repainted between photographs, as the save's is.
        if (redraw || !program) Host().PumpMessages();
        if (std::find(unread.begin(), unread.end(), m.get()) != unread.end()) {
            // A default solution, so that no earlier orientation is left on a photograph that
            // could not be read.
            m->solution = OrientSolution();
            continue;
        }
        std::string problem;
        FitPhoto(set, *m, kind, options, problem, others);
        // The same reason on ten photographs opens one box; with redraw off none opens.
        if (!problem.empty() && redraw && told.insert(problem).second) Host().MessageBox(problem);
    }

    // In the move tool the views keep the photographs being edited through the refit.
    set.SortPhotosByAzimuth(!program, frame.ToolMode == ToolMove);
    if (hooks.computeStereoAll) hooks.computeStereoAll(set, !program);
    // StationsToTell also records what was told, so it is not called with redraw off: a later fit
    // with redraw on can still tell.
    const std::vector<const Manag*> stations = redraw ? StationsToTell(set, others) : std::vector<const Manag*>();
    if (redraw || !program) Host().PumpMessages();
    if (program && views_) {
        views_->ShowManag(ViewSide::Left, set.LeftManag());
        views_->ShowManag(ViewSide::Right, set.RightManag());
    }
    // Told when the fit has finished and its window is gone, by the number the user sees.
    window.reset();
    for (const Manag* m : stations) Host().MessageBox(SeveralPlacingsMessage(set.PhotoNumberOf(m)));
}

std::vector<const Manag*> OrientSolver::StationsToTell(const ManagList& set, const OtherPlacings& others) {
    std::vector<const Manag*> tell;
    // The insert succeeds only for values not seen before: a second fit of the same marks, sides
    // and camera is silent, while a moved mark makes a new entry and is told again.
    for (const Manag* m : PhotosToTell(set, others))
        if (toldStations_.insert(InputsOf(m->cam)).second) tell.push_back(m);
    return tell;
}

// False means one thing: the search ran and found no placing. A photograph without an Orientir,
// with fewer than three points or with refused input returns true, so FitPhoto does not report it
// as unfitted; a refusal travels in problem instead.
bool OrientSolver::FitMarks(ManagList& set, Manag& m, SetKind kind, const FitOptions& options,
                            std::string& problem) {
    auto* orientir = dynamic_cast<Orientir*>(m.FindOrientir());
    if (!orientir) return true;
    const std::vector<PointD> points = orientir->GetPoints();
    if (points.size() < 3) {
        // A vertex was taken back: the photograph keeps no orientation.
        m.solution = OrientSolution();
        return true;
    }
    PhotoCam& cam = m.cam;
    const std::optional<std::pair<double, double>> size = hooks.pictureSize ? hooks.pictureSize(m) : std::nullopt;
    cam.focus = focus;
    cam.diag = diag;
    // The fit works in the frame the camera took the picture in: the shown picture is that
    // one turned rotCount times.
    const PictureTurn back{size ? size->first : 0.0, size ? size->second : 0.0, -m.rotCount};
    // An odd rotCount swaps the sides: a picture shown 3000 by 4000 after one quarter turn was
    // taken 4000 by 3000. Without a loaded picture both are 0.
    cam.width = back.TurnedWidth();
    cam.height = back.TurnedHeight();
    cam.quarterTurns = m.rotCount;
    auto taken = [&](PointD shown) {
        const PointD p = back.Apply(shown);
        return Point3(p.x, p.y, 0.0);
    };
    cam.imageA = taken(points[0]);
    cam.imageB = taken(points[1]);
    cam.imageC = taken(points[2]);
    cam.sideAB = set.fittedSides.AB;
    cam.sideBC = set.fittedSides.BC;
    cam.sideCA = set.fittedSides.CA;
    cam.distor = radialDistortion;
    // Set after the three corners, which are the starting triangle of the jittered search below.
    cam.jitter.SetTriangle(cam.imageA, cam.imageB, cam.imageC);

    problem = FitInputProblem(cam, xf, yf, xm, ym);
    if (!problem.empty()) {
        // Refused before any search: no fit can come of these values.
        m.solution = OrientSolution();
        return true;
    }
    m.solution = FitTriangle(cam, xf, yf, xm, ym, options);
    const bool program = kind == SetKind::Program;
    if (m.solution.found) {
        if (program) Frame().UpdateStationOfPhoto(&m);
        return true;
    }
    // In calibration the marks stay where they were put; otherwise shifted positions of them are
    // tried, within jitterCallLimit.
    if (!calibration) {
        m.solution = FitTriangleJitterBounded(cam, xf, yf, xm, ym, options, jitterCallLimit);
        if (m.solution.found) {
            const Point3* moved[3] = {&cam.jitter.curA, &cam.jitter.curB, &cam.jitter.curC};
            // The marks move to the corners that did fit, turned back to the shown picture. The
            // vertices are looked up by the numbers -1, -2 and -3 for A, B and C.
            for (int k = 0; k < 3; ++k)
                if (MapNodeOrient* v = orientir->Vertex(-1 - k)) {
                    const PointD shown = cam.ShownPixel(PointD(moved[k]->x, moved[k]->y));
                    v->SetPosition(shown.x, shown.y);
                }
            if (program) Frame().UpdateStationOfPhoto(&m);
            return true;
        }
        // The circle search ran out: the photograph stays unfitted, as in calibration mode.
        m.solution = OrientSolution();
    }
    return false;
}

void OrientSolver::FitPhoto(ManagList& set, Manag& m, SetKind kind, const FitOptions& options,
                            std::string& problem, OtherPlacings& others) {
    FitNotices notices;
    FitOptions noting = options;
    // The notices live for this photograph only, so their address goes into a copy of the options
    // rather than the shared ones.
    noting.notices = &notices;
    const bool fitted = FitMarks(set, m, kind, noting, problem);
    if (m.solution.found && notices.severalPlacings) others[&m] = std::move(notices.otherPlacings);
    if (!options.redraw) return;
    for (int k = 0; k < notices.verticalSides; ++k) Host().MessageBox(kVerticalSideMessage);
    for (int k = 0; k < notices.undefinedAngles; ++k) Host().MessageBox(kAngleOfMessage);
    if (!fitted) Host().MessageBox(NotFittedMessage(set.PhotoNumberOf(&m)));
}

// Builds the key of toldStations_. It has to cover whatever the fit reads: with a value left out,
// a change of that value alone would go untold. The array has exactly 18 places, so a further
// value needs a longer FitInputs.
OrientSolver::FitInputs OrientSolver::InputsOf(const PhotoCam& cam) {
    return {cam.imageA.x, cam.imageA.y, cam.imageB.x, cam.imageB.y, cam.imageC.x, cam.imageC.y,
            cam.sideAB,   cam.sideBC,   cam.sideCA,   cam.focus,    cam.diag,     cam.distor,
            cam.centre.x, cam.centre.y, cam.xm,       cam.ym,       cam.width,    cam.height};
}

// --- recomputing ---

void OrientSolver::Recompute(bool refit) {
    if (refit) FitAll();
    Host().PumpMessages();
    if (photoSet_ && hooks.followNodes) {
        // The pointers are copied first, so a hook that reorders the photographs does not disturb
        // this loop.
        const std::vector<Manag*> managers = [&] {
            std::vector<Manag*> copy;
            for (auto& m : photoSet_->photos) copy.push_back(m.get());
            return copy;
        }();
        for (Manag* m : managers)
            for (Shape* s : m->list1)
                hooks.followNodes(*s);
    }
    if (hooks.recomputePlan) {
        // Numbers 0 to 6, with absent plans skipped. The plans come after the photographs' shapes
        // have followed their nodes.
        for (int n = 0; n <= kLastPlan; ++n)
            if (ManagPlan* plan = PlanOf(n)) hooks.recomputePlan(*plan);
    }
    // The fit relabels the nodes in the plain form and moves them; the labels go back to
    // the form the settings ask for, with the new coordinates.
    Frame().RenewNodeHeights();
    // The orientation moves what every view shows: the photographs' dimensions and
    // stations, the plan's nodes, stations and dimensions.
    Frame().RedrawAllViews();
}

void OrientSolver::RecomputeStereoNode(MapNode& node, const ShapeList* owner) {
    FrameState& frame = Frame();
    Manag* left = frame.ViewManag(ViewSide::Left);
    Manag* right = frame.ViewManag(ViewSide::Right);
    Manag* own = frame.FindManagByShapeList(owner);
    // The same photograph in both views gives no pair of rays to intersect.
    if (!left || !right || !own || left == right) return;
    const bool onLeft = own == left;
    Manag* other = onLeft ? right : left;
    auto* twin = dynamic_cast<MapNode*>(other->FindMapNodeByOwner(owner, node.number));
    if (!twin) return;
    // An unfitted photograph has no orientation to intersect with.
    if (!left->solution.found || !right->solution.found) return;
    // StereoPoint is given the left photograph first, whichever of the two marks was moved.
    MapNode& leftMark = onLeft ? node : *twin;
    MapNode& rightMark = onLeft ? *twin : node;

    double error = 0.0, base = 0.0;
    const PlanPlacement placement = frame.StereoPlacement();
    const Point3 p = StereoPoint(left->cam, right->cam, error, base, left->orientNumber, right->orientNumber,
                                 leftMark.drawPoint, rightMark.drawPoint, left->solution, right->solution, placement);
    leftMark.SetErrorBase(error, base);
    rightMark.SetErrorBase(error, base);
    MapNode* first = onLeft ? &node : twin;
    MapNode* second = onLeft ? twin : &node;
    // Done after SetErrorBase, so that a mark showing its delta can take up the new figures.
    for (MapNode* mark : {first, second})
        if (mark->bShowDelta) mark->ShowDelta(true);

    // The plan of the photograph's own measuring object, whichever plan is on show.
    frame.UpdateNodeOfPhoto(own, &leftMark, &rightMark, p);
    own->UpdateDimsOfNode(&node);
    other->UpdateDimsOfNode(twin);
    // Only the other photograph's view and the plan are redrawn here; the view of the moved mark
    // is not.
    frame.RedrawView(onLeft ? ViewSide::Right : ViewSide::Left);
    frame.RedrawView(ViewSide::Plan);
}

// False only when the ray gives no ground point. An unknown or unfitted photograph returns true
// with nothing changed, as there is no orientation to reject the mark by.
bool OrientSolver::RecomputeMonoNode(MapNodeMono& node, const ShapeList* owner) {
    FrameState& frame = Frame();
    Manag* own = frame.FindManagByShapeList(owner);
    if (!own || !own->solution.found) return true;
    const std::optional<Point3> p =
        MonoPoint(own->cam, own->solution, PointD(node.point3d.x, node.point3d.y), frame.StereoPlacement(),
                  own->orientNumber);
    if (!p) return false;  // the ray misses the ground: the node is not placed
    frame.UpdateMonoNodeOfPhoto(own, &node, *p);
    frame.RedrawView(ViewSide::Plan);
    // The mark's dimensions follow here only on a photograph that is on show.
    if (own == frame.ViewManag(ViewSide::Left) || own == frame.ViewManag(ViewSide::Right)) own->UpdateDimsOfNode(&node);
    return true;
}

void OrientSolver::PumpAndRefreshPlan(ManagPlan& plan) {
    Host().PumpMessages();
    if (hooks.recomputePlan) hooks.recomputePlan(plan);
}
