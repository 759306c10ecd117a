// ProjectOpenFuzz: opens arbitrary bytes as a project file. Input that starts with the
// compound-file signature is written as it stands; any other input is cut at each "\n--\n"
// into the streams "commonData", "Plan", "info", "xml1", "p.jpg*1", "xml2", "xml3", which
// are stored in a valid compound file first, so the readers behind the container get
// exercised too. The open must end, with or without a message, and never crash.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "model/CommonData.h"
#include "model/Err.h"
#include "model/ManagList.h"
#include "model/ProjectOpen.h"
#include "model/StgFile.h"

namespace {

constexpr std::string_view kSignature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
constexpr const char* kStreams[] = {"commonData", "Plan", "info", "xml1", "p.jpg*1", "xml2", "xml3"};

std::filesystem::path InputFile() {
    return std::filesystem::temp_directory_path() / ("zkv-open-fuzz-" + std::to_string(::getpid()) + ".zkv");
}

void WriteStreams(const std::filesystem::path& file, std::string_view bytes) {
    StgFile stg;
    stg.Create(file);
    std::size_t start = 0;
    for (const char* name : kStreams) {
        if (start > bytes.size()) break;
        const std::size_t end = bytes.find("\n--\n", start);
        stg.WriteStream(bytes.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start), name);
        if (end == std::string_view::npos) break;
        start = end + 4;
    }
    stg.Commit();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto file = InputFile();
    try {
        if (bytes.starts_with(kSignature)) {
            std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        } else {
            WriteStreams(file, bytes);
        }
    } catch (const Err&) {
        return 0;
    }
    CommonData project;
    ManagList photos;
    CameraSettings camera;
    OpenProject(project, photos, camera, nullptr, file.parent_path(), file.string(), {});
    std::filesystem::remove(file);
    return 0;
}
