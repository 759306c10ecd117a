#include "geometry/Orientation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "geometry/Geometry3D.h"
#include "geometry/Resection.h"
#include "geometry/ThreePoint.h"

const char* const kAngleOfMessage = "Одна из координат В = 0. Результат не определен.";
const char* const kLongSidesMessage = "Стороны мерного объекта должны быть не длиннее 1000 м.";
const char* const kNoTriangleSidesMessage =
    "Стороны мерного объекта не образуют треугольник: каждая сторона должна быть меньше суммы двух других.";

namespace {

bool AllFinite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// A candidate closes when it meets its closing side to within the rounding of the sides
// (they are entered to the centimetre); the scans' roots meet it to a fraction of a
// micrometre, their fallbacks miss it by up to 3 %.
constexpr double kSideRounding = 0.005;

bool Closes(const ResectCandidate& c) { return c.exists && c.closingError <= kSideRounding; }

double FifthOfMeanSide(const PhotoCam& cam) { return (cam.sideAB + cam.sideBC + cam.sideCA) / 3.0 / 5.0; }

// Any vertex of the two placings farther than thr from its counterpart.
bool Apart(const ResectCandidate& p, const ResectCandidate& q, double thr) {
    return Distance3D(p.pointA, q.pointA) > thr || Distance3D(p.pointB, q.pointB) > thr ||
           Distance3D(p.pointC, q.pointC) > thr;
}

void SetClosingErrors(const PhotoCam& cam, ResectCandidate& cAB, ResectCandidate& cBC, ResectCandidate& cCA) {
    cAB.closingError = std::fabs(cam.sideCA - cAB.closing);
    cBC.closingError = std::fabs(cam.sideAB - cBC.closing);
    cCA.closingError = std::fabs(cam.sideBC - cCA.closing);
}

ResectCandidate NearestTo(const ResectCandidate& target, const std::vector<ResectCandidate>& list) {
    auto gap = [&](const ResectCandidate& c) {
        return Distance3D(c.pointA, target.pointA) + Distance3D(c.pointB, target.pointB) +
               Distance3D(c.pointC, target.pointC);
    };
    return *std::min_element(list.begin(), list.end(),
                             [&](const ResectCandidate& p, const ResectCandidate& q) { return gap(p) < gap(q); });
}

// Where no order's candidate closes: each order's pick rule runs over the placings the
// rays admit and gives that order's candidate (none when it rejects them).
void PickAmongPlacings(const PhotoCam& cam, const std::vector<ResectCandidate>& placings,
                       const std::array<double, 3>& ratios, bool markScale, const FitOptions& options,
                       ResectCandidate& cAB, ResectCandidate& cBC, ResectCandidate& cCA) {
    cAB = PickForOrder(cam, SideOrder::AB, placings, options);
    cBC = PickForOrder(cam, SideOrder::BC, placings, options);
    cCA = PickForOrder(cam, SideOrder::CA, placings, options);
    SetClosingErrors(cam, cAB, cBC, cCA);
    if (markScale) MarkLargestScale(ratios[0], ratios[1], ratios[2], cAB, cBC, cCA);
}

// A closing candidate is carried onto the rays exactly (the scans stop within a step of
// the root, on rays through (0, 0, f)); where that fails, onto the nearest placing.
void SettleOnPlacing(const PhotoCam& cam, ResectCandidate& chosen, const std::vector<ResectCandidate>& placings) {
    ResectCandidate refined = chosen;
    if (RefinePlacing(cam, refined) && CameraAbove(cam, refined) && !Apart(refined, chosen, FifthOfMeanSide(cam))) {
        chosen = refined;
        return;
    }
    if (placings.empty()) return;
    // Seen steeply a candidate can meet its closing side to rounding far from any placing:
    // the station is the nearest placing all the same.
    const ResectCandidate nearest = NearestTo(chosen, placings);
    chosen.pointA = nearest.pointA;
    chosen.pointB = nearest.pointB;
    chosen.pointC = nearest.pointC;
}

// The projection centre in the triangle's own frame (A at the origin, B on +x, C in z = 0
// with y > 0), as MakeSolution turns it.
Point3 StationOf(const PhotoCam& cam, const ResectCandidate& c) {
    const Point3 x = (c.pointB - c.pointA) * (1.0 / Distance3D(c.pointA, c.pointB));
    const Point3 inPlane = (c.pointC - c.pointA) - x * Dot(c.pointC - c.pointA, x);
    const Point3 y = inPlane * (1.0 / Norm(inPlane));
    const Point3 o = cam.centre - c.pointA;
    return {Dot(o, x), Dot(o, y), Dot(o, Cross(x, y))};
}

// Stations closer than this share of their distance from A are one: the closed form
// parts two placings only well above it.
constexpr double kSameStation = 1e-4;

// The admissible placings that put the camera elsewhere than the chosen candidate: the
// rule took one of several that the marks cannot tell apart, and the user is to be told.
// Seen steeply, vertices a few centimetres apart can put the station metres off.
void NoteOtherPlacings(const PhotoCam& cam, const ResectCandidate& chosen, FitNotices& notices) {
    if (!chosen.exists) return;
    const Point3 station = StationOf(cam, chosen);
    for (const ResectCandidate& p : AdmissiblePlacings(cam)) {
        if (!(Distance3D(StationOf(cam, p), station) > kSameStation * Norm(station))) continue;
        notices.otherPlacings.push_back(MakeSolution(cam, p, FitOptions()));
        notices.severalPlacings = true;
    }
}

// A candidate carried exactly onto the rays where it lies near a placing (the scans stop
// within a step of a root); otherwise as it is.
ResectCandidate OnRays(const PhotoCam& cam, const ResectCandidate& c) {
    ResectCandidate refined = c;
    if (c.exists && RefinePlacing(cam, refined) && CameraAbove(cam, refined) &&
        !Apart(refined, c, FifthOfMeanSide(cam)))
        return refined;
    return c;
}

// The plan triangle's signed x of C; the validity test of C follows its sign. Near a
// right angle at A the sign of the fitted x is noise, so the test is not made there.
bool CBehindA(const PhotoCam& cam, double fittedX) {
    const double ab = cam.sideAB, bc = cam.sideBC, ca = cam.sideCA;
    const double xC = (ab * ab + ca * ca - bc * bc) / (2.0 * ab);
    if (!(std::fabs(xC) > 0.01 * ab)) return false;
    return xC > 0.0 ? fittedX < 0.0 : fittedX > 0.0;
}

OrientSolution Fit(PhotoCam& cam, double xf, double yf, double xm, double ym, const FitOptions& options,
                   bool jittered) {
    cam.xm = xm;
    cam.ym = ym;
    cam.centre = Point3(xf, yf, cam.focus);
    if (!FitInputProblem(cam, xf, yf, xm, ym).empty()) {
        if (options.vertical) cam.solutions.clear();  // as for a fit without any candidate
        return {};
    }

    const Point3& a = jittered ? cam.jitter.curA : cam.imageA;
    const Point3& b = jittered ? cam.jitter.curB : cam.imageB;
    const Point3& c = jittered ? cam.jitter.curC : cam.imageC;
    cam.sensorA = cam.SensorPoint(a.x, a.y);
    cam.sensorB = cam.SensorPoint(b.x, b.y);
    cam.sensorC = cam.SensorPoint(c.x, c.y);
    cam.CorrectDistortion(cam.sensorA);
    cam.CorrectDistortion(cam.sensorB);
    cam.CorrectDistortion(cam.sensorC);
    const double rAB = Distance3D(cam.sensorA, cam.sensorB) / cam.sideAB;
    const double rBC = Distance3D(cam.sensorB, cam.sensorC) / cam.sideBC;
    const double rCA = Distance3D(cam.sensorC, cam.sensorA) / cam.sideCA;
    cam.rayA = Ray3(cam.centre, cam.sensorA);
    cam.rayB = Ray3(cam.centre, cam.sensorB);
    cam.rayC = Ray3(cam.centre, cam.sensorC);

    ResectCandidate chosen;
    if (!options.vertical) {
        ResectCandidate cAB = ResectFromSide(cam, SideOrder::AB, false, options);
        ResectCandidate cBC = ResectFromSide(cam, SideOrder::BC, false, options);
        ResectCandidate cCA = ResectFromSide(cam, SideOrder::CA, false, options);
        SetClosingErrors(cam, cAB, cBC, cCA);
        if (!jittered) MarkLargestScale(rAB, rBC, rCA, cAB, cBC, cCA);
        const std::vector<ResectCandidate> placings = ThreePointPlacings(cam);
        const ResectCandidate scansChoice = ChooseCandidate(cam, cAB, cBC, cCA);
        if (!Closes(cAB) && !Closes(cBC) && !Closes(cCA) && !placings.empty()) {
            PickAmongPlacings(cam, placings, {rAB, rBC, rCA}, !jittered, options, cAB, cBC, cCA);
            chosen = ChooseCandidate(cam, cAB, cBC, cCA);
            // Every order rejects them: a placing all the same, the nearest the scans' choice.
            if (!chosen.exists) chosen = scansChoice.exists ? NearestTo(scansChoice, placings) : placings.front();
        } else {
            chosen = scansChoice;
            if (Closes(chosen)) SettleOnPlacing(cam, chosen, placings);
        }
        if (options.notices) NoteOtherPlacings(cam, chosen, *options.notices);
    } else {
        std::vector<ResectCandidate> list;
        for (SideOrder order : {SideOrder::AB, SideOrder::BC, SideOrder::CA})
            for (bool flip : {false, true}) {
                list.push_back(OnRays(cam, ResectFromSide(cam, order, flip, options)));
            }
        chosen = ChooseVerticalCandidate(cam, list, options, ThreePointPlacings(cam));
    }
    return chosen.exists ? MakeSolution(cam, chosen, options) : OrientSolution{};
}

}  // namespace

std::string FitInputProblem(const PhotoCam& cam, double xf, double yf, double xm, double ym) {
    const Point3* marks[] = {&cam.imageA, &cam.imageB, &cam.imageC};
    bool marksFinite = true;
    for (const Point3* m : marks) marksFinite = marksFinite && IsFinite(*m);
    if (!marksFinite || !AllFinite({cam.width, cam.height, cam.focus, cam.diag, cam.distor, cam.sideAB, cam.sideBC,
                                    cam.sideCA, xf, yf, xm, ym}))
        return "Недопустимые значения параметров камеры или мерного объекта.";
    if (!(cam.width > 0.0) || !(cam.height > 0.0)) return "Снимок не имеет размера.";
    if (!(cam.focus > 0.0)) return "Фокусное расстояние должно быть больше 0.";
    if (!(cam.diag > 0.0)) return "Диагональ матрицы должна быть больше 0.";
    if (!(cam.sideAB > 0.0) || !(cam.sideBC > 0.0) || !(cam.sideCA > 0.0))
        return "Стороны мерного объекта должны быть больше 0.";
    if (!MeasurableSides({cam.sideAB, cam.sideBC, cam.sideCA}) && MakesTriangle({cam.sideAB, cam.sideBC, cam.sideCA}))
        return kLongSidesMessage;
    // No placing can close such a triangle: the search would only run to its bounds.
    if (!MakesTriangle({cam.sideAB, cam.sideBC, cam.sideCA})) return kNoTriangleSidesMessage;
    return {};
}

OrientSolution FitTriangle(PhotoCam& cam, double xf, double yf, double xm, double ym, const FitOptions& options) {
    return Fit(cam, xf, yf, xm, ym, options, false);
}

OrientSolution FitTriangleJitter(PhotoCam& cam, double xf, double yf, double xm, double ym,
                                 const FitOptions& options) {
    cam.jitter.Next();
    return Fit(cam, xf, yf, xm, ym, options, true);
}

OrientSolution FitTriangleJitterBounded(PhotoCam& cam, double xf, double yf, double xm, double ym,
                                        const FitOptions& options, int maxCalls) {
    OrientSolution sol;
    for (int call = 0; call < maxCalls && !sol.found; ++call) sol = FitTriangleJitter(cam, xf, yf, xm, ym, options);
    return sol;
}

void MarkLargestScale(double rAB, double rBC, double rCA, ResectCandidate& cAB, ResectCandidate& cBC,
                      ResectCandidate& cCA) {
    if (rAB > rBC && rAB > rCA) cAB.largestScale = true;
    else if (rBC > rAB && rBC > rCA) cBC.largestScale = true;
    else cCA.largestScale = true;
}

ResectCandidate ChooseVerticalCandidate(PhotoCam& cam, std::vector<ResectCandidate> list, const FitOptions& options,
                                        const std::vector<ResectCandidate>& placings) {
    std::erase_if(list, [](const ResectCandidate& c) { return !c.exists; });
    // Stable: currVert indexes this list, so equal sums keep their scan order.
    std::stable_sort(list.begin(), list.end(), CandidateLess);
    list.erase(std::unique(list.begin(), list.end(), CandidateEqual), list.end());
    // Placings the scans missed come last, so that the indices of the others stay.
    const size_t scanned = list.size();
    for (const ResectCandidate& p : placings)
        if (std::none_of(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(scanned),
                         [&](const ResectCandidate& c) { return !Apart(c, p, kSideRounding); }))
            list.push_back(p);
    cam.solutions.clear();
    for (const ResectCandidate& member : list) cam.solutions.push_back(MakeSolution(cam, member, options));
    const int n = static_cast<int>(list.size());
    if (n == 0) return {};
    if (cam.currVert < 0 || cam.currVert >= n) cam.currVert = n - 1;
    return list[static_cast<size_t>(cam.currVert)];
}

ResectCandidate ChooseCandidate(const PhotoCam& cam, const ResectCandidate& cAB, const ResectCandidate& cBC,
                                const ResectCandidate& cCA) {
    std::vector<ResectCandidate> L;
    for (const ResectCandidate* c : {&cAB, &cBC, &cCA})
        if (c->exists) L.push_back(*c);
    // A candidate that closes is never passed over for one that does not.
    if (std::any_of(L.begin(), L.end(), Closes))
        std::erase_if(L, [](const ResectCandidate& c) { return !Closes(c); });
    if (L.empty()) return {};
    if (L.size() == 1) return L[0];

    const double thr = FifthOfMeanSide(cam);
    if (L.size() == 2) {
        if (Apart(L[0], L[1], thr)) return L[0].largestScale ? L[0] : L[1];
    } else {
        // The reference is the last marked member; fits that mark none take the last.
        size_t ref = L.size() - 1;
        for (size_t k = 0; k < L.size(); ++k)
            if (L[k].largestScale) ref = k;
        std::vector<ResectCandidate> K;
        for (size_t k = 0; k < L.size(); ++k)
            if (k != ref && !Apart(L[k], L[ref], thr)) K.push_back(L[k]);
        K.push_back(L[ref]);
        L = std::move(K);
    }

    size_t best = 0;
    for (size_t k = 1; k < L.size(); ++k)
        if (L[k].closingError <= L[best].closingError) best = k;
    return L[best];
}

OrientSolution MakeSolution(const PhotoCam& cam, const ResectCandidate& cand, const FitOptions& options) {
    OrientSolution sol;
    sol.candidate = cand;
    const Point3& A = cand.pointA;
    sol.vecA = A - A;
    sol.vecB = cand.pointB - A;
    sol.vecC = cand.pointC - A;
    sol.camera = cam.centre - A;

    int* undefined = options.notices ? &options.notices->undefinedAngles : nullptr;
    sol.angleY = -AngleOf(sol.vecB.z, sol.vecB.x, undefined);
    for (Point3* v : {&sol.vecB, &sol.vecC, &sol.camera}) RotateXYZ(*v, sol.angleY, 0.0, 0.0);
    sol.angleZ = AngleOf(sol.vecB.y, sol.vecB.x, undefined);
    for (Point3* v : {&sol.vecB, &sol.vecC, &sol.camera}) RotateXYZ(*v, 0.0, 0.0, sol.angleZ);
    sol.angleX = -AngleOf(sol.vecC.z, sol.vecC.y, undefined);
    for (Point3* v : {&sol.vecC, &sol.vecB, &sol.camera}) RotateXYZ(*v, 0.0, sol.angleX, 0.0);

    sol.invalid = CBehindA(cam, sol.vecC.x) || sol.vecC.y < 0.0 || sol.camera.z < 0.0;
    sol.found = true;
    return sol;
}

double AngleOf(double a, double b, int* zeroAxisCount) {
    if (b == 0.0 && zeroAxisCount) ++*zeroAxisCount;
    if (a == 0.0) return 0.0;
    double r = std::atan(a / b);
    if (b < 0.0) r += kPi;
    return r;
}

bool CandidateLess(const ResectCandidate& a, const ResectCandidate& b) {
    auto sum = [](const ResectCandidate& c) { return Norm(c.pointA) + Norm(c.pointB) + Norm(c.pointC); };
    return sum(a) < sum(b);
}

bool CandidateEqual(const ResectCandidate& a, const ResectCandidate& b) {
    for (auto field : {&ResectCandidate::pointA, &ResectCandidate::pointB, &ResectCandidate::pointC}) {
        const Point3& p = a.*field;
        const Point3& q = b.*field;
        if (Round2(p.x) != Round2(q.x) || Round2(p.y) != Round2(q.y) ||
            Round2(p.z) != Round2(q.z))
            return false;
    }
    return true;
}
