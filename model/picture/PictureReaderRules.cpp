#include "model/picture/PictureReaderRules.h"

#include <array>

#include "model/picture/PixelDataHeld.h"

namespace {

bool BmpLeavesPixels(std::string_view bytes) { return BmpCutShort(bytes) || BmpRleLeavesPixels(bytes); }
bool BmpGivesNoRow(std::string_view bytes) { return BmpRowsHeld(bytes) == 0; }

PictureReaderRules Bmp() {
    PictureReaderRules rules;
    rules.format = "bmp";
    rules.decodesIntoGivenBitmap = true;
    rules.shortReadMeansCut = true;
    rules.givenOnlyWhenHoldsLess = true;
    rules.heightMayBeNegative = true;
    rules.holdsLess = BmpLeavesPixels;
    rules.givesNoRow = BmpGivesNoRow;
    return rules;
}

PictureReaderRules Png() {
    PictureReaderRules rules;
    rules.format = "png";
    rules.decodesIntoGivenBitmap = true;
    rules.keepsRowsOnFailure = true;
    rules.framedForReader = PngFramedToItsCut;
    return rules;
}

PictureReaderRules Tiff() {
    PictureReaderRules rules;
    rules.format = "tiff";
    rules.decodesIntoGivenBitmap = true;
    rules.keepsRowsOnFailure = true;
    return rules;
}

PictureReaderRules Jpeg(const char* name) {
    PictureReaderRules rules;
    rules.format = name;
    rules.decodesIntoGivenBitmap = true;
    rules.holdsLess = JpegCutShort;
    return rules;
}

PictureReaderRules Gif() {
    PictureReaderRules rules;
    rules.format = "gif";
    rules.fillsOwnBitmap = true;
    rules.holdsLess = GifCutShort;
    return rules;
}

PictureReaderRules Xbm() {
    PictureReaderRules rules;
    rules.format = "xbm";
    rules.givesNoRow = XbmCutShort;
    return rules;
}

const std::array<PictureReaderRules, 7> kRules = {Bmp(), Png(), Tiff(), Jpeg("jpeg"), Jpeg("jpg"), Gif(), Xbm()};

const PictureReaderRules kDefaultRules;

}  // namespace

const PictureReaderRules& ReaderRulesFor(const QByteArray& format) {
    for (const PictureReaderRules& rules : kRules)
        if (format == rules.format) return rules;
    return kDefaultRules;
}

std::span<const PictureReaderRules> AllReaderRules() { return kRules; }
