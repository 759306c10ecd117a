// DurableFile: every file the program writes goes through here. The bytes go to a new
// temporary file in the target's folder, are flushed to the disk, and the temporary is
// renamed over the target; then the folder itself is flushed, so that neither a failed
// write nor a power cut right after it leaves a half-written file or loses the old one.
// A save keeps the file's identity: a symbolic link is written through to the file it
// names, and a file its owner made read-only is never replaced.
#pragma once

#include <filesystem>
#include <string_view>

// Writes `bytes` as the whole content of `target`, replacing it. False when anything
// failed; the old file, if any, is then unchanged and no temporary is left behind. A
// replaced file keeps its permission bits; a read-only one is refused. A symbolic link
// stays as it is and the file it points to gets the bytes.
bool WriteFileDurably(const std::filesystem::path& target, std::string_view bytes);

// The steps for writers that produce the file themselves (the compound-file writer).
//
// The file a write of `target` replaces: a symbolic link (or a chain of them) is followed
// to the file it names, which need not exist yet; any other path comes back as it is.
// Empty when the chain does not end (a loop, an unreadable link).
std::filesystem::path ResolveWriteTarget(const std::filesystem::path& target);
// False when `target` (already resolved) is a regular file that may not be written: no
// write permission bit is set, or the user may not write it. Checked on the bits
// themselves, so the refusal holds for a user the system lets write anything.
bool MayReplace(const std::filesystem::path& target);
// Opens a new file "<folder>/.<name>.<12 hex digits>" beside the resolved target that did
// not exist before (mode 0666 through the umask); -1 on failure, and for a target that
// MayReplace refuses (errno EACCES then).
int CreateTemporaryBeside(const std::filesystem::path& target, std::filesystem::path& made);
// Gives the open temporary the permission bits of the file it will replace (when that
// exists) and forces its content to the disk.
bool SyncTemporary(int fd, const std::filesystem::path& target);
// Renames the temporary over the target and flushes the folder that holds them. Once the
// target is in place, the temporaries of earlier writes of the same target that were cut
// off before their rename (a killed program, a power cut) are removed.
bool ReplaceWithTemporary(const std::filesystem::path& temporary, const std::filesystem::path& target);

// True for a name CreateTemporaryBeside gives ("." + a file name + "." + 12 hex digits):
// such a file is a write under way or cut off, never a file of the user's. File lists
// of the program skip these names.
bool IsWriteTemporaryName(std::string_view fileName);
