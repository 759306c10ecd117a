/*
 * Holds the one shared report output, built on first use; folder and separator are looked up at
 * each call.
 */
#include "model/frame/CraterReportOutput.h"

#include <QDir>
#include <QLocale>

CraterReportOutput& CraterReports() {
    static CraterReportOutput output{
        [] { return std::filesystem::path(QDir::homePath().toStdString()); },
        [] { return QLocale::system().decimalPoint().toStdString(); },
        {},
    };
    return output;
}
