// PictureRoutes: a partly readable picture taken down every route a picture takes in the
// program, each checked to load it and name it as partly read.
#pragma once

#include <string>

class TempFolder;

// Loads `bytes` (a picture DecodePicture reads partly) as a photograph chosen by the user,
// as the second photograph of a project saved and opened again, as a fragment's picture
// file chosen in its creation sheet and as a fragment's stored picture: each loads the
// bitmap DecodePicture gives and names the picture in its message (the opening message,
// for the project). `name` names the files written into `dir`. Needs a frame installed.
void ExpectPartlyReadOnEveryRoute(const TempFolder& dir, const std::string& bytes, const std::string& name);
