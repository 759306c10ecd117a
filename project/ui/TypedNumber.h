// TypedNumber: a number typed into a field of the fragment and vehicle dialogs: '.' or ','
// as the decimal separator (a Russian keyboard types commas), blanks around, nothing else.
#pragma once

#include <QString>
#include <cmath>
#include <string>

#include "platform/text/Numbers.h"

inline bool ParseTypedNumber(const QString& typed, double& out) {
    std::string text = typed.trimmed().toStdString();
    for (char& c : text)
        if (c == ',') c = '.';
    const NumberPrefix number = ReadNumberPrefix(text);
    if (number.length == 0 || number.length != text.size() || !std::isfinite(number.value)) return false;
    out = number.value;
    return true;
}
