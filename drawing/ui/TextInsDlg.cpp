/*
 * Collects the text, size, colour, anchor and leader of a plan label, either new or being edited.
 * RunTextInsDlg drives it: SetFromText switches to edit mode, exec fills the controls through
 * InitDialog, accept gathers the choices, and Result packs them for the caller. The new-text
 * settings in the frame's data are shared state: new labels start from them, and size and colour
 * choices are stored there in both modes. OK stays disabled until the user changes something and
 * the text is not empty.
 */
#include "drawing/ui/TextInsDlg.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "drawing/text/MyText.h"
#include "model/frame/FrameState.h"
#include "platform/host/HostServices.h"
#include "platform/text/Numbers.h"

namespace {

// Edit mode shows the text at 256 twips.
constexpr double kEditTextPoints = 12.8;

// Where each anchor radio stands around the box, by anchor code 1..6: the corners, then the
// top and bottom centres.
constexpr int kRadioRow[6] = {0, 0, 2, 2, 0, 2};
// Read the two tables together: code 1 is row 0, column 0, code 4 is row 2, column 2, and code 6
// is row 2, column 1. Row 1 is left for the box.
constexpr int kRadioColumn[6] = {0, 2, 0, 2, 1, 1};

}  // namespace

// Builds and connects the controls; the size list stays empty and the values unset until
// InitDialog.
TextInsDlg::TextInsDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Тект"));
    textBox = new QPlainTextEdit(this);
    textBox->setFont(QFont(QStringLiteral("Arial")));
    sizeList = new QComboBox(this);
    colorButton = new QPushButton(this);
    colorButton->setFixedWidth(48);
    leaderCheck = new QCheckBox(QStringLiteral("Выносная линия"), this);
    okButton = new QPushButton(QStringLiteral("OK"), this);
    cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    anchorGroup_ = new QButtonGroup(this);
    for (int k = 0; k < 6; ++k) {
        anchorRadios[k] = new QRadioButton(k == 0 ? QStringLiteral("привязка") : QString(), this);
        // Button ids equal the anchor codes 1 to 6, so checkedId can be stored as an anchor
        // directly, and its -1 for no choice cannot be mistaken for one.
        anchorGroup_->addButton(anchorRadios[k], k + 1);
    }
    // idClicked comes from user clicks and not from setChecked, so filling the radios does not
    // count as a change.
    connect(anchorGroup_, &QButtonGroup::idClicked, this, &TextInsDlg::OnTextUpdate);

    connect(textBox, &QPlainTextEdit::textChanged, this, &TextInsDlg::OnTextUpdate);
    connect(sizeList, &QComboBox::currentIndexChanged, this, [this] {
        OnSizeChange();
        OnTextUpdate();
    });
    connect(colorButton, &QPushButton::clicked, this, &TextInsDlg::ChooseColor);
    // A label's size, colour, anchor or leader may be all the user changes.
    connect(leaderCheck, &QCheckBox::toggled, this, &TextInsDlg::OnTextUpdate);
    connect(okButton, &QPushButton::clicked, this, &TextInsDlg::accept);
    connect(cancelButton, &QPushButton::clicked, this, &TextInsDlg::reject);

    auto* font = new QGroupBox(QStringLiteral("Параметры шрифта на плане"), this);
    auto* fontRows = new QGridLayout(font);
    fontRows->addWidget(new QLabel(QStringLiteral("Размер :"), font), 0, 0);
    fontRows->addWidget(sizeList, 0, 1);
    fontRows->addWidget(new QLabel(QStringLiteral("Цвет на плане:"), font), 1, 0);
    fontRows->addWidget(colorButton, 1, 1);

    // The radios stand where the anchor point lies on the text box.
    auto* anchors = new QGridLayout;
    auto* box = new QFrame(this);
    box->setFrameShape(QFrame::Box);
    box->setMinimumSize(60, 24);
    anchors->addWidget(box, 1, 0, 1, 3);
    for (int k = 0; k < 6; ++k) anchors->addWidget(anchorRadios[k], kRadioRow[k], kRadioColumn[k]);

    auto* side = new QVBoxLayout;
    side->addWidget(font);
    side->addLayout(anchors);
    side->addWidget(leaderCheck);
    side->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    side->addLayout(buttons);

    auto* main = new QHBoxLayout(this);
    main->addWidget(textBox, 1);
    main->addLayout(side);
}

// Call it before exec: InitDialog picks its branch by the mode and reads these members.
void TextInsDlg::SetFromText(const TextValues& label) {
    newTextMode_ = false;
    text_ = label.text;
    leader_ = label.leader;
    anchor_ = label.anchor;
    colref_ = label.colref;
    size_ = label.size;
}

void TextInsDlg::SelectSize(double size) {
    // Sizes are multiples of 0.0625 m in scale: x 16 they compare exactly.
    int index = -1;
    for (int k = 0; k < static_cast<int>(kTextSizes.size()); ++k)
        if (kTextSizes[k] == size) index = k;
    // A size missing from the list gives -1, meaning no selection; OnSizeChange then falls back to
    // givenSize_.
    sizeList->setCurrentIndex(index);
}

// Loads the controls from the settings for a new label or from the members for an existing one,
// without letting the filling pass for a user's change.
void TextInsDlg::InitDialog() {
    initialised_ = true;
    // Adding the first item to an empty list selects it. Unblocked, that would run OnSizeChange
    // and overwrite the stored text size before SelectSize could read it. Both blockers last to
    // the end of the function.
    const QSignalBlocker quietList(sizeList);
    const QSignalBlocker quietText(textBox);
    sizeList->clear();
    for (int s : kTextSizes) sizeList->addItem(QString::number(s));
    CommonData& data = Frame().Data();
    const unsigned newTextColour = TextColorRef(data.rText, data.gText, data.bText);
    if (newTextMode_) {
        SelectSize(data.textSize);
        colref_ = newTextColour;
        anchor_ = data.textAnchor;
        leader_ = data.bTextLeader;
        givenSize_ = 16.0;
    } else {
        SelectSize(size_);
        givenSize_ = size_;
        QFont shown(QStringLiteral("Arial"));
        shown.setPointSizeF(kEditTextPoints);
        textBox->setFont(shown);
        QPalette palette = textBox->palette();
        palette.setColor(QPalette::Text, TextColor(colref_));
        textBox->setPalette(palette);
        textBox->setPlainText(QString::fromStdString(text_));
    }
    // Must come after the branches, which still need the label's size for the list and for
    // givenSize_. OnSizeChange sets the real value again in accept.
    size_ = 16.0;
    // A code outside 1..6 (0 in a new label, odd values from files) chooses no radio.
    anchorGroup_->setExclusive(false);
    // An exclusive group refuses to uncheck its current radio, so exclusivity is off during the
    // loop. Anchor 3 checks the third radio alone and 0 clears all six.
    for (int k = 0; k < 6; ++k) anchorRadios[k]->setChecked(anchor_ == k + 1);
    anchorGroup_->setExclusive(true);
    leaderCheck->setChecked(leader_);
    ShowColor();
    // Has to be last: leaderCheck is not blocked, so checking it above calls OnTextUpdate, which
    // would enable OK for a label that already has text.
    okButton->setEnabled(false);
}

int TextInsDlg::exec() {
    if (!initialised_) InitDialog();
    return QDialog::exec();
}

// Runs on each change of the selection and once more from accept. With a selection, it updates the
// new-text size even while a label is being edited.
void TextInsDlg::OnSizeChange() {
    const int index = sizeList->currentIndex();
    if (index < 0) {
        // A label whose size is not in the list keeps it, and the new-text size stays.
        size_ = givenSize_;
        return;
    }
    // The items were written from the integers in kTextSizes, so the text parses back exactly and
    // the cast to int loses nothing.
    size_ = StringToDouble(sizeList->itemText(index).toStdString());
    Frame().Data().textSize = static_cast<int>(size_);
}

void TextInsDlg::OnTextUpdate() {
    // Any change the user makes may be accepted while there is a text to place.
    okButton->setEnabled(!textBox->toPlainText().isEmpty());
}

void TextInsDlg::ChooseColor() {
    const QColor chosen = QColorDialog::getColor(TextColor(colref_), this);
    if (chosen.isValid()) OnColorChosen(chosen);
}

// The setting is written at once, not on OK, so the next new label starts with this colour even if
// this dialog is cancelled.
void TextInsDlg::OnColorChosen(const QColor& colour) {
    colref_ = TextColorRef(colour.red(), colour.green(), colour.blue());
    CommonData& data = Frame().Data();
    data.rText = colour.red();
    data.gText = colour.green();
    data.bText = colour.blue();
    ShowColor();
    OnTextUpdate();
}

void TextInsDlg::ShowColor() {
    colorButton->setStyleSheet(QStringLiteral("background-color: %1").arg(TextColor(colref_).name()));
}

void TextInsDlg::accept() {
    // Needed even if the list was never touched: InitDialog left size_ at 16 and sent no signal,
    // so the shown or given size is picked up here.
    OnSizeChange();
    // The label keeps every character typed; a save names those its file cannot hold.
    text_ = textBox->toPlainText().toStdString();
    leader_ = leaderCheck->isChecked();
    // -1 when no radio is chosen; both branches below then keep the earlier anchor, so a label
    // with code 0 keeps 0.
    const int chosen = anchorGroup_->checkedId();
    CommonData& data = Frame().Data();
    if (newTextMode_) {
        // In new-text mode the anchor goes to the settings and not to anchor_, which is why Result
        // reads it from there.
        if (chosen > 0) data.textAnchor = chosen;
        data.bTextLeader = leader_;
    } else if (chosen > 0) {
        anchor_ = chosen;
    }
    QDialog::accept();
}

void TextInsDlg::closeEvent(QCloseEvent* event) {
    // Set before the base handler, which rejects the dialog; the flag is what tells this ending
    // from a plain cancel in the answer.
    closedByBox_ = true;
    QDialog::closeEvent(event);
}

void TextInsDlg::keyPressEvent(QKeyEvent* event) {
    // Other keys go on to QDialog, which handles Enter and Esc.
    if (event->key() == Qt::Key_F1) {
        Host().ShowHelp("");
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Useful after an accepted exec, since the text and size are taken from the controls in accept.
TextValues TextInsDlg::Result() const {
    const int anchor = newTextMode_ ? Frame().Data().textAnchor : anchor_;
    return TextValues{text_, leader_, anchor, colref_, size_};
}

// A null edit means a new label. Without OK, chosen keeps its default, while closedByBox is filled
// in for every ending.
TextAnswer RunTextInsDlg(const TextValues* edit, QWidget* parent) {
    TextInsDlg dlg(parent);
    if (edit) dlg.SetFromText(*edit);
    TextAnswer answer;
    if (dlg.exec() == QDialog::Accepted) answer.chosen = dlg.Result();
    answer.closedByBox = dlg.ClosedByBox();
    return answer;
}

void RegisterTextInsDlg() {
    // The parent is looked up at each call, so the dialog belongs to the window active at that
    // moment and not to the one active at registration.
    SetTextDialogRunner([](const TextValues* edit) { return RunTextInsDlg(edit, QApplication::activeWindow()); });
}
