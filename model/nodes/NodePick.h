// NodePick: the pick test of node markers in screen pixels, which the hover, the clicks and
// the snapping searches share. A free function over the node classes; it owns nothing.
#pragma once

#include <optional>

class Shape;
class ViewPort;

// The cursor's distance from a node's point in device pixels when it lies within the
// node's pick square (the marker's, at least the pick band each way); nothing on a miss,
// for a shape that is no node, or while nodes are hidden. Changes nothing.
std::optional<double> NodePickDistance(const Shape& node, const ViewPort& vp);
