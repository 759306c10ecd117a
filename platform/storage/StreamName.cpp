/*
 * Vets UTF-8 element names and compares them, going through QString so that length and letter case
 * are judged on UTF-16 text.
 */
#include "platform/storage/StreamName.h"

#include <QString>
#include <QStringDecoder>

#include "platform/Err.h"
#include "platform/storage/StorageErrors.h"

namespace {

bool IsValidUtf8(const std::string& text) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(QByteArrayView(text.data(), qsizetype(text.size())));
    return !decoder.hasError();
}

}  // namespace

void CheckStreamName(const std::string& name) {
    if (name.empty()) throw Err(kStorageNameEmpty);
    // The explicit length 5 keeps the NUL in the set. Validity is tested before the length because
    // conversion to QString would replace malformed bytes.
    if (name.find_first_of(std::string("/\\:!\0", 5)) != std::string::npos || !IsValidUtf8(name))
        throw Err(kStorageNameBadChar);
    if (QString::fromStdString(name).size() > kMaxStreamNameLength) throw Err(kStorageNameTooLong);
}

bool SameStreamName(const std::string& a, const std::string& b) {
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}
