// PickReach: how far hit tests reach. A stroke is picked within a band of kPickBandPixels
// device pixels around where it is drawn, whatever the zoom, so a line thinner than a pixel
// stays as easy to pick as a thick one; a wider pen widens the band. A point target (a node
// marker, a line end) is hit within the same band of its point, or within its marker's
// square where that is larger. The reach figures let a caller skip the exact test for what
// lies plainly farther away.
#pragma once

#include <QPointF>
#include <QTransform>
#include <optional>

// Device pixels an outline is picked beyond its drawn edge.
inline constexpr double kPickBandPixels = 4.0;

// The width a pen of `penWidth` world units is drawn at under `world`, in device pixels
// (one pixel at the least).
double DrawnPenWidth(double penWidth, const QTransform& world);
// How far from the centre line of a straight stroke (flat ends, no joins, no custom caps)
// a hit can lie, in device pixels: half the drawn width plus the band.
double OutlineReach(double penWidth, const QTransform& world);
// How far from a join point of a figure a hit can lie: the band grows the drawn width and
// the miter point reaches out to the pen's miter limit in that width.
double JoinedOutlineReach(double penWidth, const QTransform& world);
// Device pixels a hover highlight drawn under a stroke shows beyond each of its edges, at
// the least.
inline constexpr double kHighlightRimPixels = 2.0;
// The pen width, in world units, of the highlight drawn under a stroke of `penWidth` world
// units under `world`: twice the stroke, and never narrower than the stroke as drawn plus
// the rim on both sides, so the highlight shows at every zoom.
double HighlightPenWidth(double penWidth, const QTransform& world);
// Distance from `p` to the segment a-b (to a when they coincide).
double DistanceToSegment(QPointF p, QPointF a, QPointF b);

// How far from its point a point target whose marker reaches `markerHalfPixels` device
// pixels each way is hit, in device pixels: the marker's half size, at least the band.
double PointTargetReach(double markerHalfPixels);
// The hit test of a point target at `target` whose marker reaches `markerHalf` world units
// each way, for a cursor at `cursor` (both in world units, drawn under `world`): the
// target is hit when the cursor lies inside the square of PointTargetReach about it, in
// device pixels, edges included. Gives the cursor's distance from the target in device
// pixels, by which the nearest of several hit targets is found; nothing on a miss.
std::optional<double> PointTargetHit(QPointF target, double markerHalf, QPointF cursor, const QTransform& world);
