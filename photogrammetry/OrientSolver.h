// OrientSolver: the one orientation controller. Holds the camera values all photographs
// share, fits the measuring triangle on every photograph, places the camera stations and
// recomputes what depends on the orientation. The main frame owns it; Current() reaches it.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "geometry/FitOptions.h"
#include "geometry/Orientation.h"
#include "model/frame/OrientRecompute.h"
#include "photogrammetry/StationNotice.h"

class Manag;
class ManagList;
class ManagPlan;
class MapNode;
class MapNodeMono;
class SceneViews;
class Shape;
class ShapeList;

// What the controller asks of the scene beyond the photo set and the frame state. The
// constructor fills them from the photographs, plans and dimension lines; tests may replace
// them, and an empty hook is skipped.
struct OrientHooks {
    // Pixel size of a photograph's decoded picture; none without one.
    std::function<std::optional<std::pair<double, double>>(const Manag&)> pictureSize;
    // The stereo and mono nodes of every photograph with a measuring object.
    std::function<void(ManagList& set, bool quiet)> computeStereoAll;
    // A shape of a photograph follows its bound nodes (a dimension line takes its value).
    std::function<void(Shape& shape)> followNodes;
    // A plan recomputes its dimensions, fragments, craters and texts.
    std::function<void(ManagPlan& plan)> recomputePlan;
};

// The message of a photograph whose triangle could not be fitted.
std::string NotFittedMessage(int photoNumber);
// The message of a photograph whose rays admit placings of the triangle that lie apart.
std::string SeveralPlacingsMessage(int photoNumber);

class OrientSolver : public OrientRecompute {
public:
    // Defaults; becomes the current controller and the model's recompute.
    OrientSolver();
    ~OrientSolver() override;
    OrientSolver(const OrientSolver&) = delete;
    OrientSolver& operator=(const OrientSolver&) = delete;

    // The controller in use, or null.
    static OrientSolver* Current();

    // The program's photo set and the photograph views (not owned).
    void AttachPhotoSet(ManagList* set) { photoSet_ = set; }
    void AttachViews(SceneViews* views) { views_ = views; }
    ManagList* PhotoSet() const { return photoSet_; }
    OrientHooks hooks;

    // Fits every photograph of the program's photo set; those of `unread` (photographs an
    // open could not read) are left unfitted without a word.
    void FitAll(const std::vector<const Manag*>& unread = {});
    // Fits every photograph of another set (a project being merged); places no station.
    void FitPhotoSet(ManagList& set);
    // Optional refit, then the dimension lines of the photographs, the plans, the left view.
    void Recompute(bool refit) override;
    // A moved stereo mark: its 3-D point, error and base with its twin on the other shown
    // photograph; nothing without a twin or with a photograph that is not fitted.
    void RecomputeStereoNode(MapNode& node, const ShapeList* owner) override;
    // A moved mono mark: its ground point on the plan; nothing when the ray misses the ground.
    bool RecomputeMonoNode(MapNodeMono& node, const ShapeList* owner) override;
    void PumpAndRefreshPlan(ManagPlan& plan);

    // The camera values every photograph shares.
    double focus = 0.006;      // m
    // Focal length of the project's camera in the database, m; none until the values
    // came from the database (the focus tools then centre on the current focal length).
    std::optional<double> baseFocus;
    double diag = 0.007;       // sensor diagonal, m
    double xf = 0.0, yf = 0.0; // projection centre offset, m
    double xm = 0.0, ym = 0.0; // sensor offset and distortion centre, m
    // The radial distortion coefficient k, in 1/m²: a sensor point r metres from the
    // distortion centre has its coordinates scaled by 1 + k·r². Stored as "distor".
    double radialDistortion = 4000.0;
    bool calibration = false;  // a photograph that does not fit is reported, not searched around
    bool changedByHand = false;
    // Jittered fits a photograph gets per fit before it is left unfitted.
    int jitterCallLimit = kJitterCallLimit;

private:
    enum class SetKind { Program, Merged };
    void Fit(ManagList& set, SetKind kind, const std::vector<const Manag*>& unread = {});
    // Fits one photograph (a refused input leaves its reason in `problem`) and tells what
    // the fit noticed, while redraw is on; the placings it found and did not take go to others.
    void FitPhoto(ManagList& set, Manag& m, SetKind kind, const FitOptions& options, std::string& problem,
                  OtherPlacings& others);
    // The photographs to be told that their station may be the wrong one: those whose other
    // placings the stereo nodes do not exclude, each once for the photograph as it stands.
    std::vector<const Manag*> StationsToTell(const ManagList& set, const OtherPlacings& others);
    // The fit itself; false when no placing was found and the photograph is to be reported.
    bool FitMarks(ManagList& set, Manag& m, SetKind kind, const FitOptions& options, std::string& problem);
    // What a fit of a photograph reads: marks, sides and camera values.
    using FitInputs = std::array<double, 18>;
    static FitInputs InputsOf(const PhotoCam& cam);
    bool AnyPicture(const ManagList& set) const;
    static ManagPlan* PlanOf(int orientNumber);

    ManagList* photoSet_ = nullptr;
    SceneViews* views_ = nullptr;
    // The photographs told that their station may be the wrong one, by what their fit read:
    // a refit, a reopen of the unchanged project and the vertical case on and off again
    // find the photograph as it was told.
    std::set<FitInputs> toldStations_;
};
