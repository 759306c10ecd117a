#include "platform/storage/CompoundFileWriter.h"

#include <fcntl.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-output.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/Err.h"
#include "platform/host/DurableFile.h"
#include "platform/host/RegularFile.h"
#include "platform/storage/StorageErrors.h"
#include "platform/storage/StreamName.h"


namespace {

// The errno value a libgsf output recorded with its error (its stdio sink records the
// one of the failed call); 0 when it has none.
int OutputErrorCode(GsfOutput* output) {
    const GError* error = output ? gsf_output_error(output) : nullptr;
    return error ? error->code : 0;
}

}  // namespace

CompoundFileWriter::CompoundFileWriter(const std::filesystem::path& target) : target_(ResolveWriteTarget(target)) {
    if (target_.empty() && !target.filename().empty()) throw StorageErr(kStorageCannotCreate, ELOOP);
    if (target_.filename().empty()) throw StorageErr(kStorageCannotCreate, ENOENT);
    const int fd = CreateTemporaryBeside(target_, temporary_);
    if (fd < 0) throw StorageErr(kStorageCannotCreate, errno);
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        const int error = errno;
        ::unlink(temporary_.c_str());
        ::close(fd);
        throw StorageErr(kStorageCannotCreate, error);
    }
    sink_.reset(gsf_output_stdio_new_FILE(temporary_.c_str(), file_, TRUE));
    if (sink_) root_.reset(gsf_outfile_msole_new(sink_.get()));
    if (!root_) {
        CloseFileAndRemoveTemporary();
        throw Err(kStorageCannotCreate);
    }
}

CompoundFileWriter::~CompoundFileWriter() { Abandon(); }

bool CompoundFileWriter::HasStream(const std::string& name) const {
    return std::any_of(names_.begin(), names_.end(),
                       [&](const std::string& written) { return SameStreamName(written, name); });
}

void CompoundFileWriter::CheckWritable(const std::string& name) const {
    if (!IsOpen()) throw Err(kStorageClosed);
    CheckStreamName(name);
    if (HasStream(name)) throw Err(kStorageNameDuplicate);
    if (failed_) throw Err(kStorageCannotWrite);
}

void CompoundFileWriter::WriteStream(const std::string& name, std::string_view bytes) {
    CheckWritable(name);

    GsfObject<GsfOutput> stream(gsf_outfile_new_child(root_.get(), name.c_str(), FALSE));
    bool written = stream != nullptr;
    if (written && !bytes.empty())
        written = gsf_output_write(stream.get(), bytes.size(), reinterpret_cast<const guint8*>(bytes.data()));
    if (stream) written = gsf_output_close(stream.get()) && written;
    if (!written) Fail(OutputErrorCode(sink_.get()));
    names_.push_back(name);
}

void CompoundFileWriter::Fail(int systemError) {
    failed_ = true;
    if (systemError_ == 0) systemError_ = systemError;
    throw StorageErr(kStorageCannotWrite, systemError_);
}

void CompoundFileWriter::WriteStreamFromFile(const std::string& name, const std::filesystem::path& source) {
    CheckWritable(name);
    const int fd = OpenRegularFileForReading(source);
    if (fd < 0) throw StorageErr(kStorageSourceUnreadable, errno);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    // Pieces of 1 MiB: large enough that the stdio sink passes them straight to write(2),
    // small enough to stay in the cache while they are copied.
    copyBuffer_.resize(std::size_t(1) << 20);

    GsfObject<GsfOutput> stream(gsf_outfile_new_child(root_.get(), name.c_str(), FALSE));
    bool written = stream != nullptr;
    int readError = 0;
    while (written) {
        const ssize_t got = ::read(fd, copyBuffer_.data(), copyBuffer_.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            readError = got < 0 ? errno : 0;
            break;
        }
        written = gsf_output_write(stream.get(), std::size_t(got), reinterpret_cast<const guint8*>(copyBuffer_.data()));
    }
    ::close(fd);
    if (stream) written = gsf_output_close(stream.get()) && written;
    if (readError != 0) {
        failed_ = true;
        throw StorageErr(kStorageSourceUnreadable, readError);
    }
    if (!written) Fail(OutputErrorCode(sink_.get()));
    names_.push_back(name);
}

void CompoundFileWriter::Commit() {
    if (!IsOpen()) throw Err(kStorageClosed);
    int error = systemError_;
    auto step = [&error](bool ok) {
        if (!ok && error == 0) error = errno;
        return ok;
    };
    bool ok = !failed_ && gsf_output_close(GSF_OUTPUT(root_.get()));
    // Closing the root normally closes the sink as well. The storage does not pass on
    // the sink's write failures (a full disk), so the sink's own error is asked too.
    if (!gsf_output_is_closed(sink_.get())) ok = gsf_output_close(sink_.get()) && ok;
    ok = ok && gsf_output_error(sink_.get()) == nullptr;
    if (!ok && error == 0) error = OutputErrorCode(sink_.get());
    ReleaseLibraryObjects();

    // The whole file reaches the disk before it replaces the old one, and the folder
    // after the rename: a save that a power cut can undo is worse for a measurement
    // record than a save that takes a few more milliseconds. The file stays open (and
    // locked, so no other save takes it for a stale temporary) until it is renamed.
    ok = ok && step(std::fflush(file_) == 0 && !std::ferror(file_));
    ok = ok && step(SyncTemporary(::fileno(file_), target_));
    ok = ok && step(ReplaceWithTemporary(temporary_, target_));
    if (!ok) ::unlink(temporary_.c_str());
    // Once renamed, the content is on the disk: the close cannot lose it any more.
    std::fclose(file_);
    file_ = nullptr;
    temporary_.clear();
    if (!ok) {
        systemError_ = error;
        throw StorageErr(kStorageCannotWrite, error);
    }
}

void CompoundFileWriter::Abandon() {
    if (!IsOpen()) return;
    CloseFileAndRemoveTemporary();
}

void CompoundFileWriter::ReleaseLibraryObjects() {
    // The root goes first: it holds a reference to the sink and may still write to it.
    root_.reset();
    sink_.reset();
}

void CompoundFileWriter::CloseFileAndRemoveTemporary() {
    ReleaseLibraryObjects();
    // Removed while still open and locked, so no other save's clean-up meets it.
    ::unlink(temporary_.c_str());
    if (file_) std::fclose(file_);
    file_ = nullptr;
    temporary_.clear();
}
