// SideLengthFile: the side lengths of the measuring triangle kept between sessions in
// "zkv.txt" in the user's Documents folder. Free functions; no state.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "geometry/MeasuringSides.h"

inline constexpr const char* kSideLengthFileName = "zkv.txt";

// Documents / "zkv.txt", the folder created when missing; none when there is no folder.
std::optional<std::filesystem::path> SideLengthFilePath();

// The file text: AB, BC, CA, each in the C-locale "%g" form and ended by CR LF.
std::string SideLengthText(const MeasuringSides& sides);
// The first three white-space separated numbers of a text (CR counts as white space);
// none when fewer than three finite numbers lead it. Whether they make a triangle is
// judged where the sides are applied.
std::optional<MeasuringSides> ParseSideLengths(const std::string& text);

// Replaces the file's content with the sides; false when it cannot be written.
bool WriteSideLengthFile(const std::filesystem::path& file, const MeasuringSides& sides);
// The three numbers of the file, or none when it is missing, unreadable or incomplete.
std::optional<MeasuringSides> ReadSideLengthFile(const std::filesystem::path& file);

// The sides the measuring-object dialog opens with: the file's three numbers; a missing
// or unusable file is written anew with `entered`, which are then the sides. Without a
// Documents folder, `entered` as they are.
MeasuringSides SideLengthsForDialog(const MeasuringSides& entered);
// Writes the sides to the file; nothing without a Documents folder, a failed write is
// not reported.
void SaveSideLengths(const MeasuringSides& sides);
// Creates the file with 1.7 for each side when it does not exist.
void EnsureSideLengthFile();
