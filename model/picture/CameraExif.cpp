#include "model/picture/CameraExif.h"

#include <algorithm>
#include <climits>
#include <memory>

#include <libexif/exif-data.h>

#include "platform/text/Codepage.h"

namespace {

struct ExifDataUnref {
    void operator()(ExifData* d) const { exif_data_unref(d); }
};

std::optional<std::string> AsciiTag(ExifContent* ifd0, ExifTag tag) {
    ExifEntry* e = exif_content_get_entry(ifd0, tag);
    if (!e || e->format != EXIF_FORMAT_ASCII || !e->data) return std::nullopt;
    std::string_view raw(reinterpret_cast<const char*>(e->data), e->size);
    return Cp1251ToUtf8(raw.substr(0, raw.find('\0')));
}

bool IsTiff(std::string_view bytes) {
    return bytes.size() >= 8 && (bytes.substr(0, 4) == std::string_view("II*\0", 4) ||
                                 bytes.substr(0, 4) == std::string_view("MM\0*", 4));
}

// The EXIF block of a JPEG (or anything with an APP1 block) is found by the library. A
// TIFF file is itself such a block without its "Exif" header, so one is put in front;
// the library reads at most 64 KB of a block, which holds IFD0 when the writer put it first.
std::string TiffAsExifBlock(std::string_view tiff) {
    constexpr size_t kLibraryBlockLimit = 0xFFFE;
    std::string block("Exif\0\0", 6);
    block.append(tiff.substr(0, kLibraryBlockLimit));
    return block;
}

}  // namespace

CameraExif ReadCameraExif(std::string_view encodedPicture) {
    CameraExif info;
    if (encodedPicture.empty()) return info;
    std::string tiffBlock;
    if (IsTiff(encodedPicture)) {
        tiffBlock = TiffAsExifBlock(encodedPicture);
        encodedPicture = tiffBlock;
    }
    std::unique_ptr<ExifData, ExifDataUnref> data(exif_data_new());
    if (!data) return info;
    // Take the entries as stored: no repair, no added default entries.
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(data.get(), reinterpret_cast<const unsigned char*>(encodedPicture.data()),
                        static_cast<unsigned int>(std::min<size_t>(encodedPicture.size(), UINT_MAX)));
    ExifContent* ifd0 = data->ifd[EXIF_IFD_0];
    if (!ifd0) return info;
    info.make = AsciiTag(ifd0, EXIF_TAG_MAKE);
    info.model = AsciiTag(ifd0, EXIF_TAG_MODEL);
    info.date = AsciiTag(ifd0, EXIF_TAG_DATE_TIME);
    return info;
}
