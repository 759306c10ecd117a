// The steps of loading a picture that touch no shape or model state: reading a picture
// file and decoding (and turning) encoded bytes. They run on any thread, so several
// pictures are decoded at once; the pictures take the results on the main thread
// (BmpRect::LoadDecoded, BmpRect::LoadPhotoBitmap). Free functions and plain values.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "model/picture/PictureDecoder.h"
#include "platform/storage/ByteBlock.h"

// The encoded bytes of a picture file, shared by every copy of a picture and never changed.
using PictureBytes = std::shared_ptr<const ByteBlock>;

// Shares a copy of these bytes as a picture's stream.
PictureBytes CopyPictureBytes(std::string_view bytes);

// A picture file read whole and decoded: bytes null when the file could not be read
// (decoded.read then Unreadable).
struct PictureFileDecode {
    PictureBytes bytes;
    DecodedPicture decoded;
};

// Reads the file once (ReadPictureFileBytes) and decodes its bytes (DecodePicture).
PictureFileDecode ReadAndDecodePictureFile(const std::string& path);

// DecodePicture of the bytes in their stored frame turned by quarterTurns × 90 degrees
// clockwise (0 leaves it as stored). A turn that finds no memory for the turned bitmap
// gives none (NoMemory).
DecodedPicture DecodeTurnedPicture(const PictureBytes& bytes, int quarterTurns);
