#include "platform/ui/TypedNumberField.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include "platform/host/HostServices.h"
#include "platform/text/Numbers.h"

std::optional<double> ReadNumberField(QLineEdit& edit) {
    const std::optional<double> value = ParseTypedNumber(edit.text().toStdString());
    if (!value) {
        Host().MessageBox(kNotANumberMessage, "ZKV", MsgButtons::Ok);
        edit.setFocus();
    }
    return value;
}

QValidator* MakeTypedNumberValidator(QLineEdit& field) {
    // A partial match (a sign alone, "1e") is left to finish typing; ReadNumberField
    // judges the finished text.
    static const QRegularExpression number(QStringLiteral(R"(\s*[+-]?(\d+([.,]\d*)?|[.,]\d+)([eE][+-]?\d+)?\s*)"));
    return new QRegularExpressionValidator(number, &field);
}
