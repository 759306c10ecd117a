/*
 * Edits one node's description and show flags in a modal dialog and writes them back only when it
 * closes with OK. EditNodeInfo keeps the dialog on its stack, SetNode copies the node's state into
 * the widgets, and accept copies it back, passes the node to the photo set and redraws the views.
 * Until accept runs the changes live in the widgets alone, so Cancel has nothing to undo. The
 * dialog holds a plain pointer to the node, which must outlive it.
 */
#include "photogrammetry/ui/NodeInfoDlg.h"

#include <QCheckBox>
#include <QEvent>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/frame/FrameState.h"
#include "model/manag/ManagList.h"
#include "model/nodes/MapNode.h"
#include "model/nodes/TsNode.h"

namespace {

// The explicit length keeps text that follows an embedded zero byte.
QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

QString NormalizeLineBreaks(QString text) {
    text.replace(QChar(0x2028), QChar('\n'));
    text.replace(QChar(0x2029), QChar('\n'));
    // Pairs go before lone CRs: the other way round, one CR LF would become two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar('\r'), QChar('\n'));
    return text;
}

MapNodeInfoDlg::MapNodeInfoDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Параметры узла"));
    titleLabel = new QLabel(this);
    auto* descriptionLabel = new QLabel(QStringLiteral("Описание"), this);
    // Plain text keeps line breaks as LF; a rich text box would hand back separators.
    descriptionEdit = new QPlainTextEdit(this);
    descriptionEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font(QStringLiteral("Arial"));
    // A point is 20 twips, so 256 / 20 = 12.8; setPointSize takes whole points and would lose the
    // fraction.
    font.setPointSizeF(12.8);  // 256 twips
    descriptionEdit->setFont(font);
    descriptionEdit->installEventFilter(this);

    auto* group = new QGroupBox(QStringLiteral("Показывать"), this);
    numberCheck = new QCheckBox(QStringLiteral("Номер"), group);
    infoCheck = new QCheckBox(QStringLiteral("Описание"), group);
    auto* groupLayout = new QHBoxLayout(group);
    groupLayout->addWidget(numberCheck);
    groupLayout->addWidget(infoCheck);

    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setDefault(true);
    cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    connect(okButton, &QPushButton::clicked, this, &MapNodeInfoDlg::accept);
    connect(cancelButton, &QPushButton::clicked, this, &MapNodeInfoDlg::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titleLabel);
    layout->addWidget(descriptionLabel);
    layout->addWidget(descriptionEdit);
    layout->addWidget(group);
    layout->addLayout(buttons);
}

void MapNodeInfoDlg::SetNode(MapNode* n) {
    node = n;
    // Without a node the controls keep their state, and accept later closes without writing
    // anything.
    if (!node) return;
    numberCheck->setChecked(node->bShowNomer);
    infoCheck->setChecked(node->bShowInfo);
    // A station is a node too: ask for it first.
    title = (dynamic_cast<TsNode*>(node) ? QStringLiteral("Точка съемки ") : QStringLiteral("Узел ")) + Q(node->GetLabel());
    titleLabel->setText(title);
    descriptionEdit->setPlainText(Q(node->GetInfo()));
}

void MapNodeInfoDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // OK takes the focus first: focus entering the description ticks "Описание".
    okButton->setFocus(Qt::OtherFocusReason);
}

bool MapNodeInfoDlg::eventFilter(QObject* watched, QEvent* event) {
    // Starting to write a description shows it.
    if (watched == descriptionEdit && event->type() == QEvent::FocusIn) infoCheck->setChecked(true);
    // The event is observed, not consumed, so the edit still takes the focus as usual.
    return QDialog::eventFilter(watched, event);
}

void MapNodeInfoDlg::accept() {
    if (node) {
        const QString text = NormalizeLineBreaks(descriptionEdit->toPlainText());
        // Must come before the box is read below. The text is not trimmed: "" clears the tick,
        // while a single space counts as a description.
        if (text.isEmpty()) infoCheck->setChecked(false);
        node->bShowNomer = numberCheck->isChecked();
        node->bShowInfo = infoCheck->isChecked();
        node->SetInfoText(text.toStdString());
        // Runs after the flags and the text are in the node, since the node itself is what the
        // photo set is handed.
        if (ManagList* photos = Frame().PhotoSet()) photos->SyncNodeInfo(*node);
        Frame().RedrawAllViews();
    }
    QDialog::accept();
}

bool EditNodeInfo(MapNode& node, QWidget* parent) {
    MapNodeInfoDlg dlg(parent);
    dlg.SetNode(&node);
    return dlg.exec() == QDialog::Accepted;
}
