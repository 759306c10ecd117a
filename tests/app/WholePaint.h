// The plan view's whole content drawn afresh, to compare with the picture the view shows,
// and a count of the pixels two pictures differ in.
#pragma once

#include <QImage>

#include "app/views/PlanView.h"

// The whole view drawn afresh, as a paint of all of it draws it.
QImage WholePaint(PlanView& view);
// The pixels that differ; -1 for pictures of different sizes.
int DifferingPixels(const QImage& a, const QImage& b);
