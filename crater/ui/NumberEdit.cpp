/*
 * Moves doubles between the wizard's text fields and its variables; each refusal shows a message,
 * puts the kept value back in the field and returns false.
 */
#include "crater/ui/NumberEdit.h"

#include <QLineEdit>

#include "crater/ChargeWeight.h"
#include "platform/host/HostServices.h"
#include "platform/text/Numbers.h"

namespace {

bool Refuse(QLineEdit* edit, double kept, const char* message) {
    Host().MessageBox(message);
    ShowNumber(edit, kept);
    edit->setFocus();
    return false;
}

}  // namespace

void ShowNumber(QLineEdit* edit, double value) { edit->setText(Q(FormatG(value, 15))); }

bool ReadNumber(QLineEdit* edit, double& value) {
    const std::optional<double> typed = ParseTypedNumber(edit->text().toStdString());
    if (!typed) return Refuse(edit, value, kNotANumberMessage);
    if (!WithinCalculation(*typed)) return Refuse(edit, value, kTooLargeMessage);
    value = *typed;
    return true;
}

bool ReadPositiveNumber(QLineEdit* edit, double& value, const char* notPositiveMessage) {
    // Read into a copy, so that a number which parses but is 0 or less never reaches the caller's
    // value.
    double typed = value;
    if (!ReadNumber(edit, typed)) return false;
    if (!(typed > 0.0)) return Refuse(edit, value, notPositiveMessage);
    value = typed;
    return true;
}
