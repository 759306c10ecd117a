// MarkingScene: two fitted photographs of a synthetic scene shown side by side, with the
// seven plans, for the stereo marking and node list tests. The frame routes a pair's plan
// node to the plan of the left photograph's measuring object, as the main frame does.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "SyntheticScene.h"
#include "common/FakeHost.h"
#include "common/PlanScene.h"
#include "drawing/lines/LineView.h"
#include "model/manag/Manag.h"
#include "model/nodes/MapNode.h"

class MarkingFrame : public PlanSceneViews {
public:
    void AddNodeOfPhoto(Manag* m, int number, int photoA, int photoB, Shape* mark, Shape* twin,
                        const Point3& p) override;
    void DeletePlanNode(Shape* photoNode) override;
    void ShowNodeHeights(ViewSide side, bool on) override { heights.emplace_back(side, on); }

    std::vector<std::pair<ViewSide, bool>> heights;
    std::vector<Manag*> addedFor;  // the manager each plan node was added for
};

// One photograph: its true camera and the manager fitted to its marks of the triangle.
struct ScenePhoto {
    SceneCamera camera;
    std::unique_ptr<Manag> manag = std::make_unique<Manag>();
};

class MarkingScene {
public:
    // Left camera south-west of the triangle, right camera south-east; `rightRoll` turns
    // the right picture about its view axis (a quarter turn makes the guides upright).
    explicit MarkingScene(double rightRoll = 0.0);

    Manag& Left() { return *left.manag; }
    Manag& Right() { return *right.manag; }
    // The true pixel of a world point on a photograph.
    static PointD Pixel(const ScenePhoto& photo, const Point3& world);
    // A stereo mark numbered `number` on `own`, paired with `pair`, at `at`.
    MapNode* Mark(Manag& own, Manag& pair, int number, PointD at);
    // The mark of a world point on both photographs, left first.
    std::pair<MapNode*, MapNode*> MarkBoth(int number, const Point3& world);

    FakeHost host;
    MarkingFrame frame;
    SceneTriangle triangle = Scalene();
    ScenePhoto left;
    ScenePhoto right;
};

// The guide lines of a photograph, in list order.
std::vector<const LineView*> GuidesOn(const Manag& m);

// World points in front of both cameras, inside both pictures.
inline const Point3 kScenePoints[] = {{1.2, 0.8, 0.3}, {2.5, -1.0, 0.0}, {0.85, 0.49, 0.0}, {-0.4, 1.6, 0.8}};
