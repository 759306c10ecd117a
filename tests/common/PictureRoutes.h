// PictureRoutes: a damaged picture taken through every route a picture comes in by (a
// photograph loaded, a picture stored in a project, a fragment's picture file and its
// stored picture), each checked to name it as partly read or to refuse it with the reason.
#pragma once

#include <filesystem>
#include <string>

class TempFolder;

// `damaged` (written to `file`, its project beside it) loads on every route as partly
// read with the bitmap the decoder gives, or, when `partly` is false, is refused and
// named on every route with the reason for the decoder's refusal. `photo` is a whole JPEG, the project's first photograph.
void ExpectNamedOnEveryRoute(const TempFolder& dir, const std::filesystem::path& file, const std::string& damaged,
                             bool partly, const std::string& photo);

// `bytes`, a picture the decoder reads partly, written into `dir` under `name` and taken
// down every route as above, the project's first photograph a small whole PNG.
void ExpectPartlyReadOnEveryRoute(const TempFolder& dir, const std::string& bytes, const std::string& name);

// A project the program saved with two photographs of `photo`'s bytes (files a.jpg and
// b.jpg in the folder), the picture stream of the second then overwritten by olefile with
// `second`, which must be as long as `photo`. Fails the test on any step that fails.
void SaveTwoPhotoProject(const TempFolder& dir, const std::filesystem::path& file, const std::string& photo,
                         const std::string& second);
