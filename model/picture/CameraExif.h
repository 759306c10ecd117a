// CameraExif: the camera make, model and date that a photograph's EXIF block records in
// its first image directory. Read once when a picture is decoded; a plain value.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct CameraExif {
    // UTF-8 texts; an entry the picture does not carry stays empty (nullopt).
    std::optional<std::string> make;   // tag 271
    std::optional<std::string> model;  // tag 272
    std::optional<std::string> date;   // tag 306, "YYYY:MM:DD HH:MM:SS" as the camera wrote it
};

// Reads tags 271, 272 and 306 of IFD0 from the encoded picture (a JPEG's APP1 block, or
// a TIFF's own first directory when it lies within the file's first 64 KB).
// Each value is its ASCII bytes up to the first NUL, decoded as windows-1251. Bytes that
// hold no EXIF block give an empty result.
CameraExif ReadCameraExif(std::string_view encodedPicture);
