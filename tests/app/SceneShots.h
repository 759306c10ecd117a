// SceneShots: a small synthetic scene for the whole-program tests: the measuring triangle
// and a few points, photographed by two known cameras into JPEG files, with the truth.
#pragma once

#include <filesystem>
#include <vector>

#include "geometry/Point3.h"
#include "geometry/PointD.h"
#include "geometry/SyntheticScene.h"

struct SceneShots {
    SceneTriangle triangle;
    std::vector<Point3> points;          // the nodes to mark, world (triangle frame)
    SceneCamera left, right;             // the two stations
    std::filesystem::path leftFile, rightFile;

    // Pixel (x right, y up) of a world point on each photograph.
    PointD LeftPixel(const Point3& p) const;
    PointD RightPixel(const Point3& p) const;
};

// Writes the two photographs into folder: grey ground, the triangle's vertices as red,
// green and blue dots, the points as yellow dots. The cameras use the sensor of the
// camera database's main camera (diagonal 7.66 mm, focal length 5 mm).
SceneShots MakeSceneShots(const std::filesystem::path& folder);

// A further station with the same camera at `position`, aimed at `target`, and its
// photograph of the scene, made as MakeSceneShots makes its two.
SceneCamera SceneStation(const Point3& position, const Point3& target);
void PhotographScene(const SceneShots& scene, const SceneCamera& camera, const std::filesystem::path& file);
// Pixel (x right, y up) of a world point on the photograph of `camera`; throws when the
// point falls outside it.
PointD PixelOf(const SceneCamera& camera, const Point3& p);
