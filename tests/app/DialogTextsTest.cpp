// Every tool dialog of the program, opened offscreen through the real main window over a
// loaded scene, and the other dialogs beside them: each text of a label, check box, radio
// button and push button is shown whole at the default font.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionButton>

#include "ProgramRig.h"
#include "SceneShots.h"
#include "app/dialogs/AboutDlg.h"
#include "app/dialogs/ProgressDlgs.h"
#include "app/startup/ZkvApp.h"
#include "app/toolbar/CToolBarEx.h"
#include "app/toolbar/CustomizeDialog.h"
#include "common/FakeHost.h"
#include "common/TempFolder.h"
#include "drawing/ui/ParamDlg1.h"
#include "photogrammetry/ui/NodeInfoDlg.h"
#include "photogrammetry/ui/ObjPage1b.h"

namespace {

// The room a button's style gives its text, and the room the text needs.
struct TextRoom {
    QRect room;
    QSize needed;
};

// Asks the style for the contents rectangle it would use when painting this button and pairs it
// with the size of the text in the button's own font. Nothing is painted. The caller passes only
// check boxes, radio buttons and push buttons; any other kind would be measured as a push button.
TextRoom RoomOf(const QAbstractButton& button) {
    QStyleOptionButton option;
    // The style reads state, font and rectangle from the option, not from the widget alone, so the
    // option has to be filled before the rectangle is asked for.
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(&button)) element = QStyle::SE_CheckBoxContents;
    if (qobject_cast<const QRadioButton*>(&button)) element = QStyle::SE_RadioButtonContents;
    if (const auto* push = qobject_cast<const QPushButton*>(&button); push && push->isFlat())
        option.features |= QStyleOptionButton::Flat;
    TextRoom r;
    r.room = button.style()->subElementRect(element, &option, &button);
    // With TextShowMnemonic a single "&" marks the shortcut letter and takes no width, so "&OK"
    // needs only the room of "OK".
    r.needed = button.fontMetrics().size(Qt::TextShowMnemonic, button.text());
    // The icon shares the contents rectangle with the text: a 16 pixel icon adds 16 + 4 = 20 to
    // the needed width.
    if (!button.icon().isNull()) r.needed.rwidth() += button.iconSize().width() + 4;
    return r;
}

// "class 'text': reason" for every control of the dialog whose text is cut off.
std::vector<std::string> CutTexts(QWidget& dialog) {
    // Polishing applies the style's final fonts; measuring before it could use other metrics.
    dialog.ensurePolished();
    std::vector<std::string> cut;
    auto report = [&cut](const QWidget& w, const QString& text, QSize needed, QSize room) {
        cut.push_back(std::string(w.metaObject()->className()) + " '" + text.toStdString() + "': needs " +
                      std::to_string(needed.width()) + "x" + std::to_string(needed.height()) + ", has " +
                      std::to_string(room.width()) + "x" + std::to_string(room.height()));
    };
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        // isVisibleTo asks whether the label would show once the dialog does, so controls the
        // dialog hides on purpose are skipped even if the dialog itself is not on screen.
        if (!label->isVisibleTo(&dialog) || label->text().isEmpty()) continue;
        if (label->wordWrap()) {
            // A wrapped label can trade width for height, so only the height at its present width
            // counts. A label of 200x32 whose text wraps to 48 is reported as "needs 200x48, has
            // 200x32".
            const int height = label->heightForWidth(label->width());
            if (height > label->height()) report(*label, label->text(), {label->width(), height}, label->size());
        } else if (label->width() < label->sizeHint().width() || label->height() < label->sizeHint().height()) {
            report(*label, label->text(), label->sizeHint(), label->size());
        }
    }
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        // Here "checked" means the button is of a kind this test examines, not that it is ticked.
        // Tool buttons fall out at this point.
        const bool checked = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button) ||
                             qobject_cast<QPushButton*>(button);
        if (!checked || !button->isVisibleTo(&dialog) || button->text().isEmpty()) continue;
        const TextRoom r = RoomOf(*button);
        // Either direction is enough: a text of 120x16 in a room of 110x20 is reported for its
        // width.
        if (r.needed.width() > r.room.width() || r.needed.height() > r.room.height())
            report(*button, button->text(), r.needed, r.room.size());
    }
    return cut;
}

std::string Name(ToolDlg dlg) { return "tool dialog " + std::to_string(static_cast<int>(dlg)); }

}  // namespace

TEST(DialogTexts, EveryToolDialogShowsItsTextsWhole) {
    SceneFolder setup("zkv-texts");
    auto& [folder, home, scene, host] = setup;
    ProgramRig rig;
    CMainFrame& frame = *rig.frame;
    ASSERT_NO_FATAL_FAILURE(LoadScenePhotos(rig, scene, host));
    ASSERT_NO_FATAL_FAILURE(MarkSceneTriangle(rig, scene, host));
    ASSERT_NO_FATAL_FAILURE(MarkSceneNodes(rig, scene, {scene.points.begin(), scene.points.begin() + 2}));

    // Remembers which dialogs were really created. Without it, a dialog that stopped being created
    // would be skipped in the loop and the test would still pass.
    std::vector<ToolDlg> opened;
    for (int i = 0; i < kToolDlgCount; ++i) {
        const auto dlg = static_cast<ToolDlg>(i);
        // Each dialog starts with no other tool open, and the events left by the closing are
        // handled before the next one is created.
        frame.CloseAllTools(false);
        ProgramRig::Settle();
        if (!frame.CreateToolDialog(dlg)) continue;  // not in this build
        opened.push_back(dlg);
        QWidget* dialog = frame.ToolDialog(dlg);
        ASSERT_NE(dialog, nullptr);
        ProgramRig::Settle();
        SCOPED_TRACE(dialog->windowTitle().toStdString());
        // Comparing with an empty list, not just testing for emptiness, makes a failure print the
        // offending texts.
        EXPECT_EQ(CutTexts(*dialog), std::vector<std::string>{}) << Name(dlg);
    }
    frame.CloseAllTools(false);
    // The dialogs this build has: every one of them was looked at.
    for (ToolDlg dlg : {ToolDlg::MapNodeDlg, ToolDlg::MapNodeMonoDlg, ToolDlg::OrientDlg, ToolDlg::BmpPathDlg,
                        ToolDlg::CalibDlg, ToolDlg::NewFocusDlg, ToolDlg::MultiSetDlg, ToolDlg::RotAxisDlg,
                        ToolDlg::DeltaNodesDlg})
        EXPECT_NE(std::find(opened.begin(), opened.end(), dlg), opened.end()) << Name(dlg);
}

TEST(DialogTexts, TheOtherDialogsShowTheirTextsWhole) {
    FakeHost host;
    ProgramRig rig;
    // Declared after the rig, so destroyed before it: a dialog parented to the frame leaves its
    // parent first and is not deleted a second time by the frame.
    std::vector<std::pair<const char*, std::unique_ptr<QWidget>>> dialogs;
    auto param = std::make_unique<ParamDlg1>(rig.frame.get());
    param->EnableLineParams();
    param->InitDialog();
    dialogs.emplace_back("parameters", std::move(param));
    dialogs.emplace_back("node information", std::make_unique<MapNodeInfoDlg>(rig.frame.get()));
    dialogs.emplace_back("vertical case page", std::make_unique<ObjPage1b>(nullptr));
    dialogs.emplace_back("about", std::make_unique<CAboutDlg>(rig.frame.get()));
    dialogs.emplace_back("loading progress", std::make_unique<LoadProcDlg>(rig.frame.get()));
    dialogs.emplace_back("calculation progress", std::make_unique<ProcCalcDlg>(rig.frame.get()));
    dialogs.emplace_back("saving progress", std::make_unique<SaveProcDlg>(rig.frame.get()));
    for (auto& [name, dialog] : dialogs) {
        SCOPED_TRACE(name);
        // Showing activates the layouts; before that the controls need not have their final sizes.
        dialog->show();
        ProgramRig::Settle();
        EXPECT_EQ(CutTexts(*dialog), std::vector<std::string>{});
        dialog->hide();
    }
}

// The toolbar customisation in the texts start-up gives it: longer than the English ones.
TEST(DialogTexts, TheToolbarCustomisationShowsItsRussianTextsWhole) {
    // The layout the closing dialog saves goes to a settings folder of the test's own.
    TempFolder settings("zkv-texts-settings");
    const QString previous = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // The path is process-wide and applies only to QSettings objects created later, so it is set
    // before the program and the window exist.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(settings.Path().string()));
    CKalderApp program;
    // Installed before the rig is built, so the window and its toolbars are created with these
    // texts already in place.
    program.InstallSystemTexts();
    FakeHost host;
    ProgramRig rig;
    auto* bar = rig.frame->findChild<CToolBarEx*>("Standard");
    ASSERT_NE(bar, nullptr);
    bool shown = false;
    // The toolbar hands its dialog to this hook, so the checks run while the dialog is alive and
    // no user is needed to close it.
    bar->runDialog = [&](CustomizeDialog& dialog) {
        dialog.show();
        ProgramRig::Settle();
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Настройка панели инструментов - Standard");
        EXPECT_EQ(CutTexts(dialog), std::vector<std::string>{});
        shown = true;
    };
    bar->OnCustomize();
    // The checks sit inside the hook, so if it were not called they would pass unnoticed; the flag
    // proves that it ran.
    EXPECT_TRUE(shown);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, previous);
}
