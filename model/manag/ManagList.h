// ManagList: the photograph set of the open project: the photograph managers (never
// fewer than two), what the two photo views show, the plan joins, the side lengths and
// the azimuth order. The main frame owns one; a merge makes a temporary second one.
#pragma once

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "geometry/MeasuringSides.h"
#include "geometry/PlanJoin.h"
#include "geometry/StereoMono.h"
#include "model/frame/SceneViews.h"
#include "model/manag/Manag.h"
#include "model/picture/CameraExif.h"
#include "model/settings/CommonData.h"

class ManagPlan;
class MapNode;
struct PictureFileDecode;

class ManagList {
public:
    using Photos = std::list<std::unique_ptr<Manag>>;
    using PhotoPos = Photos::iterator;

    // Starts with two empty managers shown by the left and the right view.
    ManagList();
    ~ManagList();
    ManagList(const ManagList&) = delete;
    ManagList& operator=(const ManagList&) = delete;

    // The views and plans the set drives (not owned); null leaves the set to itself.
    void AttachViews(SceneViews* views) { views_ = views; }

    // --- the whole set ---
    // Moves every manager of `other` to the end of this set; the right view takes the
    // last one. `other` keeps two fresh managers, so it stays a valid set.
    void AppendManags(ManagList& other);
    // Removes every photograph, leaving two emptied managers shown first and second.
    void RemoveAll();
    // The manager a stored photograph goes into: slot 1 the first, slot 2 the last,
    // any other value a new manager appended at the end.
    Manag* ManagForSlot(int slot);
    void SetOrientNumberAll(int n);
    // Removes the photograph at the 0-based index: its twins on the other photographs,
    // its counterparts and station on its own plan, then the manager itself (with two
    // photographs it stays, emptied). The views end on two distinct remaining managers.
    void RemovePhoto(int index);
    std::size_t Count() const { return photos.size(); }

    // --- loading photographs ---
    // Where LoadChosenPhoto put a file, or why it did not.
    enum class PhotoLoad { Left, Right, Appended, AlreadyLoaded, Unreadable };
    static constexpr const char* kAlreadyLoadedMessage = "Данный файл уже загружен\n";
    static constexpr const char* kUnreadableMessage = "Не удается загрузить снимок\n";
    static constexpr const char* kNotShownMessage = "Снимок загружен, но не показан\n";
    // One file the user chose: a path already in the set gets kAlreadyLoadedMessage and
    // the path; otherwise the file goes to the left view's manager while that holds no
    // picture, else to the right view's, else it is appended (AddPhoto). A file that holds
    // no readable picture gets kUnreadableMessage, the path and why (damaged, too large, no
    // memory; a folder, FIFO, socket or device named as no regular file, as on the other
    // routes; nothing more when the file itself could not be read), and no manager keeps
    // it; so does one whose reading or decoding throws (no memory for it), with the reason.
    // A file a manager took whose showing throws is loaded: kNotShownMessage, the path and
    // the reason. A picture read only partly is loaded, and named: PartlyReadPhotoMessage
    // of its number in the photo list (LoadedPhotoNumber), then the path.
    PhotoLoad LoadChosenPhoto(const std::string& path);
    // The 1-based number of this photograph among those holding a picture, in set order
    // (its row in the photo list); 0 when it holds none or is not in the set.
    int LoadedPhotoNumber(const Manag* m) const;
    // Several files chosen at once, each taken as LoadChosenPhoto takes it, in the order
    // given (same places, messages and results), with the files read and decoded on
    // `threads` threads ahead of their turn (0: one per core, 1: each in its turn on this
    // thread). Window messages are pumped while a decode is awaited; `done` runs after each
    // file with its result.
    void LoadChosenPhotos(const std::vector<std::string>& paths, const std::function<void(PhotoLoad)>& done,
                          int threads = 0);
    // Loads the file into the manager a view shows (laid by (0, 0), (0, 100), titled by
    // its file name), which the view then shows fitted; false, the manager unchanged,
    // when the file holds no readable picture. `read` is the file already read and decoded.
    bool LoadPhotoInView(ViewSide side, const std::string& path);
    bool LoadPhotoInView(ViewSide side, const std::string& path, PictureFileDecode read);
    // Appends a new manager holding the file's picture; the right view shows it fitted and
    // the step buttons follow. False, with nothing appended, when the file holds no
    // readable picture.
    bool AddPhoto(const std::string& path);
    bool AddPhoto(const std::string& path, PictureFileDecode read);
    // Some manager's picture was loaded from exactly this path (bytes compared, case
    // matters).
    bool IsPhotoLoaded(const std::string& path) const;
    // The pixel size of the first decoded picture in set order; false, outputs untouched,
    // when no manager holds one.
    bool FirstPhotoSize(double* width, double* height) const;
    // The file paths of the decoded pictures, in set order.
    std::vector<std::string> PhotoPaths() const;
    Manag* At(int index) const;
    int IndexOf(const Manag* m) const;  // -1 when absent

    // --- views ---
    void SyncViewIterators();
    void PrevPhotoLeft();
    void NextPhotoLeft();
    void PrevPhotoRight();
    void NextPhotoRight();
    void UpdatePhotoNavButtons();
    void ShowPhoto(int index);
    void ShowPhotoPair(int a, int b);
    // The view that shows photograph n, showing it first when neither does.
    ViewSide ShowPhotoNumber(int n);
    Manag* LeftManag() const { return leftPos->get(); }
    Manag* RightManag() const { return rightPos->get(); }

    // --- queries ---
    int PhotoNumberOf(const Manag* m) const;
    Manag* FindManagByNumber(int n) const;
    Manag* FindManagByShapeList(const ShapeList* list) const;
    bool AnyOrientir() const;
    std::vector<std::string> OrientirFlags() const;
    // "+" for each manager whose list 1 holds a node, else empty, in set order.
    std::vector<std::string> NodeFlags() const;
    // The managers whose first stitching line exists, highest measuring object first.
    std::vector<Manag*> ManagsWithOrientLine() const;
    // The chosen resection candidate of each photograph with a measuring object; with
    // `storedOnly`, only of those a file stores (those with their picture).
    std::vector<int> CollectChosenCandidates(bool storedOnly = false) const;
    // Element k goes to the k-th photograph with a measuring object; photographs beyond
    // the values, and negative values, keep what they have. Returns how many values went
    // to a photograph: those after them have none to go to.
    std::size_t ApplyChosenCandidates(const std::vector<int>& values);

    // --- broadcasts to the photographs with a measuring object ---
    void ResetToolAll();
    void StartDeleteToolAll();
    void StartNewShapeAll(ToolCode typeCode);
    // Each current tool deletes its selection; a manager that lost shapes takes a snapshot.
    void CheckpointAll();
    void SetMarkerSizeAll(float size);

    // The camera and photograph text: the names of the photographs with a measuring
    // object joined by ", ", led by "make, model, date;  " when the first manager's
    // picture is decoded (`firstExif` given). Empty without names.
    static std::string ComposeCameraText(const std::vector<std::string>& names, const CameraExif* firstExif);
    // That text for this set: the crater report's photograph line.
    std::string CameraReportText() const;

    // --- nodes ---
    // Copies a node's show flags (and its description while it is shown) to its twin on
    // the other photograph and to its plan node, or from a plan node to both marks.
    void SyncNodeInfo(const MapNode& node) const;
    // Puts mono node `number` of photograph m on its plan at its ground point (updating
    // the counterpart it already has); nothing when the ray misses the ground.
    void UpdateMonoNodeOnPlan(int number, Manag* m);
    // Every stitching line goes, with the joined triangles and the joins; then a refit.
    void RemoveAllStitchLines();

    // --- reading and computing, on every photograph with a measuring object ---
    // Intersects the stereo marks and cuts the mono marks with the ground (plan nodes
    // follow unless quiet); unless quiet, the step buttons are updated afterwards.
    void ComputeStereoAll(bool quiet);
    // Creates the plan nodes of every photograph's marks.
    void ComputeMonoAll();
    // The node and line passes of the photographs' stored documents (after the fit). The
    // node pass returns the photographs that left out stereo marks whose partner
    // photograph is not there, each with how many, in set order. The photographs whose
    // pass an error ended are added to `cutShort` when it is given, and those with stored
    // objects that did not become shapes otherwise to `unbuilt`, with how many (a
    // photograph whose measuring object could not be read loses all its objects).
    std::vector<std::pair<const Manag*, std::size_t>> ReadNodesAll(
        const std::vector<int>& skipped, std::vector<const Manag*>* cutShort = nullptr,
        std::vector<std::pair<const Manag*, std::size_t>>* unbuilt = nullptr);
    void ReadLinesAll(std::vector<const Manag*>* cutShort = nullptr,
                      std::vector<std::pair<const Manag*, std::size_t>>* unbuilt = nullptr);

    // --- azimuth order ---
    // Sorts the photographs with a measuring object counter-clockwise by their camera
    // stations from +y and numbers them 1, 2, ...; the others follow in their old order.
    // Unless quiet, the plans renumber their stations and relabel their nodes and the
    // views show the first two photographs (not while `keepViews`, the move tool).
    void SortPhotosByAzimuth(bool quiet, bool keepViews = false);
    // A photograph number as stored before the last sort, as it stands after it;
    // -1 for a number that names no photograph of that sort.
    int TranslateStoredNumber(int stored) const;

    // --- joins ---
    // One join per further measuring object: a new one replaces the join of the same
    // object. Joining an object to itself is refused (false).
    bool SetJoin(const PlanJoin& join);
    const PlanJoin* FindJoin(int orient2) const;
    // The placement of intersected points: the plan turn (degrees) and this set's joins,
    // looked up when a point is placed.
    PlanPlacement Placement(double zAngRotDegrees) const;

    Photos photos;
    PhotoPos leftPos;
    PhotoPos rightPos;
    std::vector<PlanJoin> joins;
    MeasuringSides fittedSides;
    MeasuringSides enteredSides;
    std::vector<Manag*> orderBefore;
    std::vector<Manag*> orderAfter;
    bool orderUnchanged = true;

private:
    // LoadChosenPhoto with the file's reading and decoding left to `read`, called only
    // when the file is to be placed.
    PhotoLoad LoadChosenPhoto(const std::string& path, const std::function<PictureFileDecode()>& read);
    PhotoPos PosAt(int index);
    void StepView(bool left, bool next);
    void ShowIn(bool left, PhotoPos pos);
    void RedrawIfNodes(bool left);
    // The plan of a photograph's own measuring object, whichever plan is on show.
    ManagPlan* PlanOf(const Manag& m) const;
    static ManagPlan* PlanNumbered(int n);
    void DetachFromOthers(Manag& m);
    void ForgetInOrders(const Manag* m);

    SceneViews* views_ = nullptr;
};

// What the settings stream stores of the photo set and of `subPlans`, the plans placed on
// the general plan in its order: the photographs holding a picture, the entered sides,
// their chosen candidates and each plan's placement under its own number.
StoredPhotoSet StoredPhotoSetOf(const ManagList& photos, const std::vector<const Manag*>& subPlans);

// "Снимок N прочитан не полностью.": a photograph whose picture could be read only partly
// (its data damaged or cut short; the rest shown in one colour).
std::string PartlyReadPhotoMessage(int number);
