#include "crater/ui/NumberEdit.h"

#include <QLineEdit>

#include "platform/host/HostServices.h"
#include "platform/text/Numbers.h"
#include "platform/text/TypedNumber.h"

void ShowNumber(QLineEdit* edit, double value) { edit->setText(Q(FormatG(value, 15))); }

bool ReadNumber(QLineEdit* edit, double& value) {
    double typed = 0.0;
    if (ParseTypedNumber(edit->text().toStdString(), typed)) {
        value = typed;
        return true;
    }
    Host().MessageBox("Введите число.");
    ShowNumber(edit, value);
    return false;
}
