/*
 * Guards a single writer or reader of a compound file and turns the failures caught from it into
 * user messages. Create and Open both begin with Close, so one object either writes or reads, and
 * earlier state is dropped first. Writes pass through Writer, which refuses to work without an
 * open writer; reads pass through ReaderOf, which records the name asked for before looking it up.
 * UnaskedEntries later compares that record with the directory. The fixed texts travel as the
 * detail of a fuller message, or alone when no reason is known.
 */
#include "model/xml/StgFile.h"

#include "model/xml/StgFileMessages.h"
#include "platform/Err.h"
#include "platform/storage/CompoundFileReader.h"
#include "platform/storage/CompoundFileWriter.h"
#include "platform/storage/StorageErrors.h"
#include "platform/storage/StreamName.h"
#include "platform/text/Codepage.h"

#include <algorithm>

namespace {

constexpr const char* kFailedCreateStorage = "Failed StgCreateStorageEx";
constexpr const char* kFailedOpenStorage = "Failed StgOpenStorage";
constexpr const char* kFailedOpenXmlStream = "Failed OpenXmlStream";
constexpr const char* kFailedReadXml = "Failed Read Xml";
constexpr const char* kFailedOpenWXml = "Failed OpenWXmlStream";
constexpr const char* kFailedOpenText = "Failed OpenWCStringStream";
constexpr const char* kFailedReadText = "Failed Read CString";
constexpr const char* kFailedOpenStream = "Failed OpenStream";
constexpr const char* kFailedCreateStream = "Failed CreateStream";
constexpr const char* kFailedWriteStream = "Failed WriteStream";
constexpr const char* kFailedWriteFile = "Failed Write to StreamF";
constexpr const char* kFailedCommit = "Failed Commit";

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares the reader
// and writer, and unique_ptr needs the complete types to delete them.
StgFile::StgFile() = default;
StgFile::~StgFile() = default;

void StgFile::Create(const std::filesystem::path& path) {
    // Close also clears `xml`, so the document has to be filled after Create, not before it.
    Close();
    try {
        writer_ = std::make_unique<CompoundFileWriter>(path);
    } catch (const StorageErr& e) {
        throw SaveFailure(path, e.SystemError(), kFailedCreateStorage);
    } catch (const Err&) {
        throw Err(kFailedCreateStorage);
    }
    // Set only once the writer exists; later save failures name this path.
    path_ = path;
}

// A writer can exist and no longer be open, so both conditions are tested. The caller passes the
// text of its own step for the error.
CompoundFileWriter& StgFile::Writer(const char* errorText) const {
    if (!writer_ || !writer_->IsOpen()) throw Err(errorText);
    return *writer_;
}

void StgFile::WriteXml() { WriteStream(xml.ToString(), "xml"); }

void StgFile::WriteStream(std::string_view bytes, const std::string& name) {
    CompoundFileWriter& writer = Writer(kFailedCreateStream);
    try {
        CheckStreamName(name);
    } catch (const Err&) {
        throw Err(kFailedCreateStream);
    }
    // Here a duplicate name is an error, while the two Copy methods return quietly before they get
    // this far.
    if (writer.HasStream(name)) throw Err(kFailedCreateStream);
    try {
        writer.WriteStream(name, bytes);
    } catch (const StorageErr& e) {
        throw SaveFailure(path_, e.SystemError(), kFailedWriteStream);
    } catch (const Err&) {
        throw Err(kFailedWriteStream);
    }
}

void StgFile::WriteTextStream(const std::string& text, const std::string& name) {
    WriteStream(Utf8ToCp1251(text), name);
}

void StgFile::CopyFileToStream(const std::filesystem::path& filePath, const std::string& name) {
    CompoundFileWriter& writer = Writer(kFailedCreateStream);
    // Tested before the name check and before the file is touched: a picture used twice is stored
    // once, and the first content stays.
    if (writer.HasStream(name)) return;
    try {
        CheckStreamName(name);
    } catch (const Err&) {
        throw Err(kFailedCreateStream);
    }
    try {
        writer.WriteStreamFromFile(name, filePath);
    } catch (const StorageErr& e) {
        // The file to be stored (a photograph moved or deleted since it was loaded), or
        // the file being written.
        if (e.Message() == kStorageSourceUnreadable)
            throw OpenFailure(filePath, e.SystemError(), false, kFailedWriteFile);
        // Any other storage failure concerns the file being written, so the message names path_
        // and not filePath.
        throw SaveFailure(path_, e.SystemError(), kFailedWriteStream);
    } catch (const Err&) {
        throw Err(kFailedWriteStream);
    }
}

void StgFile::CopyBytesToStream(std::string_view bytes, const std::string& name) {
    if (Writer(kFailedCreateStream).HasStream(name)) return;
    WriteStream(bytes, name);
}

bool StgFile::HasWritten(const std::string& name) const { return writer_ && writer_->HasStream(name); }

std::vector<std::string> StgFile::WrittenNames() const {
    return writer_ ? writer_->StreamNames() : std::vector<std::string>{};
}

// The writer object is kept afterwards, so IsOpen() still answers true until Close.
void StgFile::Commit() {
    CompoundFileWriter& writer = Writer(kFailedCommit);
    try {
        writer.Commit();
    } catch (const StorageErr& e) {
        throw SaveFailure(path_, e.SystemError(), kFailedCommit);
    } catch (const Err&) {
        throw Err(kFailedCommit);
    }
}

void StgFile::Open(const std::filesystem::path& path) {
    Close();
    try {
        reader_ = std::make_unique<CompoundFileReader>(path);
    } catch (const StorageErr& e) {
        throw OpenFailure(path, e.SystemError(), false, kFailedOpenStorage);
    } catch (const Err& e) {
        // No system error is known here, so 0 is passed and the flag picks the wording:
        // kStorageNotCompound gives "not a file of this program", any other text gives "damaged".
        throw OpenFailure(path, 0, e.Message() != kStorageNotCompound, kFailedOpenStorage);
    }
    path_ = path;
}

void StgFile::OpenXml(const std::filesystem::path& path) {
    Open(path);
    // If the stream is missing or unreadable this throws with the reader still open; the file
    // stays open until Close or the next Create or Open.
    xml.LoadStream(ReadOrThrow("xml", kFailedOpenXmlStream, kFailedReadXml));
}

const CompoundFileReader& StgFile::ReaderOf(const std::string& name, const char* missingText) const {
    if (!reader_) throw Err(missingText);
    // Recorded before the lookup, so a name that is not found still counts as asked. This is why
    // asked_ is mutable: the reading methods are const.
    asked_.push_back(name);
    if (!reader_->HasStream(name)) throw StreamFailure(name, true, missingText);
    return *reader_;
}

std::string StgFile::ReadOrThrow(const std::string& name, const char* missingText, const char* readText) const {
    const CompoundFileReader& reader = ReaderOf(name, missingText);
    try {
        return reader.ReadStream(name);
    } catch (const Err&) {
        throw StreamFailure(name, false, readText);
    }
}

std::string StgFile::ReadStream(const std::string& name) const {
    return ReadOrThrow(name, kFailedOpenWXml, kFailedReadXml);
}

std::string StgFile::ReadTextStream(const std::string& name) const {
    return Cp1251ToUtf8(ReadOrThrow(name, kFailedOpenText, kFailedReadText));
}

ByteBlock StgFile::OpenStream(const std::string& name) const {
    const CompoundFileReader& reader = ReaderOf(name, kFailedOpenStream);
    try {
        return reader.ReadStreamBytes(name);
    } catch (const Err&) {
        throw StreamFailure(name, false, kFailedOpenStream);
    }
}

// Does not go through ReaderOf: merely testing for a stream leaves it among the unasked ones.
bool StgFile::HasStream(const std::string& name) const { return reader_ && reader_->HasStream(name); }

std::vector<std::string> StgFile::StreamNames() const {
    return reader_ ? reader_->StreamNames() : std::vector<std::string>{};
}

std::vector<std::string> StgFile::StorageNames() const {
    return reader_ ? reader_->StorageNames() : std::vector<std::string>{};
}

// Streams come first, then sub-storages. With streams "xml" and "p1", a sub-storage "s" and only
// "xml" read, the answer is "p1", "s". With no open reader both lists are empty, and so is the
// result.
std::vector<std::string> StgFile::UnaskedEntries() const {
    std::vector<std::string> unasked;
    for (const auto& names : {StreamNames(), StorageNames()})
        for (const std::string& name : names)
            if (std::none_of(asked_.begin(), asked_.end(), [&](const std::string& a) { return SameStreamName(a, name); }))
                unasked.push_back(name);
    return unasked;
}

void StgFile::Close() {
    // Only a writer that is still open is abandoned; one that is no longer open is just released.
    if (writer_ && writer_->IsOpen()) writer_->Abandon();
    writer_.reset();
    reader_.reset();
    // The record belongs to one opened file; names kept from the previous one would hide unread
    // entries of the next.
    asked_.clear();
    path_.clear();
    xml.Clear();
}
