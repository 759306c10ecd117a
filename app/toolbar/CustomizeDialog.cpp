/*
 * Edits a toolbar in place through two lists, the commands that can be added and the buttons on
 * the bar. A button edit copies the bar's list, changes the copy, hands it back with SetButtons
 * and then calls Fill to show the result, so the bar holds the only lasting copy. Choosing a text
 * option acts on the bar at once, while the icon option is only remembered here for the caller to
 * read after the dialog has closed.
 */
#include "app/toolbar/CustomizeDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "app/toolbar/CToolBarEx.h"

namespace {

// The desktop's texts of the dialog, in English here; the customisation's catalogue
// (CustomizeTexts) gives them in Russian once the program has installed it.
constexpr const char* kTitle = "Customize Toolbar";
constexpr const char* kSeparator = "Separator";

}  // namespace

CustomizeDialog::CustomizeDialog(CToolBarEx& bar)
    : QDialog(&bar), bar_(bar), textOption_(bar.TextOption()), iconOption_(bar.IconOption()) {
    // The title is looked up when the dialog is built, so the catalogue has to be installed before
    // that.
    QString title = tr(kTitle);
    if (!bar.windowTitle().isEmpty()) title += " - " + bar.windowTitle();
    setWindowTitle(title);

    auto* grid = new QGridLayout(this);
    availableLabel_ = new QLabel(tr("A&vailable toolbar buttons:"), this);
    currentLabel_ = new QLabel(tr("Current &toolbar buttons:"), this);
    grid->addWidget(availableLabel_, 0, 0);
    grid->addWidget(currentLabel_, 0, 2);
    available_ = new QListWidget(this);
    current_ = new QListWidget(this);
    // A label shows its '&' as a mnemonic only with a buddy; Alt+V and Alt+T go to the lists.
    availableLabel_->setBuddy(available_);
    currentLabel_->setBuddy(current_);
    grid->addWidget(available_, 1, 0, 6, 1);
    grid->addWidget(current_, 1, 2, 6, 1);
    // The text is looked up at run time under this class's name, so each string passed here must
    // match its catalogue entry character for character, arrows and '&' included; otherwise the
    // English text shows.
    auto button = [this](const char* text) { return new QPushButton(tr(text), this); };
    QPushButton* add = button("&Add ->");
    QPushButton* remove = button("<- &Remove");
    QPushButton* close = button("&Close");
    QPushButton* reset = button("R&eset");
    help_ = button("&Help");
    help_->hide();  // no help for this dialog
    QPushButton* up = button("Move &Up");
    QPushButton* down = button("Move &Down");
    grid->addWidget(add, 1, 1);
    grid->addWidget(remove, 2, 1);
    grid->addWidget(close, 1, 3);
    grid->addWidget(reset, 2, 3);
    grid->addWidget(help_, 3, 3);
    grid->addWidget(up, 4, 3);
    grid->addWidget(down, 5, 3);

    auto* options = new QGridLayout;
    // The option texts do not go through tr, so an installed catalogue does not change them.
    auto* textLabel = new QLabel(QStringLiteral("Te&xt options:"), this);
    textList_ = new QComboBox(this);
    textList_->setObjectName("1000");
    textList_->addItems({"Show Text Labels", "Selective Text on Right", "No Text Labels"});
    textLabel->setBuddy(textList_);
    auto* iconLabel = new QLabel(QStringLiteral("Ico&n options:"), this);
    iconList_ = new QComboBox(this);
    iconList_->setObjectName("1001");
    iconList_->addItems({"Small Icons", "Large Icons"});
    iconLabel->setBuddy(iconList_);
    options->addWidget(textLabel, 0, 0);
    options->addWidget(textList_, 0, 1);
    options->addWidget(iconLabel, 1, 0);
    options->addWidget(iconList_, 1, 1);
    grid->addLayout(options, 7, 0, 1, 4);
    // The index is the option's value, so the order of the entries above must follow the numbers
    // StyleOf and the stored layout use. On a bar not yet initialised the value is -1 and nothing
    // is selected.
    textList_->setCurrentIndex(textOption_);
    iconList_->setCurrentIndex(iconOption_);

    // The new button goes before the selected one on the bar, or to the end when none is selected.
    connect(add, &QPushButton::clicked, this, [this] {
        AddButton(available_->currentRow(), current_->currentRow() < 0 ? current_->count() : current_->currentRow());
    });
    connect(remove, &QPushButton::clicked, this, [this] { RemoveButton(current_->currentRow()); });
    connect(up, &QPushButton::clicked, this, [this] { MoveButton(current_->currentRow(), -1); });
    connect(down, &QPushButton::clicked, this, [this] { MoveButton(current_->currentRow(), 1); });
    connect(reset, &QPushButton::clicked, this, &CustomizeDialog::Reset);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // The activated signal comes only from a choice by the user, so setting the index in code does
    // not call the handlers.
    connect(textList_, &QComboBox::activated, this, &CustomizeDialog::ChooseTextOption);
    connect(iconList_, &QComboBox::activated, this, &CustomizeDialog::ChooseIconOption);
    Fill();
}

// A command that has no label in the toolbar's table gives an empty entry.
QString CustomizeDialog::EntryText(int command) const {
    return command == 0 ? tr(kSeparator) : ToolbarLabel(command);
}

// Available: a separator first, then every initial command not on the bar.
void CustomizeDialog::Fill() {
    available_->clear();
    current_->clear();
    // The new item is appended to the list passed as its parent, which then owns it. The command
    // travels in UserRole because the shown text is translated and need not be unique.
    auto entry = [this](QListWidget* list, int command) {
        auto* item = new QListWidgetItem(EntryText(command), list);
        item->setData(Qt::UserRole, command);
    };
    // The separator is listed whatever the bar holds, since it may be added more than once; a
    // command leaves this list as soon as it is on the bar.
    entry(available_, 0);
    const std::vector<int>& onBar = bar_.Buttons();
    for (const CToolBarEx::Record& record : bar_.Records())
        if (record.command != 0 && std::find(onBar.begin(), onBar.end(), record.command) == onBar.end())
            entry(available_, record.command);
    // One row per button in the same order: row n of this list is index n in the bar's buttons,
    // which RemoveButton and MoveButton rely on.
    for (int command : onBar) entry(current_, command);
}

// An invalid source row, such as -1 for no selection, changes nothing, but the target is clamped:
// with 2 buttons a beforeRow of 5 becomes 2 and appends, and -1 becomes 0 and inserts at the
// front.
void CustomizeDialog::AddButton(int availableRow, int beforeRow) {
    if (availableRow < 0 || availableRow >= available_->count()) return;
    const int command = available_->item(availableRow)->data(Qt::UserRole).toInt();
    std::vector<int> buttons = bar_.Buttons();
    const int at = std::clamp(beforeRow, 0, static_cast<int>(buttons.size()));
    buttons.insert(buttons.begin() + at, command);
    bar_.SetButtons(std::move(buttons));
    // Fill reads the bar's buttons, so it must come after SetButtons. It empties both lists and
    // with them the selection.
    Fill();
}

// A removed command shows up again among the available ones if the bar's table knows it; a removed
// separator just goes.
void CustomizeDialog::RemoveButton(int currentRow) {
    std::vector<int> buttons = bar_.Buttons();
    if (currentRow < 0 || currentRow >= static_cast<int>(buttons.size())) return;
    buttons.erase(buttons.begin() + currentRow);
    bar_.SetButtons(std::move(buttons));
    Fill();
}

// Swaps with the neighbour and does not wrap round: with 3 buttons, moving row 0 up gives target
// -1 and moving row 2 down gives 3, and both do nothing.
void CustomizeDialog::MoveButton(int currentRow, int delta) {
    std::vector<int> buttons = bar_.Buttons();
    const int target = currentRow + delta;
    if (currentRow < 0 || currentRow >= static_cast<int>(buttons.size()) || target < 0 ||
        target >= static_cast<int>(buttons.size()))
        return;
    std::swap(buttons[currentRow], buttons[target]);
    bar_.SetButtons(std::move(buttons));
    Fill();
    // Selects the moved button again after the refill, so that repeated clicks keep moving the
    // same one.
    current_->setCurrentRow(target);
}

// ResetButtons already puts the bar's text option to 2, so here only the dialog's copy follows.
// Icon option 0 reaches the bar when the dialog closes.
void CustomizeDialog::Reset() {
    bar_.ResetButtons();
    textOption_ = 2;
    iconOption_ = 0;
    // The blockers last until the function returns and keep the two index changes from being
    // signalled.
    const QSignalBlocker quietText(textList_);
    const QSignalBlocker quietIcon(iconList_);
    textList_->setCurrentIndex(2);
    iconList_->setCurrentIndex(0);
    Fill();
}

void CustomizeDialog::ChooseTextOption(int option) {
    // Keeps out -1, the index of an empty choice, so the bar only gets values that a stored layout
    // may hold.
    if (option < 0 || option > 2) return;
    textOption_ = option;
    bar_.SetTextOptions(option, true);
}

void CustomizeDialog::ChooseIconOption(int option) {
    if (option < 0 || option > 1) return;
    iconOption_ = option;  // applied when the dialog closes
}
