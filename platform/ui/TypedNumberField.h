// Typed numbers in dialog fields: the one way a dialog reads a number the user typed (a
// decimal point or a decimal comma, ParseTypedNumber) and the validator its field takes.
#pragma once

#include <optional>

class QLineEdit;
class QValidator;

// The message shown when a field does not hold a number.
inline constexpr const char* kNotANumberMessage = "Введите число.";

// The field's number; none when its text is not one, after the message "Введите число."
// (caption "ZKV", OK) and with the focus on the field, so that the caller changes nothing.
std::optional<double> ReadNumberField(QLineEdit& edit);

// A validator that lets a field take the characters of a typed number only (digits, a
// sign, one '.' or ',', an exponent), whatever the user's locale. Owned by `field`.
QValidator* MakeTypedNumberValidator(QLineEdit& field);
