/*
 * Lists the database numbers of one camera make and model, and copies the values of a chosen one
 * into the solver.
 */
#include "photogrammetry/CalibCamera.h"

#include <QString>
#include <algorithm>

#include "model/camera/CameraBase.h"
#include "photogrammetry/OrientSolver.h"

std::vector<std::string> CalibCameraNumbers(const CameraBase& base, const std::string& make,
                                            const std::string& model) {
    std::vector<std::string> numbers = base.GetNumbers(make, model);
    // The order is that of text, not of numeric value, so "10" comes before "9".
    std::stable_sort(numbers.begin(), numbers.end(), [](const std::string& a, const std::string& b) {
        return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) < 0;
    });
    return numbers;
}

bool ApplyDatabaseCamera(const CameraBase& base, const std::string& make, const std::string& model,
                         const std::string& number, OrientSolver& solver) {
    double diag = 0, f = 0, xf = 0, yf = 0, xm = 0, ym = 0, distor = 0;
    bool main = false;
    // The lookup fills locals, and the solver is touched only after it succeeds, so a failed
    // lookup cannot leave it half changed. The main flag is received but not passed on.
    if (!base.FindCamera(make, model, number, diag, f, xf, yf, xm, ym, distor, main)) return false;
    solver.diag = diag;
    solver.focus = f;
    solver.xf = xf;
    solver.yf = yf;
    solver.xm = xm;
    solver.ym = ym;
    solver.radialDistortion = distor;
    // The focus tools' default focal length is the one of the camera now in use.
    solver.baseFocus = f;
    return true;
}
