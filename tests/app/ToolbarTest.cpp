// The customisable toolbar on the frame: its first-start look, the layout saved to and
// restored from the settings profile (a damaged value ignored), the customise dialog's
// options, labels and reset, and the recolouring of its images.
#include <QContextMenuEvent>
#include <QSettings>
#include <QStandardPaths>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

#include "ShellFakes.h"
#include "app/frame/CommandTable.h"
#include "app/toolbar/CToolBarEx.h"
#include "app/toolbar/CustomizeDialog.h"
#include "app/toolbar/CustomizeTexts.h"
#include "app/toolbar/ToolbarImages.h"
#include "app/toolbar/ToolbarLayout.h"
#include "common/DialogShot.h"
#include "common/MenuChoice.h"
#include "common/TempFolder.h"
#include "platform/host/SettingsProfile.h"

namespace {

// The user-scope settings in a temporary folder; the toolbar count starts again.
class ToolbarTest : public ::testing::Test {
protected:
    ToolbarTest() : previous_(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)) {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(dir_.Path().string()));
        CToolBarEx::ResetInstanceCounter();
    }
    ~ToolbarTest() override { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, previous_); }

    static CToolBarEx& Bar(FrameRig& rig) {
        auto* bar = rig.frame->findChild<CToolBarEx*>("Standard");
        EXPECT_NE(bar, nullptr);
        return *bar;
    }
    static int CommandCount(const std::vector<int>& buttons) {
        return static_cast<int>(std::count_if(buttons.begin(), buttons.end(), [](int id) { return id != 0; }));
    }

    TempFolder dir_{"zkv-toolbar"};
    QString previous_;
};

std::string Bytes(std::initializer_list<int> ints, std::string tail = {}) {
    ToolbarLayout layout;
    std::vector<int> values(ints);
    layout.iconOption = values.at(0);
    layout.textOption = values.at(1);
    layout.buttons.assign(values.begin() + 2, values.end());
    return EncodeToolbarLayout(layout) + tail;
}

}  // namespace

TEST_F(ToolbarTest, FirstStartShowsElevenButtonsWithLabelsOnTheRight) {
    FrameRig rig;
    CToolBarEx& bar = Bar(rig);
    EXPECT_EQ(bar.Number(), 1);
    EXPECT_EQ(bar.TextOption(), 1);
    EXPECT_EQ(bar.IconOption(), 0);
    EXPECT_EQ(bar.toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_EQ(CommandCount(bar.Buttons()), 11);
    EXPECT_EQ(bar.Buttons(), ToolbarButtons());
    EXPECT_EQ(bar.iconSize(), QSize(24, 24));
    const std::pair<int, const char*> labels[] = {{CmdFileSave, "Сохран."},       {CmdStereoStation, "Стерео СТ"},
                                                  {CmdDimensions, "Размер(XYZ)"}, {CmdProperties, "Св-ва"},
                                                  {CmdNotes, "Заметки"},          {CmdHelp, "Помощь"}};
    for (const auto& [id, label] : labels) {
        QAction* action = rig.frame->Action(id);
        EXPECT_EQ(action->iconText(), QString::fromUtf8(label));
        EXPECT_FALSE(action->icon().isNull()) << label;
        EXPECT_FALSE(action->isIconVisibleInMenu());
    }
    EXPECT_FALSE(SettingsProfile().ToolBarState(1));  // nothing written until a customisation
}

TEST_F(ToolbarTest, CustomisedLayoutSurvivesARestart) {
    std::vector<int> changed;
    {
        FrameRig rig;
        CToolBarEx& bar = Bar(rig);
        bar.runDialog = [&](CustomizeDialog& dialog) {
            dialog.RemoveButton(0);     // "Новый" goes
            dialog.MoveButton(0, 1);    // "Открыть" after "Сохран."
            dialog.ChooseTextOption(0);
            EXPECT_EQ(bar.toolButtonStyle(), Qt::ToolButtonTextUnderIcon);  // at once
            dialog.ChooseIconOption(1);
            EXPECT_EQ(bar.IconOption(), 0);  // only when the dialog closes
        };
        bar.OnCustomize();
        EXPECT_EQ(bar.IconOption(), 1);
        EXPECT_EQ(bar.iconSize(), QSize(24, 24));
        changed = bar.Buttons();
        EXPECT_EQ(changed.front(), CmdFileSave);
        const std::optional<std::string> stored = SettingsProfile().ToolBarState(1);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->substr(0, 8), std::string("\x01\0\0\0\0\0\0\0", 8));
    }
    CToolBarEx::ResetInstanceCounter();
    FrameRig again;
    CToolBarEx& bar = Bar(again);
    EXPECT_EQ(bar.Buttons(), changed);
    EXPECT_EQ(bar.TextOption(), 0);
    EXPECT_EQ(bar.IconOption(), 1);
}

TEST_F(ToolbarTest, EveryCustomisationWritesTheValueAndTheCountNamesIt) {
    FrameRig first;
    FrameRig second;  // a second bar in the process: value ToolBarEx2
    CToolBarEx& bar = Bar(second);
    EXPECT_EQ(bar.Number(), 2);
    bar.runDialog = [](CustomizeDialog&) {};
    bar.OnCustomize();
    EXPECT_TRUE(SettingsProfile().ToolBarState(2));
    EXPECT_FALSE(SettingsProfile().ToolBarState(1));
}

TEST_F(ToolbarTest, ResetRestoresTheInitialButtonsWithoutLabels) {
    FrameRig rig;
    CToolBarEx& bar = Bar(rig);
    bar.runDialog = [&](CustomizeDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Customize Toolbar - Standard");
        EXPECT_TRUE(dialog.HelpButton()->isHidden());
        dialog.RemoveButton(3);
        dialog.AddButton(0, 0);  // a separator first
        dialog.ChooseIconOption(1);
        dialog.Reset();
        EXPECT_EQ(dialog.TextList()->currentText(), "No Text Labels");
        EXPECT_EQ(dialog.IconList()->currentText(), "Small Icons");
    };
    bar.OnCustomize();
    EXPECT_EQ(bar.Buttons(), ToolbarButtons());
    EXPECT_EQ(bar.TextOption(), 2);
    EXPECT_EQ(bar.IconOption(), 0);
    EXPECT_EQ(bar.toolButtonStyle(), Qt::ToolButtonIconOnly);
}

TEST_F(ToolbarTest, CustomiseListLabelsShowTheirAmpersandsAsMnemonics) {
    FrameRig rig;
    CToolBarEx& bar = Bar(rig);
    bar.runDialog = [&](CustomizeDialog& dialog) {
        dialog.show();
        QCoreApplication::processEvents();
        const struct {
            QLabel* label;
            QWidget* buddy;
            const char* shown;
        } labels[] = {{dialog.AvailableLabel(), dialog.Available(), "Available toolbar buttons:"},
                      {dialog.CurrentLabel(), dialog.Current(), "Current toolbar buttons:"}};
        for (const auto& [label, buddy, shown] : labels) {
            EXPECT_EQ(label->buddy(), buddy) << shown;
            // Drawn as its text without the '&': as wide as a label holding just that.
            QLabel plain(QString::fromUtf8(shown));
            plain.setFont(label->font());
            EXPECT_EQ(label->sizeHint().width(), plain.sizeHint().width()) << shown;
        }
        SaveDialogShot(dialog, "customize-toolbar");
    };
    bar.OnCustomize();
}

namespace {

// Right-clicks the bar, notes what its menu offers and chooses the last entry.
QStringList ChooseLastOfContextMenu(CToolBarEx& bar) {
    return ChooseLastMenuEntry([&bar] {
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2), bar.mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(&bar, &click);
    });
}

}  // namespace

// With every button taken off, the bar stays on the window and its menu still offers the
// customisation, through which the buttons come back.
TEST_F(ToolbarTest, AnEmptiedBarKeepsItsCustomiseEntryAndIsFilledAgainThroughIt) {
    CustomizeTexts russian;
    QCoreApplication::installTranslator(&russian);
    FrameRig rig;
    rig.frame->show();
    CToolBarEx& bar = Bar(rig);
    bar.runDialog = [&bar](CustomizeDialog& dialog) {
        while (!bar.Buttons().empty()) dialog.RemoveButton(0);
    };
    bar.OnCustomize();
    ASSERT_TRUE(bar.Buttons().empty());
    QCoreApplication::processEvents();
    EXPECT_TRUE(bar.isVisible());
    EXPECT_GT(bar.width() * bar.height(), 0) << "there is still a bar to click";

    bool reset = false;
    bar.runDialog = [&](CustomizeDialog& dialog) {
        dialog.Reset();
        reset = true;
    };
    const QStringList texts = ChooseLastOfContextMenu(bar);
    EXPECT_EQ(texts, (QStringList{"Standard", QString::fromUtf8("&Настройка...")}));
    EXPECT_TRUE(reset) << "the customisation ran";
    EXPECT_EQ(bar.Buttons(), ToolbarButtons());
    QCoreApplication::removeTranslator(&russian);
}

TEST_F(ToolbarTest, DamagedStoredLayoutsAreIgnored) {
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"5 bytes", std::string("\x01\0\0\0\x02", 5)},
        {"8 + 3 bytes", Bytes({0, 0, CmdFileSave}, std::string("\x01\x02\x03", 3))},
        {"text option 9", Bytes({0, 9, CmdFileSave})},
        {"icon option 2", Bytes({2, 0, CmdFileSave})},
        {"negative option", Bytes({-1, 0, CmdFileSave})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsProfile().SetToolBarState(1, c.bytes);
        CToolBarEx::ResetInstanceCounter();
        FrameRig rig;
        CToolBarEx& bar = Bar(rig);
        EXPECT_EQ(bar.Buttons(), ToolbarButtons());
        EXPECT_EQ(bar.TextOption(), 1);
        EXPECT_EQ(bar.IconOption(), 0);
    }
}

TEST_F(ToolbarTest, UnknownCommandsInAStoredLayoutAreDropped) {
    SettingsProfile().SetToolBarState(1, Bytes({0, 2, CmdHelp, 0, 4242, CmdFileNew, CmdLine}));
    FrameRig rig;
    CToolBarEx& bar = Bar(rig);
    EXPECT_EQ(bar.Buttons(), (std::vector<int>{CmdHelp, 0, CmdFileNew}));
    EXPECT_EQ(bar.TextOption(), 2);
}

TEST(ToolbarImages, RecolourChangesOnlyTheFourExactGreys) {
    QImage strip(24, 24, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(0, 0, 0),     qRgb(128, 128, 128), qRgb(192, 192, 192),
                            qRgb(255, 255, 255), qRgb(1, 1, 1),       qRgb(191, 191, 191)};
    for (int i = 0; i < 6; ++i)
        for (int y = 0; y < 24; ++y)
            for (int x = i * 4; x < i * 4 + 4; ++x) strip.setPixel(x, y, colours[i]);
    QPalette palette;
    palette.setColor(QPalette::ButtonText, QColor(10, 20, 30));
    palette.setColor(QPalette::Dark, QColor(40, 50, 60));
    palette.setColor(QPalette::Button, QColor(70, 80, 90));
    palette.setColor(QPalette::Light, QColor(100, 110, 120));
    const QImage out = RecolorStrip(strip, 2, palette);  // stretched to two images
    ASSERT_EQ(out.size(), QSize(48, 24));
    const QRgb expected[] = {qRgb(10, 20, 30), qRgb(40, 50, 60), qRgb(70, 80, 90),
                             qRgb(100, 110, 120), qRgb(1, 1, 1), qRgb(191, 191, 191)};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(out.pixel(i * 8 + 3, 10) & 0xFFFFFF, expected[i] & 0xFFFFFF) << i;
}

TEST(ToolbarImages, StripHoldsElevenImagesOnTheFaceGrey) {
    const QImage strip = ToolbarStrip();
    EXPECT_EQ(strip.size(), QSize(264, 24));
    for (int i = 0; i < 11; ++i) EXPECT_EQ(strip.pixel(i * 24, 0) & 0xFFFFFF, 0xC0C0C0u) << i;
}

TEST_F(ToolbarTest, NewThemeColoursRedrawTheImages) {
    FrameRig rig;
    CToolBarEx& bar = Bar(rig);
    QAction* save = rig.frame->Action(CmdFileSave);
    const QRgb before = save->icon().pixmap(24, 24).toImage().pixel(0, 0);
    QPalette palette = bar.palette();
    palette.setColor(QPalette::Button, QColor(12, 34, 56));
    bar.setPalette(palette);
    const QRgb after = save->icon().pixmap(24, 24).toImage().pixel(0, 0);
    EXPECT_NE(before, after);
    EXPECT_EQ(after & 0xFFFFFF, qRgb(12, 34, 56) & 0xFFFFFF);  // the face grey follows the theme
}
