// StorageErrors: the fixed texts of every `Err` the compound-file layer throws, so the
// layers above can tell the cases apart or replace the text with their own.
#pragma once

#include "platform/Err.h"

// The `Err` the layer throws where the system gave a reason: the errno value of the call
// that failed (0 when none is known), so the layers above can tell the user why.
class StorageErr : public Err {
public:
    StorageErr(const char* text, int systemError) : Err(text), systemError_(systemError) {}
    int SystemError() const { return systemError_; }

private:
    int systemError_ = 0;
};

// Opening a file for reading.
inline constexpr const char* kStorageCannotOpen = "Cannot open the compound file";
inline constexpr const char* kStorageNotCompound = "The file is not a compound file";
inline constexpr const char* kStorageDamaged = "The compound file is damaged";
inline constexpr const char* kStorageNoStream = "The compound file has no stream of that name";

// Writing a new file.
inline constexpr const char* kStorageCannotCreate = "Cannot create the compound file";
inline constexpr const char* kStorageCannotWrite = "Cannot write the compound file";
inline constexpr const char* kStorageSourceUnreadable = "Cannot read the file to be stored";
inline constexpr const char* kStorageClosed = "The compound file is already closed";

// Stream names (checked before anything is written).
inline constexpr const char* kStorageNameEmpty = "The stream name is empty";
inline constexpr const char* kStorageNameTooLong = "The stream name is longer than 31 characters";
inline constexpr const char* kStorageNameBadChar = "The stream name holds a forbidden character";
inline constexpr const char* kStorageNameDuplicate = "The compound file already holds a stream of that name";
