// MeasuringObjectSet: how the measuring object tells the open measuring-object dialog that a
// triangle was completed counter-clockwise (the dialog applies its sides then). The dialog
// installs its handler while it is open; an empty handler, the default, is skipped.
#pragma once

#include <functional>

void SetMeasuringObjectSetHandler(std::function<void()> handler);
// Tells the handler that a triangle was completed counter-clockwise.
void NotifyMeasuringObjectSet();
