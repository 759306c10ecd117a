// CoordExports: the two coordinate text files, the pixel coordinates of the photographs
// the two views show and the 3-D report of the plan on show, as windows-1251 bytes with
// CR LF line ends, and their writing through a temporary file renamed into place.
#pragma once

#include <filesystem>
#include <string>

class Manag;

// "Первый снимок", the pixel report of `left`, two line ends, "Второй снимок", the pixel
// report of `right`. A view without a photograph (null) gives an empty report.
std::string PixelExportBytes(Manag* left, Manag* right);
// The 3-D coordinate report of the plan.
std::string CoordExportBytes(const Manag& plan);

// Writes an export; on failure the message to show ("" on success): an old file that
// could not be replaced gives "<name> не может быть удален.", a new one that could not be
// made "<name> не может быть записан.", each followed on its own line by the reason, worded
// as a project save words it (a full disk, a folder or device in the file's place, a disk
// mounted read-only). The old file then stays as it was.
std::string WriteExportFile(const std::filesystem::path& target, const std::string& bytes);
