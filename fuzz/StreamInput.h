// StreamInput: how the container-reading fuzz targets turn arbitrary bytes into a file.
// Input that starts with the compound-file signature is written as it stands; any other
// input is cut at each "\n--\n" into the given streams of a valid compound file, so the
// readers behind the container get exercised too.
#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string_view>

#include "model/xml/StgFile.h"
#include "platform/Err.h"

namespace fuzz {

inline constexpr std::string_view kCompoundSignature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

inline void WriteStreams(const std::filesystem::path& file, std::string_view bytes,
                         std::initializer_list<const char*> names) {
    StgFile stg;
    stg.Create(file);
    std::size_t start = 0;
    for (const char* name : names) {
        if (start > bytes.size()) break;
        const std::size_t end = bytes.find("\n--\n", start);
        stg.WriteStream(bytes.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start), name);
        if (end == std::string_view::npos) break;
        start = end + 4;
    }
    stg.Commit();
}

// The input as a file; false when even a valid container could not be written.
inline bool WriteInput(const std::filesystem::path& file, std::string_view bytes,
                       std::initializer_list<const char*> names) {
    try {
        if (bytes.starts_with(kCompoundSignature)) {
            std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        } else {
            WriteStreams(file, bytes, names);
        }
    } catch (const Err&) {
        return false;
    }
    return true;
}

}  // namespace fuzz
