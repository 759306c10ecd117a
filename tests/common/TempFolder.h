// TempFolder: a fresh empty folder under the system's temporary folder for one test,
// removed with everything in it when the object goes.
#pragma once

#include <filesystem>
#include <string>

class TempFolder {
public:
    explicit TempFolder(const std::string& label = "zkv");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};
