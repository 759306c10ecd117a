// Objects tied to plan nodes in the whole-program tests: where each kind of the program's
// shape-kind table keeps its tied ends, how the window's own tool places one between two
// nodes, the ids a stored point names a node by (in the program and as the saved file
// stores them), and the steps around them (nodes made and deleted, save, reopen).
#pragma once

#include <QPointF>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ProgramRig.h"
#include "SceneShots.h"
#include "model/shape/DimPoint.h"
#include "model/shape/ShapeKind.h"

class CMyListCtrl;
class MapNodeDlg;
class Shape;

// One tied end of an object: the point it stores and the node it follows (null for kinds
// that are tied by their stored numbers alone, and for an untied end).
struct TiedEnd {
    DimPoint point;
    const Shape* node = nullptr;
};
// The ends by which an object of a kind that ties to nodes is tied, in the order it was
// placed; empty for any other.
std::vector<TiedEnd> TiedEnds(const Shape& s);
// True for the kinds whose ends follow node pointers (the others by stored numbers).
bool FollowsBoundNodes(const Shape& s);

// The type the file stores objects of the shape's kind under, from the shape-kind table.
std::string StoredType(const Shape& s);
// A stored point's ids: "4" a stereo node, "4/1/2" with its photographs, "2@1" mono node 2
// of photograph 1, "-" unbound.
std::string Ids(const DimPoint& p, bool withPages = false);
// The plan node `number` of measuring object 1: stereo, or mono of photograph `monoPhoto`
// when it is given.
MapNode* PlanNode(CMainFrame& frame, int number, int monoPhoto = kNotSet);
// Each object the saved project's "Plan" stream holds for measuring object 1, a line each:
// its type and the ids of its tied points, as Ids() gives them (a 3-D dimension's by its
// own numbers, a crater's five), read by an independent compound-file reader run in
// `folder`.
std::string StoredTies(const std::filesystem::path& folder, const std::filesystem::path& project, bool withPages);

// The places of the plan nodes an object is placed on: `a` and `b` its two ends, `all`
// every node in order (a crater stands on five).
struct TieNodes {
    PointD a, b;
    std::vector<PointD> all;
};

// A kind that ties to nodes and how the window's own tool places one such object.
struct TieTool {
    ShapeKind kind;
    std::function<void(SceneProgram&, const TieNodes&)> place;
};
// Every kind of the program that can be tied to a node, with its tool.
const std::vector<TieTool>& TieTools();
// The plan kinds of the program's shape-kind table that neither have a tool in TieTools()
// nor are known to tie to no node; a kind added to the table shows here until it is
// given one.
std::vector<ShapeKind> KindsWithoutTieTool();

QPointF ClientOfWorld(PlanView& view, PointD world);
// The point `d` metres to the left of a -> b, beside its middle.
PointD Beside(PointD a, PointD b, double d);

// The scene's photographs loaded and fitted, then a mono node on each point, clicked on the
// left photograph with the mono tool.
void MarkMonoNodes(SceneProgram& program, const std::vector<Point3>& points);
// The node list opened and the row of stereo node `number` clicked; `list` is the dialog.
void SelectInNodeList(CMainFrame& frame, int number, MapNodeDlg*& list);
// The same, then its delete button, and the node list closed.
void DeleteInNodeList(CMainFrame& frame, int number);

void SaveAs(SceneProgram& program, const std::filesystem::path& file);
// A saved project opened in a fresh program of its own.
struct ReopenedProgram {
    explicit ReopenedProgram(const std::filesystem::path& file);
    // Every photograph fitted again.
    void Refit();

    FakeHost host;
    ProgramRig rig;
    CMainFrame& frame;
};
void ClickRow(CMyListCtrl& list, int row);

// The file a photograph shows (empty without a picture), and the photograph showing a file.
std::string FileOf(const Manag& m);
Manag* PhotoOfFile(CMainFrame& frame, const std::filesystem::path& file);

// A further station of the scene and its photograph, with the scene's measuring triangle.
struct ExtraStation {
    SceneCamera camera;
    std::filesystem::path file;
    std::vector<Point3> triangle;  // A, B, C
};
ExtraStation MakeStation(const SceneShots& scene, const std::filesystem::path& folder, const std::string& name,
                         Point3 at);
// Loads the station's photograph through the loading dialog and gives it the measuring
// object, clicked on the view that shows it; the set is fitted.
void LoadAndMeasure(ProgramRig& rig, FakeHost& host, const ExtraStation& station);
// "Удалить" of the loading dialog on the photograph showing `file`.
void RemovePhoto(ProgramRig& rig, const std::string& file);
// A project of the same scene taken from two stations that sort before the scene's two,
// saved by the program into `folder`: measured, without nodes.
std::filesystem::path MergedProject(const SceneShots& scene, const std::filesystem::path& folder);
// The plan's delete tool takes what lies at the world point with a double click.
void DeleteOnPlanAt(CMainFrame& frame, PointD world);
