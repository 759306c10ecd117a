// FragFixtures: fragment files made at run time the way the creation sheet makes them (a
// picture file, sized, written by the fragment manager).
#pragma once

#include <filesystem>

// Writes `file` (".frag") holding one fragment of a `px` x `py` gradient PNG of the given
// length and width in mm (width 0: the picture's aspect ratio). The PNG is left beside it.
void WriteFragmentFile(const std::filesystem::path& file, int px, int py, double lengthMm, double widthMm);
