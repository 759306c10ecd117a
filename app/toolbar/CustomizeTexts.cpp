#include "app/toolbar/CustomizeTexts.h"

#include <cstring>

namespace {

struct Entry {
    const char* context;
    const char* source;
    const char* russian;
};

// The mnemonics of one window differ from each other.
constexpr Entry kEntries[] = {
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

QString CustomizeTexts::translate(const char* context, const char* sourceText, const char*, int) const {
    if (!context || !sourceText) return {};
    for (const Entry& e : kEntries)
        if (std::strcmp(e.context, context) == 0 && std::strcmp(e.source, sourceText) == 0)
            return QString::fromUtf8(e.russian);
    return {};
}
