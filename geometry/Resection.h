// Resection: the search that places the measuring triangle on the three image rays of a
// photograph for one order of its vertices: a first vertex walks along its ray, the
// other two follow by sphere intersections until the closing side has its real length.
#pragma once

#include <array>
#include <vector>

#include "geometry/FitOptions.h"
#include "geometry/PhotoCam.h"
#include "geometry/ResectCandidate.h"

// Vertex order: AB walks A (B, C follow), BC walks B (C, A follow), CA walks C (A, B follow).
enum class SideOrder { AB, BC, CA };

// A pass ends after this many positions by default; realistic scenes (3 to 60 m, the
// camera 0.3 to 8 m high) need fewer than 150000, marks a pixel apart some 40 million.
inline constexpr long kScanPositionLimit = FitOptions().positionLimit;

// Points of the line at distance r from c (larger z first). The quadratic is that of
// the line through (0, 0, prev.origin.z); hit is false only when its discriminant is negative.
std::array<Point3, 2> RaySphere(const Ray3& prev, const Ray3& line, const Point3& c, double r, bool& hit);

// Four passes from the start distance d0, one step towards (x = +1) or away from
// (x = -1) the camera; returns the candidates found, appends start candidates to S.
std::vector<ResectCandidate> ScanSide(const PhotoCam& cam, SideOrder order, double d0, double x,
                                      std::vector<ResectCandidate>& S, const FitOptions& options);

// The candidate of one vertex order (exists false when there is none). A side vertical on
// the sensor ends the order and is counted in the options' notices.
ResectCandidate ResectFromSide(const PhotoCam& cam, SideOrder order, bool flip, const FitOptions& options);

// The placing the order's pick rule (without flip) takes among placings, with the
// closing of that order; none when the rule rejects it or the starting side is vertical
// on the sensor (not counted: the order's scan has told it).
ResectCandidate PickForOrder(const PhotoCam& cam, SideOrder order, const std::vector<ResectCandidate>& placings,
                             const FitOptions& options);

// Keeps the members whose closing lies strictly within the tolerance band around L.
void FilterCandidates(const PhotoCam& cam, double L, std::vector<ResectCandidate>& list);
std::vector<ResectCandidate> ConcatCandidates(const std::vector<ResectCandidate>& first,
                                              const std::vector<ResectCandidate>& second);

// The text the caller shows for each order ended by a side whose two sensor points share
// their x.
extern const char* const kVerticalSideMessage;
