// Picture decoding: the encoded bytes of a picture file (JPEG, BMP, GIF, TIFF, PNG) to a
// bitmap in its stored pixel frame, with the camera's EXIF texts. Free functions.
#pragma once

#include <QImage>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "model/picture/CameraExif.h"
#include "platform/storage/ByteBlock.h"

struct DecodedPicture {
    QImage bitmap;  // null when the bytes hold no picture we can read
    CameraExif exif;
};

// Decodes from memory. EXIF orientation is not applied: marks refer to the stored pixels.
// A picture whose header claims more than the picture size limit (PictureLimit.h) gives
// a null bitmap, refused before any pixel memory is taken. So does a picture whose data
// ends before its last pixel, in every format: no pixel comes from anywhere but the bytes.
// Touches no shared state but the reader's limit, set once: several threads may decode at
// once.
DecodedPicture DecodePicture(std::string_view bytes);

// Sets the image reader's allocation limit (process-wide) to the picture size limit, once
// in the process however many threads call it at once. DecodePicture calls it; the program
// also does at start for every other image read.
void SetPictureAllocationLimit();

// The whole content of a regular file, read at once into the block it stays in; none when
// it cannot be read or is empty.
std::optional<ByteBlock> ReadPictureFileBytes(const std::filesystem::path& path);

// Reads the whole file and decodes it; the file is not held open afterwards. A file that
// cannot be read gives a null bitmap.
DecodedPicture DecodePictureFile(const std::filesystem::path& path);

// The bitmap turned by quarterTurns × 90 degrees clockwise on screen (negative: counter-
// clockwise).
QImage TurnBitmapClockwise(const QImage& bitmap, int quarterTurns);
