/*
 * Hands back a watch whose callback works the dialog's own widgets and clicks its buttons, as a
 * user would.
 */
#include "TextAnswers.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include "drawing/ui/TextInsDlg.h"

std::unique_ptr<ModalWatch> AnswerText(const QString& text, bool leader, bool ok) {
    // Captured by copy, because the callback runs after this function has returned.
    return std::make_unique<ModalWatch>([=](QWidget* modal) {
        auto* dlg = qobject_cast<TextInsDlg*>(modal);
        if (!dlg) return;
        if (!ok) {
            dlg->cancelButton->click();
            return;
        }
        dlg->textBox->setPlainText(text);
        dlg->leaderCheck->setChecked(leader);
        dlg->okButton->click();
    });
}
