// TempHome: points HOME (and the XDG configuration folder) at a fresh temporary folder
// for one test, so the user's Documents folder is a new one there; restored afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "common/TempFolder.h"

class TempHome {
public:
    TempHome() : folder_("zkv-home") {
        Set("HOME", folder_.Path().string(), home_);
        Set("XDG_CONFIG_HOME", (folder_ / ".config").string(), config_);
    }
    ~TempHome() {
        Restore("HOME", home_);
        Restore("XDG_CONFIG_HOME", config_);
    }
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::filesystem::path& Path() const { return folder_.Path(); }
    // Where the program finds the user's Documents folder under this home.
    std::filesystem::path Documents() const { return folder_ / "Documents"; }

private:
    static void Set(const char* name, const std::string& value, std::optional<std::string>& saved) {
        if (const char* old = std::getenv(name)) saved = old;
        ::setenv(name, value.c_str(), 1);
    }
    static void Restore(const char* name, const std::optional<std::string>& saved) {
        if (saved) ::setenv(name, saved->c_str(), 1);
        else ::unsetenv(name);
    }

    TempFolder folder_;
    std::optional<std::string> home_, config_;
};
