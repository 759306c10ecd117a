// NumberEdit: the wizard's number fields: a double shown with 15 significant digits (so
// reading the field back gives the same value), read back with '.' or ',' accepted.
#pragma once

#include <QString>
#include <string>

class QLineEdit;

inline QString Q(const std::string& text) { return QString::fromStdString(text); }

inline constexpr const char* kNotANumberMessage = "Введите число.";
inline constexpr const char* kTooLargeMessage = "Значение слишком велико для расчета. Измените значение.";

void ShowNumber(QLineEdit* edit, double value);
// Reads the field into `value`: a text that is not a number, or a number beyond what the
// crater calculation takes, is told, the field shows `value` again and takes the focus,
// and `value` stays (false). The field then always shows the value the wizard holds.
bool ReadNumber(QLineEdit* edit, double& value);
// The same, and a value of 0 or less is told with `notPositiveMessage`.
bool ReadPositiveNumber(QLineEdit* edit, double& value, const char* notPositiveMessage);
