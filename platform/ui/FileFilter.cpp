/*
 * Turns a '|'-separated list of description and pattern pairs into Qt name filters, skipping pairs
 * without patterns and stopping at an empty pair.
 */
#include "platform/ui/FileFilter.h"

#include <QString>

namespace {

QString QtPatterns(const QString& patterns) {
    QStringList result;
    auto add = [&](const QString& p) {
        if (!p.isEmpty() && !result.contains(p)) result.append(p);
    };
    for (QString p : patterns.split(';', Qt::SkipEmptyParts)) {
        p = p.trimmed();
        // As a wildcard, "*.*" would miss names without a dot.
        if (p == "*.*") p = "*";
        add(p);
        // A pattern with a bracket class ("*.[Jj][Pp][Gg]") names its spellings itself.
        if (p.contains('[')) continue;
        // "*.Bmp" yields "*.Bmp *.BMP *.bmp"; add() drops repeats, so "*.txt" gives two.
        add(p.toUpper());
        add(p.toLower());
    }
    return result.join(' ');
}

}  // namespace

QStringList QtNameFilters(const std::string& filter) {
    const QString text = QString::fromStdString(filter);
    QStringList parts = text.split('|');
    // A filter without '|' serves as its own description: "*.txt" becomes "*.txt (*.txt *.TXT)".
    if (parts.size() == 1) parts = {text, text};
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        const QString patterns = QtPatterns(parts[i + 1]);
        if (description.isEmpty() && patterns.isEmpty()) break;  // the closing "||"
        if (patterns.isEmpty()) continue;
        filters.append((description.isEmpty() ? patterns : description) + " (" + patterns + ")");
    }
    return filters;
}
