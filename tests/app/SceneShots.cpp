/*
 * Builds the synthetic scene and its two JPEG photographs. MakeSceneShots fixes the triangle, the
 * points and the two stations, then PhotographScene projects them through each camera and paints a
 * dot for each. The dots and the pixels handed to callers both come from PixelOf, so picture and
 * expected position agree by construction. The triangle and points must be filled in before the
 * scene is photographed, since the painting reads them from it. A point that misses a picture, or
 * a file that cannot be written, ends in an exception.
 */
#include "SceneShots.h"
#include "common/TestPictures.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <stdexcept>


namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 1200;

}  // namespace

SceneCamera SceneStation(const Point3& position, const Point3& target) {
    SceneCamera camera;
    camera.width = kWidth;
    camera.height = kHeight;
    camera.diag = 0.00766;
    camera.focus = 0.005;
    camera.position = position;
    camera.target = target;
    return camera;
}

PointD PixelOf(const SceneCamera& camera, const Point3& p) {
    const std::optional<PointD> pixel = ProjectPoint(camera, p);
    // An empty projection and a pixel off the picture fail alike, so a badly placed station stops
    // the test here instead of giving a photograph with a dot missing.
    if (!pixel || !InsidePicture(camera, *pixel)) throw std::logic_error("scene point outside a photograph");
    return *pixel;
}

namespace {

// Row 0 of the image is the top: the pixel frame has y up from the lower edge.
void Dot(QPainter& painter, PointD pixel, QColor colour) {
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    // The flip puts a pixel with y = 1000 around row 1200 - 1000 = 200; the radii of 6 make a dot
    // 12 pixels across.
    painter.drawEllipse(QPointF(pixel.x, kHeight - pixel.y), 6.0, 6.0);
}

}  // namespace

void PhotographScene(const SceneShots& scene, const SceneCamera& camera, const std::filesystem::path& file) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(QColor(128, 128, 120));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    Dot(painter, PixelOf(camera, scene.triangle.A), Qt::red);
    Dot(painter, PixelOf(camera, scene.triangle.B), Qt::green);
    Dot(painter, PixelOf(camera, scene.triangle.C), Qt::blue);
    for (const Point3& p : scene.points) Dot(painter, PixelOf(camera, p), Qt::yellow);
    // Painting is finished before the image is read for saving; the painter would otherwise stay
    // active on it until the function returns.
    painter.end();
    if (!SavePicture(image, file, "JPEG", 90)) throw std::runtime_error("cannot write " + file.string());
}

PointD SceneShots::LeftPixel(const Point3& p) const { return PixelOf(left, p); }
PointD SceneShots::RightPixel(const Point3& p) const { return PixelOf(right, p); }

SceneShots MakeSceneShots(const std::filesystem::path& folder) {
    SceneShots scene;
    scene.triangle = Equilateral17();
    // Ground points around the triangle and two raised ones (a post, a car roof).
    scene.points = {Point3(3.0, 1.0, 0.0), Point3(-1.5, 2.5, 0.0), Point3(2.0, 4.0, 0.0),
                    Point3(0.5, 3.0, 1.2), Point3(-0.5, -1.0, 0.8)};
    // Both stations aim at the centroid, which keeps the triangle near the middle of each picture.
    const Point3 centre = scene.triangle.Centroid();
    scene.left = SceneStation(Point3(-3.0, -9.0, 1.6), centre);
    scene.right = SceneStation(Point3(5.0, -8.0, 1.7), centre);
    scene.leftFile = folder / "left.jpg";
    scene.rightFile = folder / "right.jpg";
    PhotographScene(scene, scene.left, scene.leftFile);
    PhotographScene(scene, scene.right, scene.rightFile);
    return scene;
}
