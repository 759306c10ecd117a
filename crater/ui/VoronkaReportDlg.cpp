/*
 * Builds the report window and takes one report from disk to screen and printer. ShowReport loads
 * the file and then blocks in the modal loop until the window is closed; OnPrint prints whatever
 * document the browser holds at that moment. The text passes from raw bytes through a UTF-8 string
 * into the HTML view.
 */
#include "crater/ui/VoronkaReportDlg.h"

#include <QHBoxLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <fstream>
#include <sstream>

#include "crater/ui/NumberEdit.h"
#include "platform/text/Codepage.h"

VoronkaReportDlg::VoronkaReportDlg(QWidget* parent)
    : QDialog(parent), browser_(new QTextBrowser), print_(new QPushButton(Q("Печать"))) {
    setWindowTitle(Q("Отчет"));
    resize(760, 640);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(browser_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(print_);
    auto* close = new QPushButton(Q("Закрыть"));
    buttons->addWidget(close);
    // The row's buttons get the dialog as their parent only here, when the row joins its layout;
    // Qt then deletes them with the window.
    layout->addLayout(buttons);
    connect(print_, &QPushButton::clicked, this, [this] { OnPrint(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

bool VoronkaReportDlg::Load(const std::filesystem::path& path) {
    // Binary mode keeps the bytes as stored for the windows-1251 decoding. A file that cannot be
    // opened returns before the browser is touched, so its old contents stay.
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::stringstream bytes;
    bytes << file.rdbuf();
    // The browser is given decoded text; the base URL lets it find the sketches.
    browser_->document()->setBaseUrl(QUrl::fromLocalFile(QString::fromStdString(path.string())));
    browser_->setHtml(Q(Cp1251ToUtf8(bytes.str())));
    return true;
}

void VoronkaReportDlg::ShowReport(const std::filesystem::path& path) {
    Load(path);
    exec();
}

// The print dialog is modal, so the button cannot be pressed again while it is open.
void VoronkaReportDlg::OnPrint() {
    print_->setEnabled(false);
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted) browser_->print(&printer);
    print_->setEnabled(true);
}
