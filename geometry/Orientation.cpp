#include "geometry/Orientation.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/Geometry3D.h"
#include "geometry/Resection.h"
#include "platform/host/HostServices.h"

const char* const kAngleOfMessage = "Одна из координат В = 0. Результат не определен.";
const char* const kNoTriangleSidesMessage =
    "Стороны мерного объекта не образуют треугольник: каждая сторона должна быть меньше суммы двух других.";

namespace {

bool AllFinite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// A placing does not close when it misses its closing side by more than a millimetre per
// metre of the mean side and by more than a thousand times what two other orders miss by:
// its scan found no root and kept the start nearest to one. Placings a start step or so
// from their root miss by less and stay.
constexpr double kNotClosingShare = 1e-3;
constexpr double kNotClosingFactor = 1000.0;

bool DoesNotClose(const ResectCandidate& c, double meanSide, const ResectCandidate& other1,
                  const ResectCandidate& other2) {
    return c.closingError > kNotClosingShare * meanSide &&
           c.closingError > kNotClosingFactor * std::max(other1.closingError, other2.closingError);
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
        cAB.closingError = std::fabs(cam.sideCA - cAB.closing);
        cBC.closingError = std::fabs(cam.sideAB - cBC.closing);
        cCA.closingError = std::fabs(cam.sideBC - cCA.closing);
        if (!jittered) MarkLargestScale(rAB, rBC, rCA, cAB, cBC, cCA);
        chosen = ChooseCandidate(cam, cAB, cBC, cCA);
    } else {
        std::vector<ResectCandidate> list;
        for (SideOrder order : {SideOrder::AB, SideOrder::BC, SideOrder::CA})
            for (bool flip : {false, true}) {
                list.push_back(ResectFromSide(cam, order, flip, options));
            }
        chosen = ChooseVerticalCandidate(cam, list, options);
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

ResectCandidate ChooseVerticalCandidate(PhotoCam& cam, std::vector<ResectCandidate> list, const FitOptions& options) {
    std::erase_if(list, [](const ResectCandidate& c) { return !c.exists; });
    // Stable: currVert indexes this list, so equal sums keep their scan order.
    std::stable_sort(list.begin(), list.end(), CandidateLess);
    list.erase(std::unique(list.begin(), list.end(), CandidateEqual), list.end());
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
    if (L.empty()) return {};
    if (L.size() == 1) return L[0];

    const double meanSide = (cam.sideAB + cam.sideBC + cam.sideCA) / 3.0;
    const double thr = meanSide / 5.0;
    auto near = [thr](const ResectCandidate& p, const ResectCandidate& q) {
        return Distance3D(p.pointA, q.pointA) <= thr && Distance3D(p.pointB, q.pointB) <= thr &&
               Distance3D(p.pointC, q.pointC) <= thr;
    };

    if (L.size() == 2) {
        if (!near(L[0], L[1])) return L[0].largestScale ? L[0] : L[1];
    } else {
        // The reference is the last marked member; fits that mark none take the last.
        size_t ref = L.size() - 1;
        for (size_t k = 0; k < L.size(); ++k)
            if (L[k].largestScale) ref = k;
        std::vector<ResectCandidate> K;
        std::vector<ResectCandidate> others;
        for (size_t k = 0; k < L.size(); ++k) {
            if (k == ref) continue;
            others.push_back(L[k]);
            if (near(L[k], L[ref])) K.push_back(L[k]);
        }
        K.push_back(L[ref]);
        // Left alone, a reference that does not close gives way to the two others when
        // they agree with each other: they found the placing it missed.
        if (K.size() == 1 && near(others[0], others[1]) && DoesNotClose(L[ref], meanSide, others[0], others[1]))
            K = std::move(others);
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

    sol.angleY = -AngleOf(sol.vecB.z, sol.vecB.x, options.redraw);
    for (Point3* v : {&sol.vecB, &sol.vecC, &sol.camera}) RotateXYZ(*v, sol.angleY, 0.0, 0.0);
    sol.angleZ = AngleOf(sol.vecB.y, sol.vecB.x, options.redraw);
    for (Point3* v : {&sol.vecB, &sol.vecC, &sol.camera}) RotateXYZ(*v, 0.0, 0.0, sol.angleZ);
    sol.angleX = -AngleOf(sol.vecC.z, sol.vecC.y, options.redraw);
    for (Point3* v : {&sol.vecC, &sol.vecB, &sol.camera}) RotateXYZ(*v, 0.0, sol.angleX, 0.0);

    sol.invalid = CBehindA(cam, sol.vecC.x) || sol.vecC.y < 0.0 || sol.camera.z < 0.0;
    sol.found = true;
    return sol;
}

double AngleOf(double a, double b, bool showMessage) {
    if (b == 0.0 && showMessage) Host().MessageBox(kAngleOfMessage);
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
