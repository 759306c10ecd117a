#include "model/shape/PickIndex.h"

#include <QTransform>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "model/shape/NodePoint.h"
#include "model/shape/Shape.h"
#include "model/shape/ShapeList.h"
#include "model/shape/ViewPort.h"
#include "platform/graphics/PickReach.h"

namespace {

// Children of a tree node.
constexpr std::size_t kFanout = 16;
// Raised flags remembered before the flags of every placed shape are read again.
constexpr std::size_t kRaisedLimit = 256;
// Moved shapes tested one by one before the index is built again: at least this many, or
// this share of the placed shapes.
constexpr std::size_t kMovedLimit = 256;
constexpr std::size_t kMovedShare = 16;

// The indexes built so far, which hear of moves.
std::vector<PickIndex*>& LiveIndexes() {
    static std::vector<PickIndex*> indexes;
    return indexes;
}

bool FlagsRaised(Shape& s) { return s.hover || s.GetIfHighlighted() != nullptr; }

bool Finite(const PickExtent& e) {
    return std::isfinite(e.minX) && std::isfinite(e.minY) && std::isfinite(e.maxX) && std::isfinite(e.maxY) &&
           std::isfinite(e.worldReach) && e.minX <= e.maxX && e.minY <= e.maxY;
}

// How far from the cursor, in world units, a hit can lie under the view transform `t` for
// shapes reaching at most `worldReach` beyond their boxes; none when the transform does
// not let device distances bound world distances (projective, singular, not finite).
std::optional<double> WorldSearchRadius(const QTransform& t, double worldReach) {
    if (t.isAffine() == false) return std::nullopt;
    const double a = t.m11() * t.m11() + t.m12() * t.m12() + t.m21() * t.m21() + t.m22() * t.m22();
    const double det = std::abs(t.m11() * t.m22() - t.m12() * t.m21());
    // The largest and smallest singular values of the linear part: a device distance d
    // means a world distance of at most d / smallest.
    const double largest = std::sqrt((a + std::sqrt(std::max(a * a - 4.0 * det * det, 0.0))) / 2.0);
    const double smallest = largest > 0.0 ? det / largest : 0.0;
    if (!(smallest > 0.0) || !std::isfinite(largest)) return std::nullopt;
    const double lengthScale = std::sqrt(det);
    // A stroke reaches half its drawn width (at least one pixel) plus the band, a point
    // target its marker or the band, in a square: the diagonal bounds both.
    const double pixels = (worldReach * lengthScale + kPickBandPixels + 0.5) * std::numbers::sqrt2;
    const double radius = pixels / smallest * (1.0 + 1e-9);
    if (!std::isfinite(radius)) return std::nullopt;
    return radius;
}

bool Intersects(double aMinX, double aMinY, double aMaxX, double aMaxY, double bMinX, double bMinY, double bMaxX,
                double bMaxY) {
    return aMinX <= bMaxX && bMinX <= aMaxX && aMinY <= bMaxY && bMinY <= aMaxY;
}

template <class T>
double CentreX(const T& e) {
    return (e.box.minX + e.box.maxX) / 2.0;
}
template <class T>
double CentreY(const T& e) {
    return (e.box.minY + e.box.maxY) / 2.0;
}

// Orders `entries` into slices by x and each slice by y, so that runs of kFanout entries
// are close together (sort-tile-recursive packing).
template <class T>
void TileOrder(std::vector<T>& entries) {
    const std::size_t n = entries.size();
    if (n == 0) return;
    const std::size_t groups = (n + kFanout - 1) / kFanout;
    const auto slices = static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(groups))));
    const std::size_t perSlice = std::max<std::size_t>(1, (groups + slices - 1) / slices) * kFanout;
    std::sort(entries.begin(), entries.end(), [](const T& a, const T& b) { return CentreX(a) < CentreX(b); });
    for (std::size_t from = 0; from < n; from += perSlice) {
        const auto first = entries.begin() + static_cast<std::ptrdiff_t>(from);
        const auto last = entries.begin() + static_cast<std::ptrdiff_t>(std::min(n, from + perSlice));
        std::sort(first, last, [](const T& a, const T& b) { return CentreY(a) < CentreY(b); });
    }
}

}  // namespace

PickIndex::PickIndex(const ShapeList& list) : list_(list) { LiveIndexes().push_back(this); }

PickIndex::~PickIndex() { std::erase(LiveIndexes(), this); }

void PickIndex::NoteMoved(const Shape& s) {
    for (PickIndex* index : LiveIndexes()) index->Moved(s);
}

void PickIndex::Moved(const Shape& s) {
    if (!Current()) return;  // built afresh at the next search anyway
    const auto it = std::lower_bound(byAddress_.begin(), byAddress_.end(), &s,
                                     [](const auto& entry, const Shape* key) { return entry.first < key; });
    if (it == byAddress_.end() || it->first != &s) return;
    const std::uint32_t position = it->second;
    if (moved_[position]) return;
    moved_[position] = true;
    movedList_.push_back(position);
    if (movedList_.size() > std::max(kMovedLimit, items_.size() / kMovedShare)) rebuild_ = true;
}

bool PickIndex::Current() const { return builds_ > 0 && !rebuild_ && stamp_ == list_.ChangeStamp(); }

void PickIndex::Build() {
    stamp_ = list_.ChangeStamp();
    rebuild_ = false;
    ++builds_;
    shapes_.assign(list_.begin(), list_.end());
    items_.clear();
    byAddress_.clear();
    unplaced_.clear();
    movedList_.clear();
    raisedList_.clear();
    lastAnswer_.clear();
    endsOf_.clear();
    moved_.assign(shapes_.size(), false);
    raised_.assign(shapes_.size(), false);
    worldReach_ = 0.0;
    for (std::uint32_t position = 0; position < shapes_.size(); ++position) {
        Shape& s = *shapes_[position];
        const std::optional<PickExtent> e = s.PickExtentOf();
        if (!e || !Finite(*e)) {
            unplaced_.push_back(position);
            continue;
        }
        items_.push_back({{e->minX, e->minY, e->maxX, e->maxY}, position});
        byAddress_.emplace_back(&s, position);
        worldReach_ = std::max(worldReach_, std::abs(e->worldReach));
        if (FlagsRaised(s)) {
            raised_[position] = true;
            raisedList_.push_back(position);
        }
    }
    std::sort(byAddress_.begin(), byAddress_.end());
    PackLevels();
}

namespace {

// The tree nodes over runs of kFanout consecutive entries (items or nodes) of `below`.
template <class Node, class T>
std::vector<Node> NodesOver(const std::vector<T>& below) {
    std::vector<Node> nodes;
    for (std::size_t first = 0; first < below.size(); first += kFanout) {
        const std::size_t count = std::min(kFanout, below.size() - first);
        auto box = below[first].box;
        for (std::size_t i = first + 1; i < first + count; ++i) {
            const auto& b = below[i].box;
            box = {std::min(box.minX, b.minX), std::min(box.minY, b.minY), std::max(box.maxX, b.maxX),
                   std::max(box.maxY, b.maxY)};
        }
        nodes.push_back({box, static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(count)});
    }
    return nodes;
}

}  // namespace

void PickIndex::PackLevels() {
    levels_.clear();
    TileOrder(items_);
    std::vector<Node> level = NodesOver<Node>(items_);
    while (!level.empty()) {
        TileOrder(level);
        levels_.push_back(std::move(level));
        if (levels_.back().size() == 1) break;
        level = NodesOver<Node>(levels_.back());
    }
}

void PickIndex::SearchNode(std::size_t level, const Node& node, const Box& q, std::vector<std::uint32_t>& out) const {
    if (!Intersects(node.box.minX, node.box.minY, node.box.maxX, node.box.maxY, q.minX, q.minY, q.maxX, q.maxY))
        return;
    if (level == 0) {
        for (std::uint32_t i = node.first; i < node.first + node.count; ++i) {
            const Item& item = items_[i];
            if (!moved_[item.position] &&
                Intersects(item.box.minX, item.box.minY, item.box.maxX, item.box.maxY, q.minX, q.minY, q.maxX, q.maxY))
                out.push_back(item.position);
        }
        return;
    }
    const std::vector<Node>& below = levels_[level - 1];
    for (std::uint32_t i = node.first; i < node.first + node.count; ++i) SearchNode(level - 1, below[i], q, out);
}

void PickIndex::Search(const Box& query, std::vector<std::uint32_t>& out) const {
    if (levels_.empty()) return;
    for (const Node& root : levels_.back()) SearchNode(levels_.size() - 1, root, query, out);
}

void PickIndex::TakeRaisedFlags() {
    for (std::uint32_t position : lastAnswer_) {
        if (raised_[position] || !FlagsRaised(*shapes_[position])) continue;
        raised_[position] = true;
        raisedList_.push_back(position);
    }
    lastAnswer_.clear();
    if (raisedList_.size() <= kRaisedLimit) return;
    // Read every placed shape's flags again: the list of those raised stays short.
    raisedList_.clear();
    for (const Item& item : items_) {
        raised_[item.position] = FlagsRaised(*shapes_[item.position]);
        if (raised_[item.position]) raisedList_.push_back(item.position);
    }
}

std::vector<Shape*> PickIndex::Near(const ViewPort& vp) {
    if (linear_) return {list_.begin(), list_.end()};
    if (!Current())
        Build();
    else
        TakeRaisedFlags();
    const std::optional<double> radius = WorldSearchRadius(vp.GetMatrix().ToQTransform(), worldReach_);
    const PointD c = vp.mouseWorld;
    if (!radius || !std::isfinite(c.x) || !std::isfinite(c.y)) {
        // No bound on the reach: every shape is tested, and every one may raise a flag.
        lastAnswer_.clear();
        for (const Item& item : items_) lastAnswer_.push_back(item.position);
        return shapes_;
    }
    const double r = *radius + 1e-9 * (std::abs(c.x) + std::abs(c.y) + 1.0);
    scratch_.clear();
    Search({c.x - r, c.y - r, c.x + r, c.y + r}, scratch_);
    // The placed shapes of the answer: those the search found, the moved and the raised ones.
    scratch_.insert(scratch_.end(), movedList_.begin(), movedList_.end());
    scratch_.insert(scratch_.end(), raisedList_.begin(), raisedList_.end());
    std::sort(scratch_.begin(), scratch_.end());
    scratch_.erase(std::unique(scratch_.begin(), scratch_.end()), scratch_.end());
    lastAnswer_ = scratch_;
    // With the unplaced ones, in list order.
    std::vector<Shape*> answer;
    answer.reserve(scratch_.size() + unplaced_.size());
    std::size_t u = 0;
    for (std::uint32_t position : scratch_) {
        while (u < unplaced_.size() && unplaced_[u] < position) answer.push_back(shapes_[unplaced_[u++]]);
        answer.push_back(shapes_[position]);
    }
    while (u < unplaced_.size()) answer.push_back(shapes_[unplaced_[u++]]);
    return answer;
}

bool PickIndex::HoldsEndsOf(ShapeKind kind) {
    auto hasEnd = [kind](Shape& s) {
        if (!s.IsA(kind)) return false;
        for (int k = 0; k < 2; ++k) {
            Shape* e = s.EndNode(k);
            if (e && e->AsNodePoint()) return true;
        }
        return false;
    };
    if (linear_) return std::any_of(list_.begin(), list_.end(), [&](Shape* s) { return hasEnd(*s); });
    if (!Current()) Build();
    for (const auto& [k, holds] : endsOf_)
        if (k == kind) return holds;
    // A placed shape tells from its extent, so that asking makes no end records.
    bool holds = std::any_of(items_.begin(), items_.end(), [&](const Item& item) {
        Shape& s = *shapes_[item.position];
        const std::optional<PickExtent> e = s.PickExtentOf();
        return e ? s.IsA(kind) && e->endRecords : hasEnd(s);
    });
    holds = holds || std::any_of(unplaced_.begin(), unplaced_.end(), [&](std::uint32_t p) { return hasEnd(*shapes_[p]); });
    endsOf_.emplace_back(kind, holds);
    return holds;
}
