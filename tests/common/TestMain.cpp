// Test main: one QApplication for the whole program, on the offscreen platform, so
// widget tests and painting run without a display. The whole run gets a private home
// and configuration folder, so no test reads or writes the user's own settings profile
// (its recent-file list, its toolbar layout) or leaves files in the user's home; the
// program started by the start-up tests inherits them. Every test program also draws the
// same pixels on every machine: no style, scale, DPI, theme or glyph-rendering setting of
// the user's shell reaches it, and fontconfig offers it only the fonts the install script
// installs (tests/fontconfig/fonts.conf), not the machine's or the user's choice of fonts;
// the variables cleared are those of tests/shell-look-variables.txt, which ./test.sh reads too.
// Started by ChildRun in child mode, the program runs only the child's body, in the
// environment its parent gave it.
#include <QApplication>
#include <QImageReader>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <sstream>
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

// Settings a shell may export that change how Qt and FreeType draw (the widget style, the
// scale and DPI, the platform theme, glyph rendering, the fontconfig files), one name a
// line in the list ./test.sh clears too. False when the list cannot be read: the run
// would then draw as the shell says.
bool UseFixedLook() {
    std::ifstream list(ZKV_TEST_SOURCE_DIR "/shell-look-variables.txt");
    if (!list) return false;
    std::string line;
    int cleared = 0;
    while (std::getline(list, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        for (std::string name; words >> name; ++cleared) ::unsetenv(name.c_str());
    }
    ::setenv("FONTCONFIG_FILE", ZKV_TEST_SOURCE_DIR "/fontconfig/fonts.conf", 1);
    return cleared > 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> child = RunChildBodyWhenAsked(argc, argv)) return *child;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!UseFixedLook()) {
        std::fprintf(stderr, "cannot read %s\n", ZKV_TEST_SOURCE_DIR "/shell-look-variables.txt");
        return 1;
    }
    const PrivateHome home;
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QImageReader::setAllocationLimit(0);
    return RUN_ALL_TESTS();
}
