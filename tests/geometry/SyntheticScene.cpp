/*
 * Builds measuring triangles from side lengths and projects world points through a pinhole camera
 * into pixels, giving tests marks whose true station is known. A world point is first expressed in
 * the camera's axes, then scaled onto the sensor, then converted to pixels. The triangle and
 * picture checks all go through that one projection, and the PhotoCam handed to a fit gets its
 * marks from it too.
 */
#include "SyntheticScene.h"

#include <cmath>
#include <stdexcept>

#include "geometry/Geometry3D.h"

namespace {

Point3 Unit(const Point3& v) { return v * (1.0 / Norm(v)); }

// The camera's axes in the world: right, up and back (towards the viewer).
struct CameraAxes {
    Point3 right, up, back;
};

// Looking along +y without roll gives right = +x and up = +z. The view must not be vertical,
// because its cross product with the z axis would be zero and could not be normalised.
CameraAxes AxesOf(const SceneCamera& camera) {
    const Point3 forward = Unit(camera.target - camera.position);
    const Point3 right0 = Unit(Cross(forward, Point3(0, 0, 1)));
    // Needs no Unit: the cross product of two perpendicular unit vectors already has length 1.
    const Point3 up0 = Cross(right0, forward);
    const double c = std::cos(camera.roll), s = std::sin(camera.roll);
    // The picture turns counter-clockwise when the camera turns the other way.
    const Point3 right = right0 * c - up0 * s;
    const Point3 up = right0 * s + up0 * c;
    return {right, up, forward * -1.0};
}

}  // namespace

Point3 SceneTriangle::Centroid() const { return (A + B + C) * (1.0 / 3.0); }

SceneTriangle MakeTriangle(const std::string& name, double ab, double bc, double ca) {
    // Law of cosines with A at the origin: sides 3, 2.5, 2 give xC = 6.75 / 6 = 1.125 and C =
    // (1.125, 1.654, 0).
    const double xC = (ab * ab + ca * ca - bc * bc) / (2.0 * ab);
    const double yy = ca * ca - xC * xC;
    // Written as a negation so that NaN is refused too; flat triangles such as 1, 2, 3 give yy = 0
    // and are refused as well.
    if (!(yy > 0.0)) throw std::invalid_argument("sides do not form a triangle");
    SceneTriangle t;
    t.name = name;
    t.ab = ab;
    t.bc = bc;
    t.ca = ca;
    t.A = Point3(0, 0, 0);
    t.B = Point3(ab, 0, 0);
    t.C = Point3(xC, std::sqrt(yy), 0);
    return t;
}

SceneTriangle Equilateral17() { return MakeTriangle("equilateral 1.7", 1.7, 1.7, 1.7); }
SceneTriangle Scalene() { return MakeTriangle("scalene", 3.0, 2.5, 2.0); }
SceneTriangle ObtuseAtA() {
    // BC from the law of cosines with 120 degrees between AB = 2 and CA = 1.5.
    return MakeTriangle("obtuse at A", 2.0, std::sqrt(4.0 + 2.25 + 2.0 * 2.0 * 1.5 * 0.5), 1.5);
}
SceneTriangle RightAngledAtA() { return MakeTriangle("3-4-5 right at A", 3.0, 5.0, 4.0); }

std::optional<PointD> ProjectPoint(const SceneCamera& camera, const Point3& world) {
    const CameraAxes axes = AxesOf(camera);
    const Point3 d = world - camera.position;
    // Direction from the projection centre in the camera frame; the scene lies at z < 0.
    const Point3 v(Dot(axes.right, d), Dot(axes.up, d), Dot(axes.back, d));
    // Also excludes points level with the projection centre, where the division below would be by
    // zero.
    if (!(v.z < 0.0)) return std::nullopt;
    const double t = -camera.focus / v.z;
    const double sx = camera.xf + t * v.x;
    const double sy = camera.yf + t * v.y;
    // Metres per pixel, from the diagonal: 0.0077 / 5000 = 1.54e-6 for the default 4000 x 3000
    // picture.
    const double s = camera.diag / std::sqrt(camera.width * camera.width + camera.height * camera.height);
    return PointD((sx - camera.xm) / s + camera.width / 2.0, (sy - camera.ym) / s + camera.height / 2.0);
}

// Marks come back in the order A, B, C, which MakePhotoCam relies on when it indexes them.
std::vector<PointD> ProjectTriangle(const SceneCamera& camera, const SceneTriangle& triangle) {
    std::vector<PointD> marks;
    for (const Point3& p : {triangle.A, triangle.B, triangle.C}) {
        const std::optional<PointD> m = ProjectPoint(camera, p);
        if (!m) throw std::invalid_argument("triangle vertex behind the camera");
        marks.push_back(*m);
    }
    return marks;
}

bool InsidePicture(const SceneCamera& camera, const PointD& pixel) {
    return pixel.x >= 0.0 && pixel.x <= camera.width && pixel.y >= 0.0 && pixel.y <= camera.height;
}

// The distance must not be 0, or the view would be vertical and AxesOf could not find a right
// axis.
SceneCamera CameraOver(const SceneTriangle& tri, double distance, double height, double azimuthDegrees) {
    const double a = azimuthDegrees * kPi / 180.0;
    SceneCamera camera;
    camera.target = tri.Centroid();
    camera.position = camera.target + Point3(distance * std::cos(a), distance * std::sin(a), height);
    return camera;
}

bool MarksInPicture(const SceneCamera& camera, const SceneTriangle& tri) {
    for (const Point3& p : {tri.A, tri.B, tri.C}) {
        const std::optional<PointD> mark = ProjectPoint(camera, p);
        if (!mark || !InsidePicture(camera, *mark)) return false;
    }
    return true;
}

PhotoCam MakePhotoCam(const SceneCamera& camera, const SceneTriangle& triangle) {
    PhotoCam cam;
    cam.width = camera.width;
    cam.height = camera.height;
    cam.focus = camera.focus;
    cam.diag = camera.diag;
    // Matches ProjectPoint, which applies no distortion to the marks.
    cam.distor = 0.0;
    cam.sideAB = triangle.ab;
    cam.sideBC = triangle.bc;
    cam.sideCA = triangle.ca;
    const std::vector<PointD> marks = ProjectTriangle(camera, triangle);
    cam.imageA = Point3(marks[0].x, marks[0].y, 0);
    cam.imageB = Point3(marks[1].x, marks[1].y, 0);
    cam.imageC = Point3(marks[2].x, marks[2].y, 0);
    cam.jitter.SetTriangle(cam.imageA, cam.imageB, cam.imageC);
    return cam;
}
