// NodeMarking: what follows a stereo mark in the photo views: the pair intersection and its
// plan node, the epipolar guide line on the other photograph, and the live ray-gap read-out.
// Free functions over the two managers the frame shows (Frame()); nothing is owned here.
#pragma once

#include <optional>
#include <string>

class NodePoint;

// Which photograph holds the waiting mark; the guide goes onto the other one.
enum class MarkSide { Left = 1, Right = 2 };
// The edges of the other photograph that a guide can cross: y = 0 and y = H.
enum class PictureEdge { Top, Bottom };

// After the mark numbered `number` was placed on one of the shown photographs: a pair with
// its twin is intersected, both marks get error and base, and the plan of the left
// photograph's measuring object gets the node; a mark without a twin gets its guide line on
// the other photograph. Sets the frame's markAwaitsTwin at the start, clears it on a pair.
void PlaceNodeStereo(int number);

// True when the ray of `node` (on `side`) crosses that edge of the other photograph: two
// neighbouring samples of the edge lie on opposite sides of the ray.
bool GuideCrossesEdge(const NodePoint& node, MarkSide side, PictureEdge edge);

// The read-out for the mouse at (x, y) over the right (left) photograph, pixel frame: that
// photograph's number, three spaces, and the ray gap to the waiting mark numbered `number`
// on the other photograph with 3 decimals ("2   -0.042"); nothing when no such mark waits.
std::optional<std::string> PreviewStereoPointRight(int number, double x, double y);
std::optional<std::string> PreviewStereoPointLeft(int number, double x, double y);
