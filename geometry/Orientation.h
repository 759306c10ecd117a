// Orientation: fits the measuring triangle on one photograph (all vertex orders, the
// candidate choice) and turns the chosen placing into the photograph's OrientSolution.
#pragma once

#include <string>
#include <vector>

#include "geometry/FitOptions.h"
#include "geometry/MeasuringSides.h"
#include "geometry/OrientSolution.h"
#include "geometry/PhotoCam.h"

// Jittered fits per photograph and fit: four full rings of the circle search.
inline constexpr int kJitterCallLimit = 144;

// Why the camera values or the measuring object of cam cannot be fitted (zero-size
// picture, focal length, diagonal or a side not above 0, a side longer than any measuring
// object (kLongSidesMessage), sides that make no triangle (kNoTriangleSidesMessage),
// undefined numbers); empty when they can. FitTriangle
// refuses such input with a solution without a candidate.
std::string FitInputProblem(const PhotoCam& cam, double xf, double yf, double xm, double ym);

// Fits cam's marked vertices. Rewrites xm, ym, centre, sensor points and rays of cam;
// in the vertical case also its solutions and, when out of range, currVert. Outside the
// vertical case the station is a placing the rays admit whenever one exists: where no
// order's candidate closes, the order rules pick among the placings solved directly
// (ThreePoint.h); the notices learn the admissible placings (AdmissiblePlacings) that put
// the camera elsewhere than the station taken. In the vertical case each scanned candidate
// near a placing is carried onto the rays exactly.
OrientSolution FitTriangle(PhotoCam& cam, double xf, double yf, double xm, double ym, const FitOptions& options);
// The same on the points moved one step further by cam.jitter; no candidate is marked
// as having the largest scale.
OrientSolution FitTriangleJitter(PhotoCam& cam, double xf, double yf, double xm, double ym,
                                 const FitOptions& options);
// Repeats FitTriangleJitter until a fit is found, at most maxCalls times; the result's
// found is false when none was.
OrientSolution FitTriangleJitterBounded(PhotoCam& cam, double xf, double yf, double xm, double ym,
                                        const FitOptions& options, int maxCalls = kJitterCallLimit);

// Marks the order whose starting side has the strictly largest image-to-real ratio;
// without a strict largest, the CA order.
void MarkLargestScale(double rAB, double rBC, double rCA, ResectCandidate& cAB, ResectCandidate& cBC,
                      ResectCandidate& cCA);

// The candidate of the three order results: only those that close (meet their closing
// side to the rounding of the sides) compete when any does. Of two far apart (a vertex
// more than a fifth of the mean side off), the largest-scale one, else the second; of
// three, those near the largest-scale reference (the last when none is marked) with it;
// then the smallest closing error, the later of equal ones.
ResectCandidate ChooseCandidate(const PhotoCam& cam, const ResectCandidate& cAB, const ResectCandidate& cBC,
                                const ResectCandidate& cCA);

// The vertical case: the existing members of the six order results, sorted by their
// distance sum, neighbours equal to two decimals dropped, then the placings (solved
// directly) that none of them holds, become cam.solutions; the one at currVert (brought
// into range) is chosen.
ResectCandidate ChooseVerticalCandidate(PhotoCam& cam, std::vector<ResectCandidate> list, const FitOptions& options,
                                        const std::vector<ResectCandidate>& placings = {});

// Moves and turns the candidate so that A is the origin, B lies on +x and C in z = 0
// with y > 0; found is true even when the result is invalid.
OrientSolution MakeSolution(const PhotoCam& cam, const ResectCandidate& cand, const FitOptions& options);

// Angle of the vector (b, a) from the axis of b; b == 0 still yields a number and is
// counted in zeroAxisCount (when given) for the caller to tell with kAngleOfMessage.
double AngleOf(double a, double b, int* zeroAxisCount = nullptr);
extern const char* const kAngleOfMessage;
// A side is longer than any measuring object can be (kLongestSide).
extern const char* const kLongSidesMessage;
// The sides are each above 0 but one is not shorter than the sum of the other two.
extern const char* const kNoTriangleSidesMessage;

// Sum of the three vertex distances from the camera-frame origin, smaller first.
bool CandidateLess(const ResectCandidate& a, const ResectCandidate& b);
// All nine coordinates equal after rounding to two decimals (exact halves away from zero).
bool CandidateEqual(const ResectCandidate& a, const ResectCandidate& b);
