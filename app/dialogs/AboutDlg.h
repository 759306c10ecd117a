// CAboutDlg: the modal About box of command 32789 (program icon, name and version line,
// two further lines, OK). Lives on the caller's stack while it runs.
#pragma once

#include <QDialog>
#include <QString>

class CAboutDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    // The line bound to the text control: product name, version and the CRC32 label.
    const QString& VersionLine() const { return versionLine_; }

private:
    QString versionLine_;
};
