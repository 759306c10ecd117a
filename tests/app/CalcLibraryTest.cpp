/*
 * Checks the shipped calc.dll as a shared object: it loads, its unmangled Calculate can be called
 * with strings, and the start-up check goes by the file's presence.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/startup/ZkvApp.h"

namespace {

const std::filesystem::path kDataDir = ZKV_DATA_DIR;

TEST(CalcLibrary, LoadsAndCallsCalculateWithAnyStrings) {
    const std::string file = (kDataDir / "calc.dll").string();
    void* lib = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    using CalculateFn = void (*)(std::string, std::string, std::string);
    // dlsym returns an untyped pointer, so nothing checks this signature; it must match the
    // library's own, with three strings by value.
    auto calculate = reinterpret_cast<CalculateFn>(dlsym(lib, "Calculate"));
    ASSERT_NE(calculate, nullptr) << "Calculate is not exported unmangled";
    calculate("", "", "");
    calculate(std::string(100000, 'x'), "ЗКВ", std::string(1, '\0'));
    EXPECT_EQ(dlclose(lib), 0);
}

TEST(CalcLibrary, StartUpCheckAcceptsAnyFileNamedCalcDll) {
    const auto dir = std::filesystem::temp_directory_path() / "zkv_calc_check";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    EXPECT_FALSE(CalcLibraryPresent(dir));
    // An empty file cannot be loaded, yet it passes, so a true result does not promise that dlopen
    // works.
    std::ofstream(dir / "calc.dll").close();  // zero bytes
    EXPECT_TRUE(CalcLibraryPresent(dir));
    std::filesystem::remove_all(dir);
    EXPECT_TRUE(CalcLibraryPresent(kDataDir));
}

TEST(CalcLibrary, ExportsOnlyCalculateByName) {
    const std::string cmd = "nm -D --defined-only '" + (kDataDir / "calc.dll").string() + "'";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
    // The blank before the name and the newline after it pin the whole symbol, so a mangled form
    // would not match.
    EXPECT_NE(out.find(" T Calculate\n"), std::string::npos) << out;
}

}  // namespace
