// Test main: one QApplication for the whole program, on the offscreen platform, so
// widget tests and painting run without a display. The whole run gets a private home
// and configuration folder, so no test reads or writes the user's own settings profile
// (its recent-file list, its toolbar layout) or leaves files in the user's home; the
// program started by the start-up tests inherits them. Started by ChildRun in child mode,
// the program runs only the child's body, in the environment its parent gave it.
#include <QApplication>
#include <QImageReader>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "common/ChildRun.h"

namespace {

// A fresh folder under the system's temporary folder, removed when the run ends.
class PrivateHome {
public:
    PrivateHome() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zkv-test-home-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) return;
        folder_ = pattern;
        Point("HOME", folder_);
        Point("XDG_CONFIG_HOME", folder_ / ".config");
        Point("XDG_DATA_HOME", folder_ / ".local/share");
        Point("XDG_CACHE_HOME", folder_ / ".cache");
        Point("XDG_STATE_HOME", folder_ / ".local/state");
    }
    ~PrivateHome() {
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

private:
    static void Point(const char* name, const std::filesystem::path& dir) {
        std::error_code ignored;
        std::filesystem::create_directories(dir, ignored);
        ::setenv(name, dir.c_str(), 1);
    }

    std::filesystem::path folder_;
};

}  // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> child = RunChildBodyWhenAsked(argc, argv)) return *child;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const PrivateHome home;
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QImageReader::setAllocationLimit(0);
    return RUN_ALL_TESTS();
}
