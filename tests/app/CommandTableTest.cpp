// The menu bar as the user sees it, and the check marks that follow the tool state.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <gtest/gtest.h>

#include "ShellFakes.h"
#include "app/frame/CommandTable.h"

namespace {

// "Title: item, item | item" for every menu; '|' marks a separator.
std::string DumpMenus(CMainFrame& frame) {
    // Item texts go in verbatim, with their tabs, trailing blanks and double blanks, so a change
    // in spacing alone makes the comparison fail.
    std::string out;
    for (QAction* top : frame.menuBar()->actions()) {
        out += top->text().toStdString() + ":";
        // The submenu is used without a check, so each entry of the menu bar has to be a menu and
        // not a plain action.
        for (QAction* item : top->menu()->actions()) {
            // Hidden items leave no trace in the dump, so the expected text lists only what the
            // user can see.
            if (!item->isVisible()) continue;
            out += item->isSeparator() ? " |" : " [" + item->text().toStdString() + "]";
        }
        out += "\n";
    }
    return out;
}

}  // namespace

TEST(CommandTable, MenuBarReadsAsTheProgramShowsIt) {
    FrameRig rig;
    // Neighbouring literals join into one string: a menu runs on until its "\n", so the second
    // literal continues "Файл" and the third starts "Вид".
    const std::string expected =
        "Файл: [Новый\tCtrl+N] [Открыть \tCtrl+O] [Сохранить\tCtrl+S] [Сохранить как] | [Печать\tCtrl+P] | "
        "[Последние файлы] | [E&xit]\n"
        "Вид: [1-2-3 Вид] | [Под разм.окна] | [1 снимок] [2 снимок] [План] | [Меню]\n"
        "Обработка снимков: [Загрузка снимков] [Установка ориентира] [Установка Стерео СТ] [Установка размеров] | "
        "[Установка Моно СТ ] | [Свойства объектов] | [Описание снимков] | [Экспорт в DXF] | [Коорд.  пикселей] "
        "[Коорд. 3d точек] | [Воронка]\n"
        "Рисование: [Линия] [Криволинейная линия] [Текст] | [Фрагмент] [Параметрич. автомобиль] "
        "[Создание фрагмента] | [Размер XY на Плане] [Угол между линиями] [Длина криволин. линии]\n"
        "Редактирование: [Удалить объект] [Изменить положение] [Изм. толщину, тип линии, назв.узла]\n"
        "Помощь: [Помощь] [Видео-уроки] | [О программе]\n";
    EXPECT_EQ(DumpMenus(*rig.frame), expected);
}

TEST(CommandTable, EveryCommandIsOneActionWithItsIdAndText) {
    FrameRig rig;
    // The ids are plain numbers, not Cmd constants, so renumbering a command fails here. Two
    // samples have an empty text: their actions must exist all the same.
    const std::pair<int, const char*> samples[] = {
        {32771, "1 снимок"},  {32816, "Установка Моно СТ "}, {57601, "Открыть \tCtrl+O"},
        {32790, "Коорд.  пикселей"}, {57665, "E&xit"},     {32801, ""},
        {32819, ""},          {59392, "Меню"},
    };
    for (const auto& [id, text] : samples) {
        QAction* action = rig.frame->Action(id);
        ASSERT_NE(action, nullptr) << id;
        EXPECT_EQ(action->data().toInt(), id);
        EXPECT_EQ(action->text().toStdString(), text) << id;
    }
    // The text after the tab in a caption is only text; this checks the key sequence that the
    // action really reacts to.
    const std::pair<int, const char*> shortcuts[] = {
        {57600, "Ctrl+N"}, {57601, "Ctrl+O"}, {32779, "Ctrl+S"}, {57607, "Ctrl+P"}, {57680, "F6"}, {57681, "Shift+F6"}};
    for (const auto& [id, keys] : shortcuts)
        EXPECT_EQ(rig.frame->Action(id)->shortcut(), QKeySequence(keys)) << id;
}

TEST(CommandTable, OnlyTheSevenToolCommandsCarryCheckMarks) {
    FrameRig rig;
    const std::vector<int> checkable = {32776, 32775, 32774, 32777, 32786, 32782, 57607};
    // Going through the whole command table tests both directions: a listed command must be
    // checkable, and one outside the list must not be.
    for (const CommandText& c : CommandTexts()) {
        const bool expected = std::find(checkable.begin(), checkable.end(), c.id) != checkable.end();
        EXPECT_EQ(rig.frame->Action(c.id)->isCheckable(), expected) << c.id;
    }
}

TEST(CommandTable, RefusedStereoStationLeavesItsItemUnchecked) {
    FrameRig rig;
    rig.RegisterAllDialogs();
    rig.tools->bothShown = true;
    // With both photographs shown, the missing object on the right one is what makes the command
    // refuse.
    rig.tools->rightHasObject = false;
    QAction* stereo = rig.frame->Action(CmdStereoStation);
    stereo->trigger();  // a checkable action flips itself before the command runs
    EXPECT_TRUE(rig.log.Has("message На одном из снимков не уставлен мерный объект."));
    // The trigger has already set the mark, so the refusal has to take it back.
    EXPECT_FALSE(stereo->isChecked());
    EXPECT_EQ(rig.frame->ToolDialog(ToolDlg::MapNodeDlg), nullptr);
}

TEST(CommandTable, CheckMarksFollowTheStateWhenAMenuOpens) {
    FrameRig rig;
    rig.RegisterAllDialogs();
    QAction* dims = rig.frame->Action(CmdDimensions);
    // Nothing triggers the action here, so its mark does not flip by itself and is still stale on
    // the next line.
    rig.frame->SwitchToolMode(ToolDimLine);  // set by a tool, not by the command
    EXPECT_FALSE(dims->isChecked());
    // Emitting the signal by hand runs what is connected to a menu's opening without popping one
    // up, which would need a user to close it.
    for (QAction* top : rig.frame->menuBar()->actions()) emit top->menu()->aboutToShow();
    EXPECT_TRUE(dims->isChecked());
}

TEST(CommandTable, EveryMenuCommandHasAHandler) {
    FrameRig rig;
    for (const CommandText& command : CommandTexts()) {
        if (command.id == CmdRecentFirst) continue;  // the placeholder of an empty recent list
        // The handler and the enabled state are checked apart, since an action can be enabled with
        // no handler behind it.
        EXPECT_TRUE(rig.frame->HasHandler(command.id)) << command.id;
        EXPECT_TRUE(rig.frame->Action(command.id)->isEnabled()) << command.id;
    }
    // A later handler replaces the one there.
    bool ran = false;
    // The lambda holds a reference to a local that is destroyed before the rig, so it must run
    // only within this test body.
    rig.frame->SetCommandHandler(32788, [&ran] { ran = true; });
    rig.frame->Action(32788)->trigger();
    EXPECT_TRUE(ran);
}

TEST(CommandTable, MenuToggleHidesAndShowsTheToolbarNotTheMenuBar) {
    FrameRig rig;
    // A child of a hidden window reports itself invisible, so without this the visibility checks
    // below would say nothing about the command.
    rig.frame->show();
    // The toolbar is found by its object name, so renaming it gives null here.
    QToolBar* toolbar = rig.frame->findChild<QToolBar*>("Standard");
    ASSERT_NE(toolbar, nullptr);
    ASSERT_TRUE(toolbar->isVisible());
    rig.frame->RunCommand(CmdToolbar);
    EXPECT_FALSE(toolbar->isVisible());
    EXPECT_TRUE(rig.frame->menuBar()->isVisible());
    EXPECT_FALSE(rig.frame->Action(CmdToolbar)->isChecked());
    // The same command run again must bring the toolbar back, so it works from the current state
    // and does not just hide.
    rig.frame->RunCommand(CmdToolbar);
    EXPECT_TRUE(toolbar->isVisible());
}
