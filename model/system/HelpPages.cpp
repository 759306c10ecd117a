/*
 * Turns a help topic into a file that exists: the topic is reduced to a bare file name, looked up
 * in the help folder, and replaced by the start page when it is absent.
 */
#include "model/system/HelpPages.h"

#include <system_error>

std::string HelpPageName(const std::string& topic) {
    std::string name = topic;
    // The last "::" counts, so "a::b::/text.htm" leaves "/text.htm" here and "text.htm" once the
    // leading slashes are stripped.
    if (const std::size_t split = name.rfind("::"); split != std::string::npos) name = name.substr(split + 2);
    while (!name.empty() && (name.front() == '/' || name.front() == '\\')) name.erase(0, 1);
    // A plain file name only: the page must lie in the help folder itself.
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "." || name == "..")
        return kHelpStartPage;
    return name;
}

std::optional<std::filesystem::path> HelpPageFor(const std::filesystem::path& dataFolder, const std::string& topic) {
    const std::filesystem::path folder = dataFolder / "help";
    std::error_code ec;
    for (const std::string& name : {HelpPageName(topic), std::string(kHelpStartPage)}) {
        const std::filesystem::path page = folder / name;
        // With the error code passed, a missing folder counts as no page instead of throwing.
        if (std::filesystem::is_regular_file(page, ec)) return page;
    }
    return std::nullopt;
}
