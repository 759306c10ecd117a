// VoronkaReportDlg: the modal report window "Отчет": the written crater report in a text
// browser, with printing. Lives on its caller's stack for one run.
#pragma once

#include <QDialog>
#include <filesystem>

class QPushButton;
class QTextBrowser;

class VoronkaReportDlg : public QDialog {
public:
    explicit VoronkaReportDlg(QWidget* parent = nullptr);

    // Loads the report (windows-1251) into the browser; false when it cannot be read.
    bool Load(const std::filesystem::path& path);
    // Loads it and runs the window modally.
    void ShowReport(const std::filesystem::path& path);
    void OnPrint();

    QTextBrowser* Browser() const { return browser_; }
    QPushButton* PrintButton() const { return print_; }

private:
    QTextBrowser* browser_;
    QPushButton* print_;
};
