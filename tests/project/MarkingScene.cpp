/*
 * Builds the synthetic stereo scene: it fits two cameras to one known triangle, registers both
 * photographs with the frame and places marks at pixels projected from world points. The true
 * cameras are kept beside the fitted solutions, so tests can compare computed results with known
 * positions. The frame passes plan node calls to its base class first and then to real plans.
 */
#include "MarkingScene.h"

#include <stdexcept>

#include "geometry/FitOptions.h"
#include "geometry/Geometry3D.h"
#include "geometry/Orientation.h"
#include "model/manag/ManagPlan.h"
#include "model/picture/BmpRect.h"

void MarkingFrame::AddNodeOfPhoto(Manag* m, int number, int photoA, int photoB, Shape* mark, Shape* twin,
                                  const Point3& p) {
    FakeFrame::AddNodeOfPhoto(m, number, photoA, photoB, mark, twin, p);
    addedFor.push_back(m);
    // The left photograph's measuring object number picks the plan, and at() throws if there is no
    // such plan. A mark that is not a MapNode arrives as a null pointer.
    ownPlans.at(m->orientNumber)
        ->AddMapNode(number, photoA, photoB, dynamic_cast<MapNode*>(mark), dynamic_cast<MapNode*>(twin), p);
}

void MarkingFrame::DeletePlanNode(Shape* photoNode) {
    FakeFrame::DeletePlanNode(photoNode);
    // All plans are asked, so the caller need not know which one holds the node.
    for (auto& plan : ownPlans) plan->DeleteMapNode(dynamic_cast<MapNode*>(photoNode));
}

namespace {

void Fit(ScenePhoto& photo, const SceneTriangle& triangle, const Point3& position, double roll, int number) {
    photo.camera.position = position;
    photo.camera.target = triangle.Centroid();
    photo.camera.roll = roll;
    Manag& m = *photo.manag;
    m.cam = MakePhotoCam(photo.camera, triangle);
    m.solution = FitTriangle(m.cam, 0, 0, 0, 0, FitOptions());
    // Written as a negated comparison so that a NaN distance also counts as a failed fit.
    if (!(Distance3D(m.solution.camera, position) < 1e-4)) throw std::runtime_error("the synthetic photograph did not fit");
    m.picture->SetPictureSize(photo.camera.width, photo.camera.height);
    m.photoNumber = number;
}

}  // namespace

MarkingScene::MarkingScene(double rightRoll) {
    Fit(left, triangle, {-1.3, -4.1, 1.6}, 0.0, 1);
    Fit(right, triangle, {4.2, -3.6, 1.5}, rightRoll, 2);
    frame.left = &Left();
    frame.right = &Right();
    frame.photoNumbers[&Left()] = 1;
    frame.photoNumbers[&Right()] = 2;
}

PointD MarkingScene::Pixel(const ScenePhoto& photo, const Point3& world) {
    const std::optional<PointD> p = ProjectPoint(photo.camera, world);
    if (!p) throw std::invalid_argument("point behind the camera");
    return *p;
}

// Needs own.photoNumber, which Fit sets. The list takes over the node, so the returned pointer
// holds only until the list deletes it.
MapNode* MarkingScene::Mark(Manag& own, Manag& pair, int number, PointD at) {
    auto node = std::make_unique<MapNode>();
    node->SetPosition(at.x, at.y);
    node->SetNumberInPhoto(number, &pair.list1, own.photoNumber);
    MapNode* raw = node.get();
    own.list1.Append(node.release());
    return raw;
}

std::pair<MapNode*, MapNode*> MarkingScene::MarkBoth(int number, const Point3& world) {
    // Braced initialisers are evaluated left to right, so the left mark is always added first.
    return {Mark(Left(), Right(), number, Pixel(left, world)), Mark(Right(), Left(), number, Pixel(right, world))};
}

std::vector<const LineView*> GuidesOn(const Manag& m) {
    std::vector<const LineView*> guides;
    for (const Shape* s : m.list1)
        if (auto* g = dynamic_cast<const LineView*>(s)) guides.push_back(g);
    return guides;
}
