#include "app/print/PdfFileOutput.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryFile>
#include <cerrno>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "app/print/AppPrinter.h"
#include "model/xml/StgFileMessages.h"
#include "platform/ErrDetailLog.h"
#include "platform/host/DurableFile.h"
#include "platform/host/HostServices.h"

namespace {

// The PDF writer ends a document with its end-of-file marker; a document cut short by a
// failed write of the staging file lacks it.
bool IsWholePdf(std::string_view bytes) {
    constexpr std::string_view kStart = "%PDF-", kEnd = "%%EOF";
    if (!bytes.starts_with(kStart)) return false;
    const std::string_view tail = bytes.substr(bytes.size() > 64 ? bytes.size() - 64 : 0);
    return tail.find(kEnd) != std::string_view::npos;
}

// The question of the toolkit's save chooser, in the words its catalogue gives it.
std::string ReplaceQuestion(const QString& file) {
    const QString name = QFileInfo(file).fileName();
    return QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?")
        .arg(name)
        .toStdString();
}

std::string TemporaryFolder() { return "«" + QDir::tempPath().toStdString() + "»"; }

}  // namespace

PdfFileOutput::PdfFileOutput(QPrinter& printer) : printer_(printer) {
    if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty()) return;
    chosen_ = printer.outputFileName();
    staging_ = std::make_unique<QTemporaryFile>(QDir::tempPath() + "/zkv-print-XXXXXX.pdf");
    if (!staging_->open()) {
        staging_.reset();
        refusal_ = "Не удалось подготовить документ для печати во временной папке " + TemporaryFolder() + ".";
        return;
    }
    printer.setOutputFileName(staging_->fileName());
}

PdfFileOutput::~PdfFileOutput() {
    if (staging_) printer_.setOutputFileName(chosen_);
}

bool PdfFileOutput::ReplaceAgreed() const {
    if (!staging_) return true;
    std::error_code ec;
    // The print dialog that chose the file may have asked already; it answers for one print.
    const bool agreedInDialog = TakeReplaceAgreedInDialog(chosen_);
    if (!std::filesystem::is_regular_file(chosen_.toStdString(), ec) || agreedInDialog) return true;
    return Host().MessageBox(ReplaceQuestion(chosen_), "Печать", MsgButtons::YesNo, MsgIcon::Warning) ==
           MsgAnswer::Yes;
}

std::string PdfFileOutput::Commit(bool printed) {
    if (!staging_ || !printed) return {};
    const std::filesystem::path target = chosen_.toStdString();
    const std::string notPrinted = "Печать в файл «" + target.string() + "» не выполнена.\n";
    // The writer wrote the staging file through a handle of its own: read it afresh.
    QFile staged(staging_->fileName());
    QByteArray bytes;
    if (staged.open(QIODevice::ReadOnly)) bytes = staged.readAll();
    const std::string_view document(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (!IsWholePdf(document)) {
        std::error_code ec;
        const bool kept = std::filesystem::exists(target, ec);
        return notPrinted + "Документ для печати не записан целиком во временную папку " + TemporaryFolder() +
               " (нет места на диске?)." + (kept ? " Прежний файл не изменён." : "");
    }
    if (WriteFileDurably(target, document)) return {};
    const int error = errno;
    return notPrinted + LogDetailAndGetMessage(SaveFailure(target, error, "printed document not written"));
}
