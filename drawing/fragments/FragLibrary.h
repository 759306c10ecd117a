// FragLibrary: the fragment library folder ("библиотека" in the data folder) as the
// library dialog's tree shows it, and the paths of its items. Stateless.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct LibraryItem {
    std::string name;  // file or folder name, UTF-8
    std::vector<LibraryItem> children;
};

// The items of the library: every entry at the top; below it the folders and the files
// whose path relative to the top (joined with "\") contains ".frag". Folders reached
// through a symbolic link are listed but not entered. Siblings are sorted as a Russian
// reader expects (case-insensitive). The temporary files of a save (IsWriteTemporaryName)
// are no items. A missing folder gives no items.
std::vector<LibraryItem> ListFragmentLibrary(const std::filesystem::path& library);

// The path of an item from its names, top first, joined with "\".
std::string LibraryItemPath(const std::vector<std::string>& names);

// An item is opened as a fragment file when its path contains "frag".
bool IsFragmentItemPath(const std::string& path);

// The file an item path names in the library.
std::filesystem::path LibraryFilePath(const std::filesystem::path& library, const std::string& itemPath);
