// DialogUnits: windows are placed and sized from their templates' dialog units, at the
// usual 1.5 x 1.625 pixels per unit of the 8-point dialog font.
#pragma once

#include <QPoint>
#include <QRect>

inline constexpr double kDialogUnitPixelsX = 1.5;
inline constexpr double kDialogUnitPixelsY = 1.625;

// A template point in pixels (cut to whole pixels).
inline QPoint DialogUnitsPoint(double x, double y) {
    return QPoint(static_cast<int>(x * kDialogUnitPixelsX), static_cast<int>(y * kDialogUnitPixelsY));
}

// A template rectangle in pixels (each figure cut to whole pixels).
inline QRect DialogUnitsRect(double x, double y, double w, double h) {
    const QPoint size = DialogUnitsPoint(w, h);
    return QRect(DialogUnitsPoint(x, y), QSize(size.x(), size.y()));
}
