// Manag: the model of one photograph (and the base of the plan and fragment managers): its
// two shape lists, undo history of list 2, tools and the list operations the rest calls.
// Owned by the photo set or the plan view; it owns its shapes, snapshots and tools.
#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <unordered_set>
#include <vector>

#include "geometry/OrientSolution.h"
#include "geometry/PhotoCam.h"
#include "geometry/PointD.h"
#include "model/frame/ManagSeam.h"
#include "model/frame/ToolCode.h"
#include "model/shape/ShapeList.h"
#include "model/xml/UnreadableNumbers.h"
#include "model/xml/XmlDoc.h"

class BmpRect;
class Draw;
class DyingShapes;
class EditShape;
class EditShapePlan;
class EditVoronka;
class Graphics;
class ManagList;
class MapNode;
class NewShape;
class NodePoint;
class PaintGate;
class Shape;
class ViewPort;

class Manag : public ManagSeam {
public:
    Manag();
    virtual ~Manag();
    Manag(const Manag&) = delete;
    Manag& operator=(const Manag&) = delete;

    // The tool overlay and list 1; with a gate, each shape is drawn through it.
    virtual void Paint(Graphics* g, ViewPort* vp, PaintGate* gate = nullptr);
    virtual void RecolorDimLines();
    virtual void SetMarkerSize(float size);

    // --- Tools. ---
    // Makes the five tools over `list` (the plan managers pass list 2 and list 1 as the
    // second list of EditShapePlan); the current tool becomes Draw.
    void MakeTools(ShapeList* list, ShapeList* secondList);
    // Starts a new shape of the given tool code for the NewShape tool; the plan form also
    // sets the shape's plan flag. A code that makes no shape changes nothing.
    void StartNewShapeOnPhoto(ToolCode typeCode) override;
    void StartNewShape(ToolCode typeCode) override;
    // Ends the current tool (Finish) and returns to Draw; the marks the tool raised on the
    // shapes it searched are lowered.
    void CancelTool() override;
    // Lowers the hover and pick marks of every shape the tools of this manager search.
    virtual void ClearToolMarks();
    // A click while no other tool works (the idle tool's): a photograph takes none.
    void IdleClick(ViewPort* /*vp*/) override {}
    void NumberNewMapNode(int number, ShapeList* pairList);
    void NumberNewMapNodeMono(int number);
    void ApplyLineWidth();
    Draw* CurrentTool() const override { return currentTool_; }
    void SetCurrentTool(Draw* tool) { currentTool_ = tool; }
    Draw* DrawTool() const { return drawTool_.get(); }
    NewShape* NewShapeTool() const { return newShapeTool_.get(); }
    EditShape* EditShapeTool() const { return editShapeTool_.get(); }
    EditShapePlan* EditShapePlanTool() const { return editShapePlanTool_.get(); }
    EditVoronka* EditVoronkaTool() const { return editVoronkaTool_.get(); }

    // --- The manager as the folders below reach it (ManagSeam). ---
    ShapeList& PointList() override { return list1; }
    ShapeList& DrawingList() override { return list2; }
    int PhotoNumber() const override { return photoNumber; }
    void SelectPhotoNodeAt(ViewPort* vp) override { Manag::SelectNodeAt(vp); }
    std::unique_ptr<Shape> TakeOutStereoMark(const ShapeList* pairList, int n) override;
    std::unique_ptr<Shape> TakeOutMonoMark(int n) override;
    // A photograph or fragment holds no plan nodes.
    Shape* FindPlanNode(MapNode* /*node*/) const override { return nullptr; }

    // --- List 1 queries (class tests accept derived classes). ---
    Shape* FindOrientir();
    Shape* FindOrientLine() const;
    bool HasMapNode() const;
    int CountMapNodes() const;
    int CountMapNodeMonos() const;
    int CountDimLines() const;
    Shape* FindNodeByNumber(int n);
    Shape* FindMonoNodeByNumber(int n) const;
    Shape* FindMapNodeByOwner(const ShapeList* pairList, int n) const;
    int CollectNodesOfPhoto(const ShapeList* pairList, std::vector<double>& errors, std::vector<double>& bases) const;
    void ClearShapes();

    // Bounds of every key point of both lists (of the gathered lists for the general plan on
    // show) and of `extra`; with a gate, of the shapes it admits only (and `extra`); throws
    // Err when there is none.
    RectD EstimateBounds(const Shape* extra, PaintGate* gate = nullptr) const;
    void WritePixelReport(std::ostream& out);
    // Quarter turns of the picture; rotCount counts them, back to 0 at a full turn. The
    // shapes of list 1 turn with it, each point staying on its picture pixel. True when the
    // picture turned; with no picture nothing changes (false). When the turned copy finds
    // no memory, std::bad_alloc is thrown and picture, marks and count stay as they were.
    bool RotateLeft();
    bool RotateRight();

    // --- Undo history of list 2. ---
    void PushUndoSnapshot() override;
    void Undo();
    void Redo();
    void ResetUndoHistory();
    std::size_t SnapshotCount() const { return history_.size(); }
    std::size_t CurrentSnapshot() const { return current_; }
    // Snapshot `index` (0 is the oldest); the plan purges shapes of deleted nodes from it.
    ShapeList& SnapshotList(std::size_t index) { return *history_.at(index); }

    // --- Operations on every shape of list 1. ---
    void SetCoordLabels(int mode);
    void ShowNodeDeltas(bool on) override;
    // The selection marks of the nodes while no tool is chosen: the hit test on input
    // raises the hover flag of the node under the cursor, and the paint draws its mark.
    void HitTestSelectionMarks(ViewPort* vp) override;
    void DrawSelectionMarks(Graphics* g, ViewPort* vp);
    // The list whose nodes show selection marks: the point list.
    virtual ShapeList& SelectionMarkList() { return list1; }
    // Every shape of the photograph tied to the node follows it (Shape::UpdateFromNodes).
    void UpdateDimsOfNode(const Shape* node);
    // Intersects every stereo mark with its twins (relabelling both and storing error and
    // base in both) and cuts every mono mark with the ground; unless quiet, the plan nodes
    // and camera stations follow.
    void ComputeStereoNodes(bool quiet);
    // Creates the plan nodes of the marks the plan does not hold yet (no relabelling).
    void ComputeMonoNodes();
    // The second and third passes over the photograph's loaded document, after the fit
    // has numbered the photographs: node points, mono nodes, texts and pictures, then
    // dimension lines, stitching lines and hidden lines. `set` is the photo set this
    // photograph belongs to (partners are looked up and stored numbers translated there);
    // `skipped` holds the stream numbers that could not be read. Errors are shown and end
    // the pass; the objects read so far stay, and `cutShort` (when given) is set. Returns how
    // many stereo marks were left out because the photograph they pair with is not there.
    // `unbuilt` (when given) counts up the stored objects of the pass that did not become
    // shapes for any other reason: of no kind the program reads (the node pass counts
    // those), or that their reader could not build.
    std::size_t ReadNodesXml(const std::vector<int>& skipped, const ManagList& set, bool* cutShort = nullptr,
                             std::size_t* unbuilt = nullptr);
    void ReadLinesXml(const ManagList& set, bool* cutShort = nullptr, std::size_t* unbuilt = nullptr);
    // Takes the mark paired with `pairList` numbered n out of list 1 with its dimension
    // lines and renumbers the later marks of that pair; the caller gets the mark (null when
    // there is none) to remove its plan counterpart.
    std::unique_ptr<Shape> DeleteMapNode(const ShapeList* pairList, int n);
    std::unique_ptr<Shape> DeleteMapNodeMono(int n);
    void SelectNodeAt(ViewPort* vp);
    // Appends a green guide line from a to b (photograph pixel frame) to list 1 (no owner).
    void AddLineView(PointD a, PointD b);
    void RemoveLineViews();
    void RemoveOrientLine();
    // Deletes every shape of both lists, cuts the history back to the empty drawing and
    // frees the picture; photograph number -1, measuring object NumberWhenCleared.
    void ClearAll();

    // Takes `s` out of both lists, drops every pointer the manager, its shapes and the
    // frame keep to it, and deletes it.
    void DiscardShape(Shape* s) override;
    // Removes a mark from list 1 with the dimension lines bound to it; the caller takes the mark.
    void TakeMarkOut(Shape* mark);
    // Drops every pointer the manager, its shapes and the frame keep to these shapes, which
    // are about to be deleted. One pass over the lists, whatever the number of shapes.
    void ForgetShapes(const std::vector<const Shape*>& gone) override;
    // Deletes every shape of both lists that is not in `kept` (whose order stays), dropping
    // the pointers to them as ForgetShapes does, but one shape at a time and without taking
    // memory: it takes back a command's additions where memory has run out.
    void DiscardShapesNotIn(const std::unordered_set<const Shape*>& kept) noexcept;
    // ClearAll for a manager that ends: when the clear finds no memory, the shapes are let
    // go of one at a time, the frame told of each, and deleted.
    void ClearAllAtEnd() noexcept;

    // The undo history kept aside (a copy made up front), to be put back in place of the
    // history when a command is taken back; putting it back frees the history it replaces
    // and takes no memory.
    class KeptHistory;
    KeptHistory CopyUndoHistory() const;
    void PutBackUndoHistory(KeptHistory& kept) noexcept;

    // --- Fields. ---
    bool creating = false;               // a shape is under construction in NewShape
    Shape* cachedOrientir = nullptr;     // last FindOrientir result; not owned
    UnreadableNumbers unreadableInXml;   // the numbers of `xml` its readers could not read
    XmlDoc xml;                          // the photograph's XML text (written and read with it)
    std::string name;                    // picture key of the photograph
    std::string filePath;
    std::string titleName;
    ShapeList list1;                     // photograph objects, or a plan's point list
    ShapeList list2;                     // drawing shapes of a plan or fragment
    std::unique_ptr<BmpRect> picture;    // the photograph; never null
    int photoNumber = -1;                // among the photographs with a measuring object
    int orientNumber = 1;
    bool bOrientChange = false;
    PointD initPoint, rotPoint, endPoint;  // placement on the general plan
    double rotAngle = 0.0;
    bool placed = false;
    int rotCount = 0;                    // net quarter turns of the picture, -3..3
    PhotoCam cam;                        // camera and resection record of the photograph
    OrientSolution solution;             // its orientation, made from the chosen candidate
    Shape* shapeUnderConstruction = nullptr;  // last shape made for NewShape; not owned

protected:
    // The number a cleared manager (or one whose stitching line went) takes: 1 for a
    // photograph; a plan keeps its own, so after a reset each plan reads its own objects.
    virtual int NumberWhenCleared() const { return 1; }
    // Called after undo or redo has put a snapshot's copies in list 2 and re-linked them:
    // the copies carry what they had when the snapshot was taken, settings included.
    virtual void AfterSnapshotRestored() {}
    // Called while the shapes of `dying` still stand, before they are deleted, by every
    // route that deletes shapes of this manager's lists.
    virtual void ShapesGoing(const DyingShapes& /*dying*/) noexcept {}

private:
    struct SnapshotDeleter {
        void operator()(ShapeList* list) const;
    };
    using Snapshot = std::unique_ptr<ShapeList, SnapshotDeleter>;

public:
    class KeptHistory {
    public:
        KeptHistory() = default;

    private:
        friend class Manag;
        std::vector<Snapshot> history;
        std::size_t current = 0;
    };

private:
    // The picture turned by quarterTurns (sign as RotateQuarterTurns) and counted.
    bool TurnPicture(int quarterTurns);
    // Drops every pointer the manager, its shapes and the frame keep to `gone`, taking no memory.
    void ForgetShapeQuietly(const Shape* gone) noexcept;

    // Replaces list 2 by copies of snapshot `index` and brings them up to date.
    void RestoreSnapshot(std::size_t index);
    std::vector<const Shape*> ShapesOf(const ShapeList& list) const;
    // The twins of a stereo mark (same number, paired with this photograph) on the other
    // photograph, with that photograph's manager.
    std::vector<std::pair<Shape*, Manag*>> TwinsOf(const NodePoint& mark);
    // Intersects the rays of a mark and its twin and stores error and base in both.
    Point3 IntersectPair(NodePoint& mark, Manag& other, NodePoint& twin);
    std::optional<Point3> GroundPointOf(const NodePoint& mark) const;

    std::vector<Snapshot> history_;
    std::size_t current_ = 0;

    std::unique_ptr<Draw> drawTool_;
    std::unique_ptr<NewShape> newShapeTool_;
    std::unique_ptr<EditShape> editShapeTool_;
    std::unique_ptr<EditShapePlan> editShapePlanTool_;
    std::unique_ptr<EditVoronka> editVoronkaTool_;
    Draw* currentTool_ = nullptr;
};
