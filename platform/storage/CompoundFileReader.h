// CompoundFileReader: opens an existing compound file read-only and reads whole streams
// of its root storage by name. Owned by whoever reads the file; keeps the file open.
#pragma once

#include <gsf/gsf-fwd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/storage/ByteBlock.h"
#include "platform/storage/GsfObject.h"

class CompoundFileReader {
public:
    // Throws Err: kStorageCannotOpen (missing, a folder, unreadable), kStorageNotCompound
    // (no compound-file signature), kStorageDamaged (signature present, but the header,
    // allocation tables or directory cannot be read, as in a truncated file).
    explicit CompoundFileReader(const std::filesystem::path& path);
    ~CompoundFileReader();
    CompoundFileReader(const CompoundFileReader&) = delete;
    CompoundFileReader& operator=(const CompoundFileReader&) = delete;

    // The names of the streams of the root storage (UTF-8), in directory order, which
    // is not the order they were written in. Sub-storages are not listed.
    const std::vector<std::string>& StreamNames() const { return names_; }
    // The names of the sub-storages of the root storage (UTF-8), in directory order.
    const std::vector<std::string>& StorageNames() const { return storageNames_; }
    // True when the root storage holds a stream of this name, ignoring letter case.
    bool HasStream(const std::string& name) const;
    // All bytes of the named stream (an exact match first, then ignoring letter case).
    // Throws Err(kStorageNoStream) when there is none, Err(kStorageDamaged) when its
    // data cannot be read.
    std::string ReadStream(const std::string& name) const;
    // The same bytes read once straight into a block of their size (no zero fill, no
    // copy): the form picture streams are held in.
    ByteBlock ReadStreamBytes(const std::string& name) const;

private:
    int FindStream(const std::string& name) const;
    // The named stream opened for reading, with its size checked against the file's.
    GsfObject<GsfInput> OpenStreamInput(const std::string& name, std::size_t& size) const;
    // Reads `size` bytes of the opened stream into `into`; Err(kStorageDamaged) on failure.
    static void ReadInput(GsfInput* stream, std::size_t size, char* into);

    GsfObject<GsfInput> input_;
    GsfObject<GsfInfile> root_;
    std::int64_t fileSize_ = 0;
    std::vector<std::string> names_;
    std::vector<std::string> storageNames_;
    std::vector<int> childIndex_;  // index in the root storage of each listed stream
};
