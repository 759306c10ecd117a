// NumberEdit: the wizard's number fields: a double shown with 15 significant digits (so
// reading the field back gives the same value), read back with '.' or ',' accepted.
#pragma once

#include <QString>
#include <string>

class QLineEdit;

inline QString Q(const std::string& text) { return QString::fromStdString(text); }

void ShowNumber(QLineEdit* edit, double value);
// Reads the field into `value`; a text that is not a number is told and leaves `value`
// as it was (false).
bool ReadNumber(QLineEdit* edit, double& value);
