// StepOf and SetStep: Shape::step read and set as a shape class's own named construction
// steps (a scoped enum of the class), so that its creation clicks read as a small state
// machine. The number stays in the base, which copies it with the shape; no file holds it.
#pragma once

#include <type_traits>

#include "model/shape/Shape.h"

template <class Step>
    requires std::is_enum_v<Step>
Step StepOf(const Shape& s) {
    return static_cast<Step>(s.step);
}

template <class Step>
    requires std::is_enum_v<Step>
void SetStep(Shape& s, Step step) {
    s.step = static_cast<int>(step);
}
