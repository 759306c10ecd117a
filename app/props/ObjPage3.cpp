/*
 * Edits one number, the text height for the DXF export held in the shared frame settings, and
 * starts the export itself. The field is filled from the settings once, at construction. The typed
 * text returns through StoreSize, with a message on the button click and silently when the sheet
 * closes.
 */
#include "app/props/ObjPage3.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/frame/FrameState.h"
#include "platform/host/HostServices.h"
#include "platform/text/Numbers.h"

ObjPage3::ObjPage3(QWidget* parent, std::function<void()> exportDxf)
    : QWidget(parent), exportDxf_(std::move(exportDxf)) {
    setObjectName("ObjPage3");
    auto* column = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Размер текста для экспорта в формат DXF:"), this);
    label->setWordWrap(true);
    column->addWidget(label);
    size_ = new QLineEdit(this);
    size_->setObjectName("10139");
    size_->setText(QString::fromStdString(FormatG(Frame().Data().dxfText, 15)));
    column->addWidget(size_);
    create_ = new QPushButton(QStringLiteral("Создать DXF файл"), this);
    create_->setObjectName("1019");
    column->addWidget(create_);
    column->addStretch(1);
    connect(create_, &QPushButton::clicked, this, &ObjPage3::OnCreateDxf);
}

// The setting is written only after both checks pass. A refused entry such as "abc" stays in the
// field as typed, so field and setting can differ.
bool ObjPage3::StoreSize(bool tellUser) {
    const std::optional<double> value = ParseTypedNumber(size_->text().toStdString());
    if (!value) {
        if (tellUser) Host().MessageBox("Введите число.");
        return false;
    }
    // A height of 0 draws nothing, a negative one writes every label upside down.
    if (!CommonData::SizeAccepted(*value)) {
        if (tellUser) Host().MessageBox(kDxfTextNotPositive);
        return false;
    }
    Frame().Data().dxfText = *value;
    return true;
}

void ObjPage3::OnCreateDxf() {
    // A refused size keeps the old one; the export still runs with it.
    StoreSize(true);
    // Calling an empty std::function throws, so a page built without an export only stores the
    // size.
    if (exportDxf_) exportDxf_();
}

void ObjPage3::StoreOnClose() { StoreSize(false); }
