// GraphicsCanvas: a white QImage for the drawing tests with small readers of what was
// drawn on it (ink is anything darker than mid grey). Each test owns its canvas.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <cmath>

struct GraphicsCanvas {
    QImage image;

    GraphicsCanvas(int width, int height, QColor background = Qt::white)
        : image(width, height, QImage::Format_ARGB32) {
        image.fill(background);
    }

    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < image.width() && y < image.height(); }
    bool Ink(int x, int y) const { return Inside(x, y) && qGray(image.pixel(x, y)) < 128; }

    // Ink within `radius` pixels (a square) of the pixel that holds the point (x, y).
    bool InkNear(double x, double y, int radius = 1) const {
        const int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx)
                if (Ink(cx + dx, cy + dy)) return true;
        return false;
    }

    // The smallest rectangle holding all ink; empty when there is none.
    QRect InkBounds() const {
        QRect bounds;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (Ink(x, y)) bounds |= QRect(x, y, 1, 1);
        return bounds;
    }

    int InkCount() const {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) count += Ink(x, y) ? 1 : 0;
        return count;
    }
};
