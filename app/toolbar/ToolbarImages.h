// The toolbar's picture strip, drawn in code: eleven 24 x 24 images side by side in bar
// order (New, Open, Save, Print, photographs, measuring object, stereo station,
// dimensions, properties, notes, help) on the face grey (192, 192, 192). Exact black,
// dark grey (128, 128, 128), the face grey and white stand for the theme's button text,
// shadow, face and highlight colours; RecolorStrip puts those in.
#pragma once

#include <QImage>
#include <QPalette>

constexpr int kToolbarImageSize = 24;
constexpr int kToolbarImageCount = 11;

QImage ToolbarStrip();

// The strip stretched to `count` images of 24 x 24 (pixels copied, never blended), with
// the four standard greys replaced by the palette's colours; other colours stay.
QImage RecolorStrip(const QImage& strip, int count, const QPalette& palette);
