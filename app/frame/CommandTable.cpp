/*
 * Holds the fixed command data of the user interface as five tables: command texts, the menu bar,
 * keyboard shortcuts, checkable commands and toolbar buttons. The tables refer to each other only
 * through the command numbers, so a command put in a menu or on the toolbar has its wording in the
 * text table. Each function builds its table on the first call and returns a reference to that
 * same constant vector afterwards, so no call order is needed between them.
 */
#include "app/frame/CommandTable.h"

// An empty text belongs to a command that appears in neither the menus nor the toolbar, such as
// CmdNextPane, which has only a key. The part after a tab is the shortcut as the user reads it;
// the key itself is listed in Accelerators(), so changing one means changing the other.
const std::vector<CommandText>& CommandTexts() {
    static const std::vector<CommandText> table = {
        {CmdViewPhoto1, "1 снимок"},
        {CmdViewPhoto2, "2 снимок"},
        {CmdViewAll, "1-2-3 Вид"},
        {CmdViewPlan, "План"},
        {CmdStereoStation, "Установка Стерео СТ"},
        {CmdMeasuringObject, "Установка ориентира"},
        {CmdLoadPhotos, "Загрузка снимков"},
        {CmdMonoStation, "Установка Моно СТ "},
        {CmdDimensions, "Установка размеров"},
        {CmdFileNew, "Новый\tCtrl+N"},
        {CmdFileOpen, "Открыть \tCtrl+O"},
        {CmdFileSave, "Сохранить\tCtrl+S"},
        {CmdFileSaveAs, "Сохранить как"},
        {CmdFitActiveView, "Под разм.окна"},
        {CmdProperties, "Свойства объектов"},
        {CmdHelp, "Помощь"},
        {CmdVideoLessons, "Видео-уроки"},
        {CmdPrint, "Печать\tCtrl+P"},
        {CmdFragment, "Фрагмент"},
        {CmdExportPixelCoords, "Коорд.  пикселей"},
        {CmdExport3dCoords, "Коорд. 3d точек"},
        {CmdCreateFragment, "Создание фрагмента"},
        {CmdNotes, "Описание снимков"},
        {CmdLine, "Линия"},
        {CmdSpline, "Криволинейная линия"},
        {CmdText, "Текст"},
        {CmdPlanDimensionXY, "Размер XY на Плане"},
        {CmdCraterButton, ""},
        {CmdExportDxf, "Экспорт в DXF"},
        {CmdPlanStitching, ""},
        {CmdDeleteMultiObjects, ""},
        {CmdAddMeasuringObject, ""},
        {CmdMatchingPoints, ""},
        {CmdParametricCar, "Параметрич. автомобиль"},
        {CmdAngleDimension, "Угол между линиями"},
        {CmdSplineLength, "Длина криволин. линии"},
        {CmdDeleteObject, "Удалить объект"},
        {CmdMoveObject, "Изменить положение"},
        {CmdChangeParams, "Изм. толщину, тип линии, назв.узла"},
        {CmdCrater, "Воронка"},
        {CmdAbout, "О программе"},
        {CmdRecentFirst, "Последние файлы"},
        {CmdExit, "E&xit"},
        {CmdToolbar, "Меню"},
        {CmdNextPane, ""},
        {CmdPrevPane, ""},
    };
    return table;
}

// Menus and their entries stand in display order. A 0 is not a command but a break between groups:
// "Вид" starts with CmdViewAll, a break, then CmdFitActiveView. Code walking the list must handle
// 0 before looking up a text.
const std::vector<MenuLayout>& MenuBarLayout() {
    static const std::vector<MenuLayout> menus = {
        {"Файл", {CmdFileNew, CmdFileOpen, CmdFileSave, CmdFileSaveAs, 0, CmdPrint, 0, CmdRecentFirst, 0, CmdExit}},
        {"Вид", {CmdViewAll, 0, CmdFitActiveView, 0, CmdViewPhoto1, CmdViewPhoto2, CmdViewPlan, 0, CmdToolbar}},
        {"Обработка снимков",
         {CmdLoadPhotos, CmdMeasuringObject, CmdStereoStation, CmdDimensions, 0, CmdMonoStation, 0, CmdProperties, 0,
          CmdNotes, 0, CmdExportDxf, 0, CmdExportPixelCoords, CmdExport3dCoords, 0, CmdCrater}},
        {"Рисование",
         {CmdLine, CmdSpline, CmdText, 0, CmdFragment, CmdParametricCar, CmdCreateFragment, 0, CmdPlanDimensionXY,
          CmdAngleDimension, CmdSplineLength}},
        {"Редактирование", {CmdDeleteObject, CmdMoveObject, CmdChangeParams}},
        {"Помощь", {CmdHelp, CmdVideoLessons, 0, CmdAbout}},
    };
    return menus;
}

// Four of the keys repeat what the command texts show after the tab; F6 and Shift+F6 appear in no
// text.
const std::vector<Accelerator>& Accelerators() {
    static const std::vector<Accelerator> keys = {
        {CmdFileNew, "Ctrl+N"}, {CmdFileOpen, "Ctrl+O"}, {CmdFileSave, "Ctrl+S"},
        {CmdPrint, "Ctrl+P"},   {CmdNextPane, "F6"},     {CmdPrevPane, "Shift+F6"},
    };
    return keys;
}

// Each command here also has a toolbar button. CmdMonoStation is left out, although it shares a
// menu with most of them.
const std::vector<int>& CheckableCommands() {
    static const std::vector<int> ids = {CmdLoadPhotos, CmdMeasuringObject, CmdStereoStation, CmdDimensions,
                                         CmdProperties, CmdNotes,           CmdPrint};
    return ids;
}

// Left to right, with 0 again as a break between groups. Every command here is in a menu too.
const std::vector<int>& ToolbarButtons() {
    static const std::vector<int> ids = {CmdFileNew,    CmdFileOpen,        CmdFileSave,      0,
                                         CmdPrint,      0,                  CmdLoadPhotos,    CmdMeasuringObject,
                                         CmdStereoStation, CmdDimensions,   0,                CmdProperties,
                                         0,             CmdNotes,           0,                CmdHelp};
    return ids;
}
