// CustomLineCap: a line-end decoration (an arrow head V) given as an open polyline in
// pen widths; a Pen holds one for its start and one for its end and scales it by its width.
#pragma once

#include <QPointF>
#include <vector>

class CustomLineCap {
public:
    // Points in pen widths: x across the line, y along it with positive y pointing out past
    // the line's end, so (0, -1) lies one pen width back from the end. The cap is stroked,
    // not filled, with the pen's colour and width; the line itself keeps its full length.
    explicit CustomLineCap(std::vector<QPointF> strokePoints) : points_(std::move(strokePoints)) {}

    // The polyline placed at `end` for a pen of `width`, where `outward` is the unit
    // direction leaving the line at that end.
    std::vector<QPointF> Place(QPointF end, QPointF outward, double width) const {
        const QPointF across(-outward.y(), outward.x());
        std::vector<QPointF> placed;
        placed.reserve(points_.size());
        for (const QPointF& p : points_) placed.push_back(end + width * (p.x() * across + p.y() * outward));
        return placed;
    }

private:
    std::vector<QPointF> points_;
};
