/*
 * Opens the file once, checks its signature on that descriptor and hands the same descriptor to
 * libgsf, whose root storage is then scanned into name lists. A stream's name goes into names_ and
 * its position into childIndex_, so the two vectors must grow together; a storage's name goes into
 * storageNames_ alone. Each later read finds the name, opens the child afresh by its stored
 * position, checks its size and fills a buffer of that size in one call.
 */
#include "platform/storage/CompoundFileReader.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>

#include "platform/Err.h"
#include "platform/host/RegularFile.h"
#include "platform/storage/StorageErrors.h"
#include "platform/storage/StreamName.h"

namespace {

constexpr std::array<unsigned char, 8> kSignature{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

// Reads the first bytes of the open file: true when they are the compound-file signature.
bool HasCompoundSignature(int fd) {
    std::array<unsigned char, 8> head{};
    std::size_t done = 0;
    while (done < head.size()) {
        // pread leaves the file offset at 0, where libgsf later starts. A short read is continued:
        // after 3 bytes, the next call asks for 5 at offset 3.
        const ssize_t got = ::pread(fd, head.data() + done, head.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        // Zero means the file ends before 8 bytes, so an empty or tiny file counts as having no
        // signature.
        if (got <= 0) return false;
        done += static_cast<std::size_t>(got);
    }
    return head == kSignature;
}

void ThrowAndFree(GError*& error, const char* text) {
    g_clear_error(&error);
    throw Err(text);
}

// libgsf reads the file through the descriptor that was checked to be a regular file;
// the stdio input takes the stream over and closes it.
GsfInput* InputOver(UniqueFd fd, const std::filesystem::path& path) {
    FILE* file = ::fdopen(fd.Get(), "rb");
    if (!file) throw StorageErr(kStorageCannotOpen, errno);
    // From here the FILE owns the descriptor; keeping it in fd as well would close it twice. If
    // fdopen fails, fd still closes it.
    fd.Release();
    GsfInput* input = gsf_input_stdio_new_FILE(path.c_str(), file, FALSE);
    if (!input) {
        std::fclose(file);
        throw Err(kStorageCannotOpen);
    }
    return input;
}

}  // namespace

CompoundFileReader::CompoundFileReader(const std::filesystem::path& path) {
    GsfQuietLog quiet;
    UniqueFd fd(OpenRegularFileForReading(path));
    if (!fd.IsOpen()) throw StorageErr(kStorageCannotOpen, errno);
    if (!HasCompoundSignature(fd.Get())) throw Err(kStorageNotCompound);
    input_.reset(InputOver(std::move(fd), path));
    fileSize_ = gsf_input_size(input_.get());

    GError* error = nullptr;
    root_.reset(gsf_infile_msole_new(input_.get(), &error));
    if (!root_) ThrowAndFree(error, kStorageDamaged);

    const int count = gsf_infile_num_children(root_.get());
    if (count < 0) throw Err(kStorageDamaged);
    for (int i = 0; i < count; ++i) {
        const char* name = gsf_infile_name_by_index(root_.get(), i);
        if (!name) throw Err(kStorageDamaged);
        GsfObject<GsfInput> child(gsf_infile_child_by_index(root_.get(), i));
        if (!child) throw Err(kStorageDamaged);
        // A storage answers with its number of children, a stream with -1.
        if (GSF_IS_INFILE(child.get()) && gsf_infile_num_children(GSF_INFILE(child.get())) >= 0) {
            storageNames_.emplace_back(name);
            continue;
        }
        names_.emplace_back(name);
        // The position among all children is kept, not the one among streams: for stream A,
        // storage S, stream B, names_ is A, B and childIndex_ is 0, 2.
        childIndex_.push_back(i);
    }
}

CompoundFileReader::~CompoundFileReader() {
    // The storage is released before the input it reads from.
    root_.reset();
    input_.reset();
}

int CompoundFileReader::FindStream(const std::string& name) const {
    // The exact pass runs over the whole list first, so with "data" and "Data" stored, asking for
    // "Data" gives index 1 and not the earlier near match.
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return int(i);
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (SameStreamName(names_[i], name)) return int(i);
    return -1;
}

bool CompoundFileReader::HasStream(const std::string& name) const { return FindStream(name) >= 0; }

GsfObject<GsfInput> CompoundFileReader::OpenStreamInput(const std::string& name, std::size_t& size) const {
    const int found = FindStream(name);
    if (found < 0) throw Err(kStorageNoStream);
    GsfQuietLog quiet;
    GsfObject<GsfInput> stream(gsf_infile_child_by_index(root_.get(), childIndex_[found]));
    if (!stream) throw Err(kStorageDamaged);
    const gsf_off_t streamSize = gsf_input_size(stream.get());
    // A stream can never hold more bytes than the whole file.
    if (streamSize < 0 || streamSize > fileSize_) throw Err(kStorageDamaged);
    // The value is not negative here, so the cast keeps it. Callers allocate this many bytes, and
    // the check has limited that to the file's length, whatever size a damaged directory entry
    // claims.
    size = static_cast<std::size_t>(streamSize);
    return stream;
}

void CompoundFileReader::ReadInput(GsfInput* stream, std::size_t size, char* into) {
    GsfQuietLog quiet;
    // A null result counts as failure only when bytes were asked for, so an empty stream reads as
    // empty.
    if (size > 0 && !gsf_input_read(stream, size, reinterpret_cast<guint8*>(into))) throw Err(kStorageDamaged);
}

std::string CompoundFileReader::ReadStream(const std::string& name) const {
    std::size_t size = 0;
    GsfObject<GsfInput> stream = OpenStreamInput(name, size);
    std::string bytes(size, '\0');
    ReadInput(stream.get(), size, bytes.data());
    return bytes;
}

ByteBlock CompoundFileReader::ReadStreamBytes(const std::string& name) const {
    std::size_t size = 0;
    GsfObject<GsfInput> stream = OpenStreamInput(name, size);
    ByteBlock bytes(size);
    ReadInput(stream.get(), size, bytes.data());
    return bytes;
}
