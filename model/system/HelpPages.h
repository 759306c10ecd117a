// HelpPages: where the program's own help pages lie. Help topics keep the form the
// program's callers give ("::/begin.htm", or a help file's name before "::"); each topic
// names a page of the "help" folder in the data folder. Free functions, no state.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The start page of the help: the measuring road, with links to every other page.
inline constexpr const char* kHelpStartPage = "begin.htm";

// The page name of a topic: the text after "::/" ("text.htm"), the start page for an empty
// topic; a name that would leave the help folder gives the start page too.
std::string HelpPageName(const std::string& topic);

// The page to open for a topic: the topic's own page when it is installed, else the start
// page; nothing when no help is installed.
std::optional<std::filesystem::path> HelpPageFor(const std::filesystem::path& dataFolder, const std::string& topic);

// The message shown when no help page is installed.
inline constexpr const char* kHelpNotInstalled = "Справка не установлена.";
