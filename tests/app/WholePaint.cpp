/*
 * Paints a plan view into a new image of its picture's size, and counts pixel by pixel how far two
 * images of equal size differ.
 */
#include "WholePaint.h"

#include "platform/graphics/Graphics.h"

QImage WholePaint(PlanView& view) {
    QImage image(view.Picture().size(), QImage::Format_ARGB32_Premultiplied);
    Graphics g(image);
    view.DrawContent(g);
    return image;
}

int DifferingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) differing += a.pixel(x, y) != b.pixel(x, y);
    return differing;
}
