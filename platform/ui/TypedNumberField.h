// Typed numbers in dialog fields: the one way a dialog reads a number the user typed (a
// decimal point or a decimal comma, ParseTypedNumber). The fields take any text, so that
// what was typed stays in view until it is read.
#pragma once

#include <optional>

class QLineEdit;

// The message shown when a field does not hold a number.
inline constexpr const char* kNotANumberMessage = "Введите число.";

// The field's number; none when its text is not one, after the message "Введите число."
// (caption "ZKV", OK) and with the focus on the field, so that the caller changes nothing.
std::optional<double> ReadNumberField(QLineEdit& edit);
