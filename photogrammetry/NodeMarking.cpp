#include "photogrammetry/NodeMarking.h"

#include <cmath>

#include "geometry/Geometry.h"
#include "geometry/StereoMono.h"
#include "model/frame/FrameState.h"
#include "model/manag/Manag.h"
#include "model/picture/BmpRect.h"
#include "model/shape/NodePoint.h"
#include "model/shape/Shape.h"
#include "model/xml/XmlValue.h"

namespace {

// Columns (rows) per picture side, pairs per bracket pass, and the bracket width at which
// a crossing counts as found.
constexpr double kLineDivisions = 100.0;
constexpr double kBracketDivisions = 40.0;
constexpr double kPrecision = 0.001;
constexpr double kWalkSlack = 0.000001;
// Bounds of the loops, well above what a finite picture needs (101 lines, 41 pairs, about
// six passes), so that no value can keep a click busy.
constexpr int kMaxLines = 128;
constexpr int kMaxPairs = 64;
constexpr int kMaxPasses = 32;

// The gap between two rays does not depend on where the plan puts the point.
const PlanPlacement& NoPlacement() {
    static const PlanPlacement placement;
    return placement;
}

NodePoint* StereoMark(Manag& owner, const Manag& other, int number) {
    Shape* s = owner.FindMapNodeByOwner(&other.list1, number);
    return s ? s->AsNodePoint() : nullptr;
}

// The signed gap between the ray of the left image point and the ray of the right one.
double RayGap(const Manag& left, const Manag& right, PointD imageLeft, PointD imageRight) {
    double error = 0.0, base = 0.0;
    StereoPoint(left.cam, right.cam, error, base, left.orientNumber, right.orientNumber, imageLeft, imageRight,
                left.solution, right.solution, NoPlacement());
    return error;
}

// Two samples lie on opposite sides of the waiting ray. A zero second gap gives an
// infinite quotient, whose sign still tells.
bool SignChanges(double gap1, double gap2) { return gap1 / gap2 < 0.0; }

// The guide of one waiting mark on the other photograph of the shown pair.
class GuideTracer {
public:
    GuideTracer(Manag& left, Manag& right, PointD mark, MarkSide side)
        : left_(left), right_(right), other_(side == MarkSide::Left ? right : left), mark_(mark), side_(side),
          width_(other_.picture->Width()), height_(other_.picture->Height()) {}

    // A picture without size (or with a broken one) has no guide.
    bool HasPicture() const {
        return std::isfinite(width_) && std::isfinite(height_) && width_ > 0.0 && height_ > 0.0;
    }

    bool CrossesEdge(PictureEdge edge) const {
        if (!HasPicture()) return false;
        const double y = edge == PictureEdge::Top ? 0.0 : height_;
        const double s = width_ / kLineDivisions;
        double t = 0.0;
        double gap1 = Gap(PointD(t, y));
        for (int k = 0; k < kMaxLines && t <= width_; ++k) {
            const double next = t + s;
            const double gap2 = Gap(PointD(next, y));
            if (SignChanges(gap1, gap2)) return true;
            gap1 = gap2;
            t = next;
        }
        return false;
    }

    // Columns: lines x = const, scanned along y; rows: y = const, scanned along x.
    void Trace(bool byColumns) const {
        if (!HasPicture()) return;
        const double lineExtent = byColumns ? width_ : height_;
        const double step = lineExtent / kLineDivisions;
        double line = 0.0;
        std::optional<PointD> last;
        for (int k = 0; k < kMaxLines; ++k) {
            last = Crossing(byColumns, line);
            if (last || !(line < lineExtent)) break;
            line += step;
        }
        if (!last) return;
        line += step;
        for (int k = 0; k < kMaxLines && line <= lineExtent + kWalkSlack; ++k) {
            if (const std::optional<PointD> next = Crossing(byColumns, line)) {
                other_.AddLineView(*last, *next);
                last = next;
            }
            line += step;
        }
    }

private:
    double Gap(PointD sample) const {
        return side_ == MarkSide::Left ? RayGap(left_, right_, mark_, sample) : RayGap(left_, right_, sample, mark_);
    }

    static PointD At(bool byColumns, double line, double along) {
        return byColumns ? PointD(line, along) : PointD(along, line);
    }

    // Where the guide crosses one column (row): the bracket [0, extent] narrowed by passes
    // of 40 pairs until it is below the precision. No crossing when the first pass finds no
    // sign change; a later pass that finds none (a gap exactly zero at a sample) or a
    // bracket that will not narrow also counts as none.
    std::optional<PointD> Crossing(bool byColumns, double line) const {
        const double extent = byColumns ? height_ : width_;
        double lo = 0.0, hi = extent;
        for (int pass = 0; pass < kMaxPasses; ++pass) {
            const double s = std::abs(hi - lo) / kBracketDivisions;
            double along = lo;
            double gap1 = Gap(At(byColumns, line, along));
            bool found = false;
            for (int k = 0; k < kMaxPairs && along <= hi; ++k) {
                const double next = along + s;
                const double gap2 = Gap(At(byColumns, line, next));
                // A bracket starting on the far edge lies outside the picture.
                if (SignChanges(gap1, gap2) && Round6(along) < extent) {
                    lo = along;
                    hi = next;
                    found = true;
                    break;
                }
                gap1 = gap2;
                along = next;
            }
            if (!found) return std::nullopt;
            if (std::abs(hi - lo) < kPrecision) return At(byColumns, line, (lo + hi) / 2.0);
        }
        return std::nullopt;
    }

    Manag& left_;
    Manag& right_;
    Manag& other_;
    PointD mark_;
    MarkSide side_;
    double width_;
    double height_;
};

struct ShownPhotos {
    Manag* left = nullptr;
    Manag* right = nullptr;
    explicit operator bool() const { return left && right; }
};

ShownPhotos Shown() {
    FrameState& frame = Frame();
    return {frame.ViewManag(ViewSide::Left), frame.ViewManag(ViewSide::Right)};
}

GuideTracer TracerOf(const ShownPhotos& photos, const NodePoint& node, MarkSide side) {
    return GuideTracer(*photos.left, *photos.right, node.DrawPoint(), side);
}

// Both marks of the pair get the quality of the intersection; the plan node goes to the
// plan of the left photograph's measuring object (the frame routes by its orientNumber),
// whichever plan is on show.
void CompletePair(FrameState& frame, const ShownPhotos& photos, int number, Shape& markL, Shape& markR) {
    NodePoint& nodeL = *markL.AsNodePoint();
    NodePoint& nodeR = *markR.AsNodePoint();
    Manag& left = *photos.left;
    Manag& right = *photos.right;
    double error = 0.0, base = 0.0;
    const Point3 p = StereoPoint(left.cam, right.cam, error, base, left.orientNumber, right.orientNumber,
                                 nodeL.DrawPoint(), nodeR.DrawPoint(), left.solution, right.solution,
                                 frame.StereoPlacement());
    nodeL.SetErrorBase(error, base);
    nodeR.SetErrorBase(error, base);
    frame.AddNodeOfPhoto(&left, number, frame.PhotoNumberOf(&left), frame.PhotoNumberOf(&right), &markL, &markR, p);
    frame.RenewNodeHeights();
    frame.RedrawView(ViewSide::Plan);
}

void TraceGuide(const GuideTracer& tracer) {
    const bool byRows = tracer.CrossesEdge(PictureEdge::Top) && tracer.CrossesEdge(PictureEdge::Bottom);
    tracer.Trace(!byRows);
}

}  // namespace

void PlaceNodeStereo(int number) {
    FrameState& frame = Frame();
    frame.markAwaitsTwin = true;
    const ShownPhotos photos = Shown();
    if (!photos) return;
    Shape* markL = photos.left->FindMapNodeByOwner(&photos.right->list1, number);
    Shape* markR = photos.right->FindMapNodeByOwner(&photos.left->list1, number);
    if (markL && markR) {
        frame.markAwaitsTwin = false;
        CompletePair(frame, photos, number, *markL, *markR);
        return;
    }
    if (markL)
        TraceGuide(TracerOf(photos, *markL->AsNodePoint(), MarkSide::Left));
    else if (markR)
        TraceGuide(TracerOf(photos, *markR->AsNodePoint(), MarkSide::Right));
    else
        return;
    frame.RedrawView(ViewSide::Left);
    frame.RedrawView(ViewSide::Right);
}

bool GuideCrossesEdge(const NodePoint& node, MarkSide side, PictureEdge edge) {
    const ShownPhotos photos = Shown();
    return photos && TracerOf(photos, node, side).CrossesEdge(edge);
}

std::optional<std::string> PreviewStereoPointRight(int number, double x, double y) {
    const ShownPhotos photos = Shown();
    if (!photos) return std::nullopt;
    const NodePoint* nodeL = StereoMark(*photos.left, *photos.right, number);
    if (!nodeL) return std::nullopt;
    const double gap = RayGap(*photos.left, *photos.right, nodeL->DrawPoint(), PointD(x, y));
    return FormatInt(Frame().PhotoNumberOf(photos.right), 0) + "   " + FormatDouble(gap, 3);
}

std::optional<std::string> PreviewStereoPointLeft(int number, double x, double y) {
    const ShownPhotos photos = Shown();
    if (!photos) return std::nullopt;
    const NodePoint* nodeR = StereoMark(*photos.right, *photos.left, number);
    if (!nodeR) return std::nullopt;
    const double gap = RayGap(*photos.left, *photos.right, PointD(x, y), nodeR->DrawPoint());
    return FormatInt(Frame().PhotoNumberOf(photos.left), 0) + "   " + FormatDouble(gap, 3);
}
