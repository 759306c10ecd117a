// Brush: a solid colour (with alpha) used to fill shapes and draw text. A value type:
// shapes own their brushes by value and copy them where the original cloned one.
#pragma once

#include <QColor>

class Brush {
public:
    explicit Brush(const QColor& color = Qt::black) : color_(color) {}

    QColor GetColor() const { return color_; }
    void SetColor(const QColor& color) { color_ = color; }

private:
    QColor color_;
};
