// DurableFile: every file the program writes goes through here. The bytes go to a new
// temporary file in the target's folder, are flushed to the disk, and the temporary is
// renamed over the target; then the folder itself is flushed, so that neither a failed
// write nor a power cut right after it leaves a half-written file or loses the old one.
#pragma once

#include <filesystem>
#include <string_view>

// Writes `bytes` as the whole content of `target`, replacing it. False when anything
// failed; the old file, if any, is then unchanged and no temporary is left behind. A
// replaced file keeps its permission bits.
bool WriteFileDurably(const std::filesystem::path& target, std::string_view bytes);

// The steps for writers that produce the file themselves (the compound-file writer).
// Opens a new file "<folder>/.<name>.<random>" that did not exist before (mode 0666
// through the umask); -1 on failure.
int CreateTemporaryBeside(const std::filesystem::path& target, std::filesystem::path& made);
// Gives the open temporary the permission bits of the file it will replace (when that
// exists) and forces its content to the disk.
bool SyncTemporary(int fd, const std::filesystem::path& target);
// Renames the temporary over the target and flushes the folder that holds them.
bool ReplaceWithTemporary(const std::filesystem::path& temporary, const std::filesystem::path& target);
