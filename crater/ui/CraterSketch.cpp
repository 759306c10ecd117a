#include "crater/ui/CraterSketch.h"

#include <QPainter>
#include <QPainterPath>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

CraterSketch::CraterSketch(const QSlider& slider, QWidget* parent) : QWidget(parent), slider_(slider) {}

void CraterSketch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    // The slider's groove ends, in this widget's coordinates: the surface and the bottom.
    QStyleOptionSlider opt;
    opt.initFrom(&slider_);
    opt.orientation = Qt::Vertical;
    opt.minimum = slider_.minimum();
    opt.maximum = slider_.maximum();
    const int handle = slider_.style()->pixelMetric(QStyle::PM_SliderLength, &opt, &slider_);
    const QPoint origin = mapFromGlobal(slider_.mapToGlobal(QPoint(0, 0)));
    const double top = origin.y() + handle / 2.0;
    const double bottom = origin.y() + slider_.height() - handle / 2.0;
    const double w = width();
    // The ground and the soil below it.
    p.fillRect(QRectF(0, top, w, height() - top), QColor(0xE8, 0xDC, 0xC0));
    QPainterPath bowl;
    bowl.moveTo(w * 0.12, top);
    // A cubic with both controls 4/3 of the depth down reaches the depth at its middle.
    const double control = top + (bottom - top) * 4.0 / 3.0;
    bowl.cubicTo(w * 0.3, control, w * 0.7, control, w * 0.88, top);
    bowl.lineTo(w * 0.12, top);
    p.fillPath(bowl, Qt::white);
    p.setPen(QPen(Qt::black, 1.5));
    p.drawLine(QPointF(0, top), QPointF(w * 0.12, top));
    p.drawLine(QPointF(w * 0.88, top), QPointF(w, top));
    p.setPen(QPen(QColor(0xFC, 0x3C, 0xD9), 2));
    p.drawPath(bowl);
    // The charge at the slider's depth, with the h arrow from the surface.
    const double range = slider_.maximum() - slider_.minimum();
    const double share = range > 0 ? (slider_.value() - slider_.minimum()) / range : 0.0;
    const double y = top + share * (bottom - top);
    const double x = w * 0.5;
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(QPointF(w * 0.08, top), QPointF(w * 0.08, y));
    p.drawLine(QPointF(w * 0.08, y), QPointF(x, y));
    p.drawLine(QPointF(w * 0.08 - 4, y - 7), QPointF(w * 0.08, y));
    p.drawLine(QPointF(w * 0.08 + 4, y - 7), QPointF(w * 0.08, y));
    p.drawText(QPointF(w * 0.08 + 5, (top + y) / 2 + 5), QStringLiteral("h"));
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(x, y), 5, 5);
    p.drawText(QPointF(x + 8, y + 4), QStringLiteral("C"));
}
