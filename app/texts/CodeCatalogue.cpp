/*
 * Searches the table in order and returns the first match, so an entry with a disambiguation must
 * stand before a general one for the same text.
 */
#include "app/texts/CodeCatalogue.h"

#include <cstring>

QString CodeCatalogue::translate(const char* context, const char* sourceText, const char* disambiguation, int) const {
    if (!context || !sourceText) return {};
    for (const CodeText& t : texts_) {
        if (std::strcmp(t.context, context) != 0 || std::strcmp(t.source, sourceText) != 0) continue;
        if (t.disambiguation && (!disambiguation || std::strcmp(t.disambiguation, disambiguation) != 0)) continue;
        return QString::fromUtf8(t.russian);
    }
    // A null string makes Qt ask the next installed translator.
    return {};
}
