/*
 * Hands the bytes to a separate Python process through a temporary file and judges them by its
 * exit code.
 */
#include "common/XmlCheck.h"

#include <QProcess>
#include <QTemporaryFile>

bool IsWellFormedXml(const std::string& bytes, std::string& error) {
    QTemporaryFile file;
    if (!file.open()) {
        error = "cannot create a temporary file";
        return false;
    }
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    // The child opens the file by name, so buffered bytes must reach it first.
    file.flush();
    QProcess python;
    python.start(ZKV_PYTHON, {"-c", "import sys, xml.etree.ElementTree as E; E.parse(sys.argv[1])", file.fileName()});
    if (!python.waitForFinished(30000)) {
        error = "python did not finish";
        return false;
    }
    error = python.readAllStandardError().toStdString();
    return python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
}
