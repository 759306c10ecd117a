/*
 * Decodes a picture from a path or from shared bytes and returns it by value, keeping no state
 * between calls.
 */
#include "model/picture/PictureDecodeJobs.h"

#include <new>
#include <utility>

PictureBytes CopyPictureBytes(std::string_view bytes) { return std::make_shared<const ByteBlock>(ByteBlock::CopyOf(bytes)); }

PictureFileDecode ReadAndDecodePictureFile(const std::string& path) {
    PictureFileDecode read;
    std::optional<ByteBlock> bytes = ReadPictureFileBytes(path);
    if (!bytes) return read;
    read.bytes = std::make_shared<const ByteBlock>(std::move(*bytes));
    read.decoded = DecodePicture(read.bytes->view());
    return read;
}

DecodedPicture DecodeTurnedPicture(const PictureBytes& bytes, int quarterTurns) {
    // Null bytes become an empty view, for which DecodePicture returns no picture.
    return DecodePicture(bytes ? bytes->view() : std::string_view(), quarterTurns);
}
