/*
 * Both folders derive from the link target of /proc/self/exe, or from the working directory when
 * that link cannot be read.
 */
#include "platform/host/ModulePath.h"

#include <system_error>

std::filesystem::path GetModuleFolder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path(ec);
    return exe.parent_path();
}

std::filesystem::path GetSourceFolder() {
    return GetModuleFolder() / "source" / "";
}
