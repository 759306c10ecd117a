/*
 * Builds a toolbar from a list of command ids, 0 being a separator, and turns each id into an
 * action through a callback. Beside that list (buttons_) it keeps a table of known commands
 * (records_), filled by Initialize from the buttons given at construction. Images, the default set
 * and the check of a stored layout all read the table, so Initialize comes before them. Later
 * button changes pass through SetButtons, which rebuilds the bar; the layout is saved under the
 * bar's number.
 */
#include "app/toolbar/CToolBarEx.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMainWindow>
#include <QMenu>
#include <algorithm>

#include "app/frame/CommandTable.h"
#include "app/toolbar/CustomizeDialog.h"
#include "app/toolbar/ToolbarImages.h"
#include "app/toolbar/ToolbarLayout.h"
#include "platform/host/SettingsProfile.h"

namespace {

// Bars are numbered in the order they are constructed, and that number picks the stored layout, so
// a changed construction order changes which bar gets which layout.
int g_constructed = 0;

struct LabelEntry {
    int command;
    const char* label;
};
constexpr LabelEntry kLabels[] = {
    {CmdFileNew, "Новый"},          {CmdFileOpen, "Открыть"},   {CmdFileSave, "Сохран."},
    {CmdPrint, "Печать"},           {CmdLoadPhotos, "Снимки"},  {CmdMeasuringObject, "Ориентир"},
    {CmdStereoStation, "Стерео СТ"}, {CmdDimensions, "Размер(XYZ)"}, {CmdProperties, "Св-ва"},
    {CmdNotes, "Заметки"},          {CmdHelp, "Помощь"},
};

// Options other than 0 and 1 mean icons only, and so does the starting value -1.
Qt::ToolButtonStyle StyleOf(int textOption) {
    switch (textOption) {
        case 0: return Qt::ToolButtonTextUnderIcon;
        case 1: return Qt::ToolButtonTextBesideIcon;
        default: return Qt::ToolButtonIconOnly;
    }
}

}  // namespace

QString ToolbarLabel(int command) {
    for (const LabelEntry& entry : kLabels)
        if (entry.command == command) return QString::fromUtf8(entry.label);
    return {};
}

CToolBarEx::CToolBarEx(QWidget* frame, std::vector<int> buttons, std::function<QAction*(int)> action)
    : QToolBar(frame), number_(++g_constructed), action_(std::move(action)), buttons_(std::move(buttons)) {
    // Rebuild below calls action_, so the callback must be able to answer already during
    // construction; records_ is still empty then.
    setAllowedAreas(Qt::AllToolBarAreas);
    setIconSize(QSize(kToolbarImageSize, kToolbarImageSize));
    Rebuild();
}

void CToolBarEx::ResetInstanceCounter() { g_constructed = 0; }

void CToolBarEx::SetBitmapResource(const QImage& strip) { strip_ = strip; }

void CToolBarEx::Initialize() {
    records_.clear();
    // The table keeps the order of the first buttons, separators included, because ResetButtons
    // rebuilds the bar from it in this order.
    for (int id : buttons_) records_.push_back({id, id ? ToolbarLabel(id) : QString(), true});
    SetTextOptions(2, true);
    // This also loads the images, so the strip must have been given by SetBitmapResource before;
    // with a null strip the icons stay unset.
    SetIconOptions(0);
}

// Fixes the present buttons_ as the set a reset goes back to. Separators always count as default;
// a known command that is not on the bar now is left out of later resets.
void CToolBarEx::MarkDefaultButtons() {
    for (Record& record : records_)
        record.onBarByDefault =
            record.command == 0 || std::find(buttons_.begin(), buttons_.end(), record.command) != buttons_.end();
}

void CToolBarEx::SetTextOptions(int option, bool update) {
    textOption_ = option;
    setToolButtonStyle(StyleOf(option));
    if (update) updateGeometry();
}

void CToolBarEx::SetIconOptions(int option) {
    iconOption_ = option;
    // Both options keep the 24 x 24 images; the bar is only laid out again.
    setIconSize(QSize(kToolbarImageSize, kToolbarImageSize));
    ReloadBitmap();
    updateGeometry();
}

// Works from the untouched strip_ each time, never from images already recoloured, because the
// colours are matched by exact value.
void CToolBarEx::ReloadBitmap() {
    if (strip_.isNull()) return;
    int count = 0;
    // Separators take no image: records {A, 0, B} give a count of 2, with A's image at x = 0 and
    // B's at x = 24.
    for (const Record& record : records_) count += record.command != 0;
    if (count == 0) return;
    const QImage images = RecolorStrip(strip_, count, palette());
    int index = 0;
    for (const Record& record : records_) {
        if (record.command == 0) continue;
        if (QAction* action = action_(record.command)) {
            action->setIcon(QIcon(QPixmap::fromImage(
                images.copy(index * kToolbarImageSize, 0, kToolbarImageSize, kToolbarImageSize))));
            action->setIconVisibleInMenu(false);
            // The icon text is the short label for the toolbar button; the action's own text is
            // left as it is.
            action->setIconText(record.label);
        }
        // Advances even when the command has no action, so the images after it stay with their
        // commands.
        ++index;
    }
}

std::vector<int> CToolBarEx::KnownCommands() const {
    std::vector<int> ids;
    for (const Record& record : records_)
        if (record.command != 0) ids.push_back(record.command);
    return ids;
}

void CToolBarEx::SetButtons(std::vector<int> buttons) {
    buttons_ = std::move(buttons);
    Rebuild();
}

// The default buttons come back in table order. The icon option is not touched here; the customise
// dialog carries its own reset of it.
void CToolBarEx::ResetButtons() {
    std::vector<int> buttons;
    for (const Record& record : records_)
        if (record.onBarByDefault) buttons.push_back(record.command);
    SetButtons(std::move(buttons));
    SetTextOptions(2, true);
}

void CToolBarEx::Rebuild() {
    clear();
    for (int id : buttons_) {
        if (id == 0) {
            addSeparator();
        } else if (QAction* action = action_(id)) {
            // An id without an action gets no button but stays in buttons_, so it is still saved.
            addAction(action);
        }
    }
}

void CToolBarEx::SaveState() {
    ToolbarLayout layout{iconOption_, textOption_, buttons_};
    SettingsProfile().SetToolBarState(number_, EncodeToolbarLayout(layout));
}

void CToolBarEx::RestoreState() {
    const std::optional<std::string> bytes = SettingsProfile().ToolBarState(number_);
    // With nothing stored the bar keeps its present state. Initialize must have run before this,
    // since with an empty table decoding would drop all commands and keep only the separators.
    if (!bytes) return;
    // A value we cannot trust leaves the bar as it was set up.
    const std::optional<ToolbarLayout> layout = DecodeToolbarLayout(*bytes, KnownCommands());
    if (!layout) return;
    SetButtons(layout->buttons);
    if (layout->textOption != textOption_) SetTextOptions(layout->textOption, true);
    if (layout->iconOption != iconOption_) SetIconOptions(layout->iconOption);
}

// Buttons and text option were already applied while the dialog was open, so only the icon option
// is left to apply. The layout is saved however the dialog was closed; there is no cancel.
void CToolBarEx::OnCustomize() {
    CustomizeDialog dialog(*this);
    if (runDialog) runDialog(dialog);
    else dialog.exec();
    if (dialog.IconOption() != iconOption_) SetIconOptions(dialog.IconOption());
    SaveState();
}

void CToolBarEx::contextMenuEvent(QContextMenuEvent* event) {
    auto* frame = qobject_cast<QMainWindow*>(parentWidget());
    // The customise entry stays whatever the bar holds: a bar emptied of every button
    // is filled again through it.
    if (!frame || records_.empty()) {
        QToolBar::contextMenuEvent(event);
        return;
    }
    QMenu menu(this);
    for (QToolBar* bar : frame->findChildren<QToolBar*>()) menu.addAction(bar->toggleViewAction());
    menu.addSeparator();
    QAction* customize = menu.addAction(tr("&Customize..."));
    event->accept();
    // A dismissed menu returns null, which never equals customize. The toggle entries show or hide
    // their bars by themselves.
    if (menu.exec(event->globalPos()) == customize) OnCustomize();
}

// iconOption_ is -1 until Initialize, so a palette change that arrives earlier loads no images.
void CToolBarEx::changeEvent(QEvent* event) {
    QToolBar::changeEvent(event);
    // New theme colours: the images are recoloured.
    if (event->type() == QEvent::PaletteChange && iconOption_ >= 0) SetIconOptions(iconOption_);
}
