/*
 * Holds one constant table that pairs each picture format with flags on its handler's behaviour
 * and with functions that judge or reframe the encoded bytes. Callers find an entry by the
 * reader's format name, or walk the whole table, and then ask its fields. The small functions
 * before the table fit the BMP and GIF checks to the signatures the fields need.
 */
#include "model/picture/PictureReaderRules.h"

#include <array>

#include "model/picture/PixelDataHeld.h"
#include "model/picture/TiffDecoder.h"

namespace {

// The two checks cover different compressions, plain rows and run-length codes, and each says
// false for the other's kind.
bool BmpLeavesPixels(std::string_view bytes) { return BmpCutShort(bytes) || BmpRleLeavesPixels(bytes); }
// Only 0 counts: BmpRowsHeld gives -1 when it cannot judge the file, and the decision is then left
// to the read.
bool BmpGivesNoRow(std::string_view bytes) { return BmpRowsHeld(bytes) == 0; }

// The image reader decodes a GIF's first frame into a bitmap of its logical screen.
std::optional<QSize> GifScreen(std::string_view bytes) {
    const auto size = GifDecodedSize(bytes);
    if (!size) return std::nullopt;
    // Each side is a 16-bit value or the sum of two, at most 131070, so the cast to int loses
    // nothing.
    return QSize(static_cast<int>(size->first), static_cast<int>(size->second));
}

// In each entry the fields keep the order of their declaration.
constexpr std::array kRules = {
    PictureReaderRules{.format = "bmp",
                       .decodesIntoGivenBitmap = true,
                       .shortReadMeansCut = true,
                       .givenOnlyWhenHoldsLess = true,
                       .heightMayBeNegative = true,
                       .holdsLess = BmpLeavesPixels,
                       .givesNoRow = BmpGivesNoRow},
    PictureReaderRules{.format = "png",
                       .decodesIntoGivenBitmap = true,
                       .keepsRowsOnFailure = true,
                       .givesNoRow = PngHoldsNoImageData,
                       .framedForReader = PngFramedToItsCut},
    PictureReaderRules{.format = "tiff",
                       .decodesIntoGivenBitmap = true,
                       .keepsRowsOnFailure = true,
                       .failedRowsRedBlueSwapped = true,
                       .givesNoRow = TiffGivesNoRow,
                       .workingBytes = TiffDecodeWorkingBytes,
                       .decodesItself = DecodeTiffItself,
                       .readsAfterFailure = ReadTiffAfterFailure},
    PictureReaderRules{.format = "jpeg", .decodesIntoGivenBitmap = true, .holdsLess = JpegCutShort},
    PictureReaderRules{.format = "jpg", .decodesIntoGivenBitmap = true, .holdsLess = JpegCutShort},
    PictureReaderRules{.format = "gif",
                       .fillsOwnBitmap = true,
                       .holdsLess = GifCutShort,
                       .decodedSize = GifScreen,
                       .givesNoRow = GifGivesNoRow,
                       .framedForReader = GifFramedToItsDamage},
};

}  // namespace

// Compares names exactly, so "jpeg" and "jpg" have an entry each. The pointer leads into the
// constant table and stays valid throughout the run.
const PictureReaderRules* ReaderRulesFor(const QByteArray& format) {
    for (const PictureReaderRules& rules : kRules)
        if (format == rules.format) return &rules;
    return nullptr;
}

std::span<const PictureReaderRules> AllReaderRules() { return kRules; }
