/*
 * Turns step requests of any size into a signal of +1 or -1 and leaves the text unchanged until
 * SetText is called.
 */
#include "app/props/UpDownEdit.h"

#include <QLineEdit>

UpDownEdit::UpDownEdit(QWidget* parent) : QAbstractSpinBox(parent) {
    setReadOnly(true);
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
}

void UpDownEdit::SetText(const QString& text) { lineEdit()->setText(text); }

QString UpDownEdit::Text() const { return lineEdit()->text(); }

void UpDownEdit::stepBy(int steps) {
    if (steps != 0) emit Stepped(steps > 0 ? 1 : -1);
}
