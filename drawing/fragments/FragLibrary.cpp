/*
 * Turns the library folder into a sorted tree of items and converts between an item's names, its
 * backslash-joined path and the file on disk. The listing starts at the top folder and recurses
 * through AddFolderItems, which carries the relative path down because the file filter looks at
 * that path. No state is kept, so each listing reads the disk again.
 */
#include "drawing/fragments/FragLibrary.h"

#include <QCollator>
#include <QLocale>
#include <QString>
#include <algorithm>
#include <system_error>

#include "platform/host/DurableFile.h"

namespace {

namespace fs = std::filesystem;

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Names that compare equal, such as two that differ only in case, keep the order in which the
// folder gave them.
void SortItems(std::vector<LibraryItem>& items) {
    QCollator collator{QLocale(QLocale::Russian, QLocale::Russia)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(items.begin(), items.end(), [&](const LibraryItem& a, const LibraryItem& b) {
        return collator.compare(Q(a.name), Q(b.name)) < 0;
    });
}

bool IsRealFolder(const fs::directory_entry& entry) {
    std::error_code ec;
    return !entry.is_symlink(ec) && entry.is_directory(ec);
}

// Follows symbolic links, unlike IsRealFolder. A linked folder passes this test but not the other,
// so it is listed without children and a link back to a parent cannot recurse endlessly.
bool IsFolder(const fs::directory_entry& entry) {
    std::error_code ec;
    return entry.is_directory(ec);
}

// The entries of one folder, with "." and ".." left out by name, and the temporaries of
// a save under way or cut off (".<name>.<hex digits>"); an unreadable folder gives none.
std::vector<fs::directory_entry> Entries(const fs::path& folder) {
    std::vector<fs::directory_entry> found;
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    // A failure part way ends the walk and keeps the entries found so far.
    for (; !ec && it != end; it.increment(ec)) {
        const fs::path name = it->path().filename();
        if (name == "." || name == ".." || IsWriteTemporaryName(name.string())) continue;
        found.push_back(*it);
    }
    return found;
}

std::string NameOf(const fs::directory_entry& entry) {
    const std::u8string n = entry.path().filename().u8string();
    return std::string(n.begin(), n.end());
}

// What lies below a listed folder: folders, and files whose relative path holds ".frag".
void AddFolderItems(LibraryItem& item, const fs::path& folder, const std::string& relativePath) {
    for (const fs::directory_entry& entry : Entries(folder)) {
        LibraryItem child{NameOf(entry), {}};
        const std::string sub = relativePath + "\\" + child.name;
        // Folders stay even when nothing below them qualifies. For files the whole relative path
        // counts, so "notes.txt" inside a folder "old.frag" is listed too.
        if (IsFolder(entry)) {
            if (IsRealFolder(entry)) AddFolderItems(child, entry.path(), sub);
        } else if (sub.find(".frag") == std::string::npos) {
            continue;
        }
        item.children.push_back(std::move(child));
    }
    SortItems(item.children);
}

}  // namespace

std::vector<LibraryItem> ListFragmentLibrary(const fs::path& library) {
    std::vector<LibraryItem> top;
    for (const fs::directory_entry& entry : Entries(library)) {
        LibraryItem item{NameOf(entry), {}};
        if (IsRealFolder(entry)) AddFolderItems(item, entry.path(), item.name);
        top.push_back(std::move(item));
    }
    SortItems(top);
    return top;
}

std::string LibraryItemPath(const std::vector<std::string>& names) {
    std::string path;
    for (const std::string& name : names) path = path.empty() ? name : path + "\\" + name;
    return path;
}

// Looser than the listing filter: no dot is needed, and a folder name can match as well.
bool IsFragmentItemPath(const std::string& path) { return path.find("frag") != std::string::npos; }

fs::path LibraryFilePath(const fs::path& library, const std::string& itemPath) {
    fs::path file = library;
    std::string part;
    // Byte-wise splitting cannot cut a UTF-8 character, whose multi-byte sequences hold no
    // backslash byte. "cars\van.frag" becomes library/cars/van.frag.
    for (char c : itemPath) {
        if (c == '\\') {
            file /= fs::path(std::u8string(part.begin(), part.end()));
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) file /= fs::path(std::u8string(part.begin(), part.end()));
    return file;
}
