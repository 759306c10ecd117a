/*
 * Supplies the Russian texts of the toolbar's customisation as rows of class name, English source
 * and translation, where the first two must equal the context and string used by tr.
 */
#include "app/toolbar/CustomizeTexts.h"

namespace {

// The mnemonics of one window differ from each other.
constexpr CodeText kTexts[] = {
    {"CToolBarEx", "&Customize...", "&Настройка..."},
    {"CustomizeDialog", "Customize Toolbar", "Настройка панели инструментов"},
    {"CustomizeDialog", "A&vailable toolbar buttons:", "Имеющиеся &кнопки:"},
    {"CustomizeDialog", "Current &toolbar buttons:", "&Текущие кнопки панели:"},
    {"CustomizeDialog", "&Add ->", "&Добавить ->"},
    {"CustomizeDialog", "<- &Remove", "<- &Удалить"},
    {"CustomizeDialog", "&Close", "&Закрыть"},
    {"CustomizeDialog", "R&eset", "&Сброс"},
    {"CustomizeDialog", "&Help", "Спр&авка"},
    {"CustomizeDialog", "Move &Up", "&Вверх"},
    {"CustomizeDialog", "Move &Down", "В&низ"},
    {"CustomizeDialog", "Separator", "Разделитель"},
};

}  // namespace

// The table has static storage, so it stays valid for as long as the catalogue lives.
CustomizeTexts::CustomizeTexts() : CodeCatalogue(kTexts) {}
