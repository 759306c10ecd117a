// CompoundFileWriter: writes a new compound file, one whole stream at a time, into a
// temporary file beside the target that replaces the target only when Commit succeeds.
// A target that is a symbolic link is written through to the file it names.
#pragma once

#include <gsf/gsf-fwd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/GsfObject.h"

class CompoundFileWriter {
public:
    // Creates the temporary file in the folder of the file the target names (the target
    // itself, or the file a symbolic link points to). Throws StorageErr(kStorageCannotCreate)
    // with the system's reason when it cannot be made (missing folder ENOENT, no right to
    // write there EACCES, empty file name, a link loop ELOOP), when the target is a read-only
    // file (no write bit, or not the user's to write: EACCES) and when it is no regular
    // file (EISDIR, EINVAL).
    explicit CompoundFileWriter(const std::filesystem::path& target);
    // Without a successful Commit the temporary file is removed and the target is untouched.
    ~CompoundFileWriter();
    CompoundFileWriter(const CompoundFileWriter&) = delete;
    CompoundFileWriter& operator=(const CompoundFileWriter&) = delete;

    // Stores a stream in the root storage with all of its bytes. The name is checked
    // first (CheckStreamName; kStorageNameDuplicate when it repeats an earlier name,
    // ignoring letter case), so a refused name writes nothing. A failing write throws
    // StorageErr(kStorageCannotWrite) with the system's reason (ENOSPC for a full disk)
    // and the file can no longer be committed.
    // Throws Err(kStorageClosed) after Commit or Abandon.
    void WriteStream(const std::string& name, std::string_view bytes);

    // The same with the bytes of a file, read in pieces through one buffer (a picture of
    // many megabytes is never held twice). StorageErr(kStorageSourceUnreadable) with the
    // system's reason when the file cannot be opened or is no regular file (nothing is
    // written then) or fails while being read (the file can then no longer be committed).
    void WriteStreamFromFile(const std::string& name, const std::filesystem::path& source);

    // True when a stream of this name (ignoring letter case) was written.
    bool HasStream(const std::string& name) const;
    // The names written so far, in write order.
    const std::vector<std::string>& StreamNames() const { return names_; }

    // Finishes the file, flushes it to disk and renames it over the target. On any
    // failure the temporary file is removed, the old target stays as it was and
    // StorageErr(kStorageCannotWrite) is thrown with the reason of the first failure.
    // Either way the writer is closed afterwards.
    void Commit();
    // Drops everything written; the target stays as it was.
    void Abandon();

    bool IsOpen() const { return file_ != nullptr; }

private:
    void CheckWritable(const std::string& name) const;
    // Marks the file as failed and throws StorageErr(kStorageCannotWrite) with the reason.
    [[noreturn]] void Fail(int systemError);
    void ReleaseLibraryObjects();
    void CloseFileAndRemoveTemporary();

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    FILE* file_ = nullptr;  // the temporary file; libgsf writes through it
    GsfObject<GsfOutput> sink_;
    GsfObject<GsfOutfile> root_;
    std::vector<std::string> names_;
    std::vector<char> copyBuffer_;  // reused by every file copied into this file
    bool failed_ = false;
    int systemError_ = 0;  // the errno value of the first failed write
};
