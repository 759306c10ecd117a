// PickReach: how far outline hit tests reach. A stroke is picked within a band of
// kPickBandPixels device pixels around where it is drawn, whatever the zoom, so a line
// thinner than a pixel stays as easy to pick as a thick one; a wider pen widens the band.
// The reach figures let a caller skip the exact test for what lies plainly farther away.
#pragma once

#include <QPointF>
#include <QTransform>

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
// Distance from `p` to the segment a-b (to a when they coincide).
double DistanceToSegment(QPointF p, QPointF a, QPointF b);
