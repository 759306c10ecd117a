// TypedNumber: a number typed into a field of the fragment and vehicle dialogs, read as
// every typed number is ('.' or ',' as the decimal separator, ParseTypedNumber).
#pragma once

#include <QString>
#include <optional>

#include "platform/text/Numbers.h"

// False, `out` unchanged, when the field's text is not one number.
inline bool ParseTypedNumber(const QString& typed, double& out) {
    const std::optional<double> value = ParseTypedNumber(typed.toStdString());
    if (!value) return false;
    out = *value;
    return true;
}
