#include "crater/ui/NumberEdit.h"

#include <QLineEdit>

#include "platform/host/HostServices.h"
#include "platform/text/Numbers.h"

void ShowNumber(QLineEdit* edit, double value) { edit->setText(Q(FormatG(value, 15))); }

bool ReadNumber(QLineEdit* edit, double& value) {
    if (const std::optional<double> typed = ParseTypedNumber(edit->text().toStdString())) {
        value = *typed;
        return true;
    }
    Host().MessageBox("Введите число.");
    ShowNumber(edit, value);
    return false;
}
