/*
 * Reads a dialog field as a number; on failure the message closes first, and then the field takes
 * the focus.
 */
#include "platform/ui/TypedNumberField.h"

#include <QLineEdit>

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
