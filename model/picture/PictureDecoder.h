// Picture decoding: the encoded bytes of a picture file (JPEG, BMP, GIF, TIFF, PNG) to a
// bitmap in its stored pixel frame, with the camera's EXIF texts. Free functions.
#pragma once

#include <QImage>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "model/picture/CameraExif.h"
#include "model/picture/PictureLimit.h"
#include "model/picture/PictureRead.h"
#include "platform/storage/ByteBlock.h"

struct DecodedPicture {
    QImage bitmap;  // null unless the picture was read whole or partly
    CameraExif exif;
    PictureRead read = PictureRead::Unreadable;
    bool Loaded() const { return read == PictureRead::Whole || read == PictureRead::Partly; }
};

// Decodes from memory. EXIF orientation is not applied: marks refer to the stored pixels.
// Every pixel of the bitmap is defined: each decode starts from a bitmap the decoder writes
// whole, or one filled with kUnreadPixelColour first, in every format, so no pixel comes
// from memory the bytes did not fill. A picture whose data is damaged or ends early but
// gives at least one row is read Partly; one that gives nothing is Unreadable. A picture
// whose header claims more than the picture size limit (PictureLimit.h) is TooLarge, one
// whose bitmap and the decoder's working memory together would take more than
// kMaxDecodeBytes TooMuchMemory, both refused before any pixel memory is taken, by the size
// the decode produces (a GIF's logical screen, not its first frame); one that holds no pixel
// data is Unreadable, refused as early. A file of any other format than these five (found
// from its content), or of a kind within them the decoders do not take (a 12-bit JPEG), is
// NotSupported; bytes of no format known are Unreadable. Decodes running at once share one memory budget
// (DecodeMemoryBudget): each waits for room before it takes pixel memory. Touches no shared state but the reader's
// limit, set once: several threads may decode at once. quarterTurns other than 0 gives the
// bitmap turned by quarterTurns × 90 degrees clockwise (negative: counter-clockwise), the
// pixels TurnBitmapClockwise makes of the stored frame; a JPEG is decoded straight into
// that frame, other formats are turned after the decode. A turn that finds no memory for
// its bitmap gives none (NoMemory).
DecodedPicture DecodePicture(std::string_view bytes, int quarterTurns = 0);

inline constexpr const char* kUnreadablePictureReason = "Файл поврежден или не является рисунком.";
inline const std::string kTooLargePictureReason = "Рисунок слишком велик (" + PictureLimitWords() + ").";
inline const std::string kTooMuchMemoryPictureReason =
    "Рисунку нужно больше памяти, чем можно занять (" + DecodeMemoryLimitWords() + ").";
inline constexpr const char* kNotSupportedPictureReason = "Программа не читает рисунки этого вида.";

// Why a picture gave no bitmap, as the sentence for a message, one for each cause: damage
// (kUnreadablePictureReason), more pixels than the limit (kTooLargePictureReason), more
// memory than a decode may take (kTooMuchMemoryPictureReason), a kind not read
// (kNotSupportedPictureReason) or the lack of memory (kNoMemoryReason); empty for Whole and
// Partly.
std::string PictureFailureReason(PictureRead read);

// Sets the image reader's allocation limit (process-wide) to the picture size limit, once
// in the process however many threads call it at once. DecodePicture calls it; the program
// also does at start for every other image read.
void SetPictureAllocationLimit();

// The whole content of a regular file, read at once into the block it stays in; none when
// it cannot be read or is empty. Throws std::bad_alloc when the block cannot be had (the
// file is closed all the same).
std::optional<ByteBlock> ReadPictureFileBytes(const std::filesystem::path& path);

// Reads the whole file and decodes it; the file is not held open afterwards. A file that
// cannot be read gives a null bitmap (Unreadable; NoMemory when its bytes could not be had).
DecodedPicture DecodePictureFile(const std::filesystem::path& path);

// The bitmap turned by quarterTurns × 90 degrees clockwise on screen (negative: counter-
// clockwise).
QImage TurnBitmapClockwise(const QImage& bitmap, int quarterTurns);
