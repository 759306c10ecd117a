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
// failed, with errno telling why (ELOOP for a link chain that does not end); the old
// file, if any, is then unchanged and no temporary is left behind. A replaced file keeps
// its permission bits; a read-only one is refused, and so is anything that is not a
// regular file (a folder, a device, a FIFO). A symbolic link stays as it is and the file
// it points to gets the bytes.
bool WriteFileDurably(const std::filesystem::path& target, std::string_view bytes);

// The steps for writers that produce the file themselves (the compound-file writer).
//
// The file a write of `target` replaces: a symbolic link (or a chain of them) is followed
// to the file it names, which need not exist yet; any other path comes back as it is.
// Empty when the chain does not end (a loop, an unreadable link).
std::filesystem::path ResolveWriteTarget(const std::filesystem::path& target);
// False when `target` (already resolved) exists and may not be replaced: it is not a
// regular file, or no write permission bit is set, or the user may not write it. Checked
// on the bits themselves, so the refusal holds for a user the system lets write anything.
bool MayReplace(const std::filesystem::path& target);
// Opens a new file "<folder>/.<name>.<12 hex digits>" beside the resolved target that did
// not exist before, with the permission bits of the file it will replace (a new file:
// 0600), narrowed by the umask, and locked (flock) for as long as the descriptor, or a
// copy of it, stays open: keep it open until ReplaceWithTemporary is through or the
// temporary is removed. -1 on failure, with errno; for a target that MayReplace refuses
// errno is EROFS (on a disk mounted read-only), EACCES (a read-only file), EISDIR (a
// folder) or EINVAL (any other kind of file).
int CreateTemporaryBeside(const std::filesystem::path& target, std::filesystem::path& made);
// Gives the open temporary its final permission bits, those of the file it will replace
// (a new file: 0666 through the umask), and forces its content to the disk.
bool SyncTemporary(int fd, const std::filesystem::path& target);
// Renames the temporary over the target and flushes the folder that holds them. Once the
// target is in place, the temporaries of earlier writes of the same target that were cut
// off before their rename (a killed program, a power cut) are removed; a temporary that a
// write under way holds locked (another program saving the same file) is left alone.
bool ReplaceWithTemporary(const std::filesystem::path& temporary, const std::filesystem::path& target);

// True for a name CreateTemporaryBeside gives ("." + a file name + "." + 12 hex digits):
// such a file is a write under way or cut off, never a file of the user's. File lists
// of the program skip these names.
bool IsWriteTemporaryName(std::string_view fileName);
