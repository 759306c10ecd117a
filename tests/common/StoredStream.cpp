/*
 * Opens the compound file anew on each call for one stream.
 */
#include "common/StoredStream.h"

#include "model/xml/StgFile.h"

std::string StreamOf(const std::filesystem::path& file, const std::string& name) {
    StgFile stg;
    stg.Open(file);
    return stg.ReadStream(name);
}
