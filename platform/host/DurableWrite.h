// DurableWrite: the one way the program writes a whole file: a temporary file in the
// target's folder, written whole, flushed to the disk, renamed over the target, then the
// folder flushed. The old file stays untouched unless the new one is complete.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Writes `bytes` as the file `target`. False, with the old file (if any) kept and no
// temporary file left behind, when any step fails; `error` then names the failed step.
bool WriteFileDurably(const std::filesystem::path& target, std::string_view bytes, std::string& error);
