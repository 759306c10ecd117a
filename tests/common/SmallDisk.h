// SmallDisk: a disk of the test's own in a child process (ChildRun): a tmpfs of a chosen
// size mounted on a folder in a mount namespace of the child alone, so a test can fill it
// or make it read-only. Without the right to mount, a user namespace of the child's own
// gives it; where neither is allowed, the calls fail and the test falls back or skips.
#pragma once

#include <filesystem>

// Puts a tmpfs of `size` ("256k") on `folder` for this (child) process only.
bool MountSmallDisk(const std::filesystem::path& folder, const char* size);
// Mounts the disk MountSmallDisk put on `folder` again, read-only.
bool MakeDiskReadOnly(const std::filesystem::path& folder);
// Gives whatever room is left on the disk of `folder` to one file "filler" there, so the
// next write finds the disk full.
void FillDisk(const std::filesystem::path& folder);
