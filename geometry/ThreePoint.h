// ThreePoint: the placings of the measuring triangle on the three image rays of a
// photograph solved directly: the quartic in the ratios of the vertex distances (the
// classical closed form of the three-point problem), each root refined by Newton steps on
// the three side lengths. Used by the fit where the scans find no placing that closes,
// and to tell whether the rays admit placings far apart.
#pragma once

#include <vector>

#include "geometry/PhotoCam.h"
#include "geometry/ResectCandidate.h"

// Real roots of the polynomial c[0] + c[1]·x + ... + c[n]·x^n, ascending; a double root
// counts once. Leading coefficients that vanish against the others are dropped.
std::vector<double> PolynomialRoots(std::vector<double> c);

// Every placing of cam's triangle (sides sideAB, sideBC, sideCA) on rayA, rayB, rayC with
// its vertices in front of the camera and the camera above the triangle's plane (as seen
// from the camera the vertices run as the world frame has them); each closes to rounding
// (exists set, closing and closingError 0). Ordered by the distance of A. None when a ray
// lies 85 degrees or more off the camera's axis: no lens shows such a vertex.
std::vector<ResectCandidate> ThreePointPlacings(const PhotoCam& cam);

// Newton steps on the distances of the vertices along their rays until the three sides
// have their lengths; false, with cand unchanged, when they do not converge there.
bool RefinePlacing(const PhotoCam& cam, ResectCandidate& cand);

// The camera lies above the plane of the placed triangle (on the side from which A, B, C
// run counter-clockwise, as in the world frame of a solution).
bool CameraAbove(const PhotoCam& cam, const ResectCandidate& cand);

// The up of the placed triangle's ground, seen in the picture as the camera took it,
// points less than 120 degrees off the picture's up: the camera was not held upside down.
// Seen from straight above any way round is upright.
bool UprightInPicture(const PhotoCam& cam, const ResectCandidate& cand);

// The placings a photograph can have been taken from: those of ThreePointPlacings (camera
// above the ground plane, every vertex in front of it and within the lens's reach) that
// are upright in the picture. The rays of an ordinary view admit a second placing almost
// always, but one seen upside down.
std::vector<ResectCandidate> AdmissiblePlacings(const PhotoCam& cam);
