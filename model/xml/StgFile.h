// StgFile: one project or fragment file seen as named streams. Writing goes into a new
// file that replaces the old one only on Commit; reading copies whole streams into memory.
// Owned by the object whose file it is (the project settings, a fragment manager).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/xml/XmlDoc.h"
#include "platform/storage/ByteBlock.h"

class CompoundFileReader;
class CompoundFileWriter;

class StgFile {
public:
    StgFile();
    ~StgFile();
    StgFile(const StgFile&) = delete;
    StgFile& operator=(const StgFile&) = delete;

    // The fragment document: WriteXml stores its written lines, OpenXml loads its read lines.
    XmlDoc xml;

    // Errors are Err with the fixed texts named below. Where the reason is known (the
    // system's answer, a damaged file, the stream that could not be read) the text is that
    // reason in Russian with what to do (StgFileMessages), and the fixed text goes to the
    // standard error output.

    // --- writing (Create, the writers, then Commit; Close without Commit keeps the old file) ---
    // Starts a new file that will replace `path`. Err "Failed StgCreateStorageEx".
    void Create(const std::filesystem::path& path);
    // The stream "xml": the header line and each written line of `xml`, each ending in LF.
    void WriteXml();
    // A stream holding exactly these bytes. Err "Failed CreateStream" for a name that
    // cannot be stored or was written already (letter case ignored), "Failed WriteStream".
    void WriteStream(std::string_view bytes, const std::string& name);
    // A text stream: the UTF-8 text stored as windows-1251 bytes, no terminator.
    void WriteTextStream(const std::string& text, const std::string& name);
    // The bytes of a file, unless a stream of that name was written already (then
    // nothing happens). Err "Failed Write to StreamF" when the file cannot be read.
    void CopyFileToStream(const std::filesystem::path& filePath, const std::string& name);
    // The same for bytes held in memory.
    void CopyBytesToStream(std::string_view bytes, const std::string& name);
    // True when this name (letter case ignored) was written in the current file.
    bool HasWritten(const std::string& name) const;
    // The names written so far, in write order.
    std::vector<std::string> WrittenNames() const;
    // Finishes the file and puts it in place. Err "Failed Commit"; the old file stays.
    void Commit();

    // --- reading ---
    // Opens an existing file read-only. Err "Failed StgOpenStorage".
    void Open(const std::filesystem::path& path);
    // Opens the file and loads its stream "xml" into `xml`. Errs "Failed StgOpenStorage",
    // "Failed OpenXmlStream", "Failed Read Xml".
    void OpenXml(const std::filesystem::path& path);
    // All bytes of a stream. Errs "Failed OpenWXmlStream", "Failed Read Xml".
    std::string ReadStream(const std::string& name) const;
    // A text stream as UTF-8. Errs "Failed OpenWCStringStream", "Failed Read CString".
    std::string ReadTextStream(const std::string& name) const;
    // The bytes of a picture stream, read once into the block they stay in. Err
    // "Failed OpenStream".
    ByteBlock OpenStream(const std::string& name) const;
    bool HasStream(const std::string& name) const;
    // The stream names of the open file (directory order).
    std::vector<std::string> StreamNames() const;
    // The names of the sub-storages of its root (directory order).
    std::vector<std::string> StorageNames() const;

    // The streams and sub-storages of the root of the open file that no read asked for
    // since it was opened (directory order): what a reading of the file passed over.
    std::vector<std::string> UnaskedEntries() const;

    // Ends reading, or abandons an uncommitted write. Removes the written lines of `xml`.
    void Close();
    bool IsOpen() const { return writer_ || reader_; }

private:
    std::string ReadOrThrow(const std::string& name, const char* missingText, const char* readText) const;
    const CompoundFileReader& ReaderOf(const std::string& name, const char* missingText) const;
    CompoundFileWriter& Writer(const char* errorText) const;

    std::unique_ptr<CompoundFileWriter> writer_;
    std::unique_ptr<CompoundFileReader> reader_;
    std::filesystem::path path_;  // the file being written or read, for the messages
    // The names reads asked for since the file was opened, found or not.
    mutable std::vector<std::string> asked_;
};
