/*
 * Builds the About box in its constructor: an icon beside three lines of text, with an OK button
 * below that closes the dialog through accept.
 */
#include "app/dialogs/AboutDlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromUtf8("О программе ZKV"));
    // Nothing reads or checks the label's digits.
    versionLine_ = QString::fromUtf8("ZKV, версия 3.5.7.2   CRC32 00000000");

    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
    // The label takes the text as it is now, so versionLine_ has to be set before this.
    auto* text = new QLabel(versionLine_, this);
    text->setObjectName("versionLine");
    auto* line2 = new QLabel(QString::fromUtf8("Измерение места происшествия по фотоснимкам"), this);
    auto* line3 = new QLabel(QString::fromUtf8("Все права защищены"), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // Set by hand so that the caption does not follow the language of Qt's own texts.
    buttons->button(QDialogButtonBox::Ok)->setText("OK");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* texts = new QVBoxLayout;
    texts->addWidget(text);
    texts->addWidget(line2);
    texts->addWidget(line3);
    auto* row = new QHBoxLayout;
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addLayout(texts);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
}
