#include "model/picture/JpegDecoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
// (after jpeglib.h, which it needs)
#include <jerror.h>

#include "model/picture/PictureDecoder.h"
#include "model/picture/PictureLimit.h"
#include "platform/graphics/LargeBitmap.h"

namespace {

// libjpeg reports fatal errors through error_exit, which must not return; we jump back
// to the decode call. Warnings print nothing, but every one that means the data was
// damaged or ended early is noted: libjpeg then pads what it could not read and goes on.
struct JpegErrorJump {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    bool dataDamaged = false;  // corrupt or missing data where pixels were due, or bytes
                               // between segments that no marker accounts for
    bool fileEnded = false;    // the bytes ended before the end-of-image marker
    long endedInRow = -1;      // the row of blocks being read when they ended (-1: not read yet)
};

[[noreturn]] void JumpOnError(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<JpegErrorJump*>(cinfo->err)->jump, 1);
}

// The warnings libjpeg gives for corrupt data, wherever it meets them: in a scan, at a
// restart marker, between scans or at the end of the data (jpeg_finish_decompress).
bool WarnsOfCorruptData(int code) {
    switch (code) {
        case JWRN_HIT_MARKER:         // premature end of a data segment (a scan or a restart interval)
        case JWRN_HUFF_BAD_CODE:      // corrupt entropy-coded data
        case JWRN_ARITH_BAD_CODE:
        case JWRN_MUST_RESYNC:        // a restart marker lost
        case JWRN_EXTRANEOUS_DATA:    // bytes before a marker: a scan decoded from fewer bits than it holds
        case JWRN_BOGUS_PROGRESSION:  // a progressive scan missing
        case JWRN_NOT_SEQUENTIAL:     // scan parameters a sequential file cannot have
        case JWRN_BOGUS_ICC:
            return true;
        default:
            return false;
    }
}

void NoteWarning(j_common_ptr cinfo, int level) {
    if (level >= 0) return;  // trace messages
    auto* err = reinterpret_cast<JpegErrorJump*>(cinfo->err);
    const int code = err->mgr.msg_code;
    if (WarnsOfCorruptData(code)) err->dataDamaged = true;
    if (code == JWRN_JPEG_EOF) {
        err->fileEnded = true;
        if (cinfo->is_decompressor && err->endedInRow < 0)
            err->endedInRow = static_cast<long>(reinterpret_cast<j_decompress_ptr>(cinfo)->input_iMCU_row);
    }
}

// A file missing only its end marker still gave every pixel from its data; one whose data
// was damaged or ran out mid-scan, or that ended before a later scan (progressive or
// arithmetic-coded data pads without a word), did not.
bool ReadPartly(const JpegErrorJump& err, bool multipleScans, bool arithmetic) {
    return err.dataDamaged || (err.fileEnded && (multipleScans || arithmetic));
}

bool TakesColourSpace(J_COLOR_SPACE space) {
    return space == JCS_YCbCr || space == JCS_RGB || space == JCS_GRAYSCALE || space == JCS_CMYK || space == JCS_YCCK;
}

bool IsCmyk(J_COLOR_SPACE space) { return space == JCS_CMYK || space == JCS_YCCK; }

// One row of inverted CMYK to RGB32: each of C, M, Y scaled by K.
void CmykRowToRgb(const JSAMPLE* in, QRgb* out, JDIMENSION width) {
    for (JDIMENSION x = 0; x < width; ++x, in += 4) {
        const int k = in[3];
        out[x] = qRgb(k * in[0] / 255, k * in[1] / 255, k * in[2] / 255);
    }
}

}  // namespace

bool LooksLikeJpeg(std::string_view bytes) {
    return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF;
}

namespace {

// Gives the rows from the one the decode reached on the colour of unread pixels.
void FillRowsFrom(QImage& out, int from) {
    for (int y = std::max(from, 0); y < out.height(); ++y)
        std::fill_n(reinterpret_cast<QRgb*>(out.scanLine(y)), out.width(), kUnreadPixelColour);
}

}  // namespace

// The locals of this frame are trivially destructible (`out` is the caller's, and the CMYK
// row comes from libjpeg's own pool, freed by jpeg_destroy_decompress), so the jump back
// from a fatal error skips no destructor. The fields the jump path reads live in `cinfo`
// and `err`, which libjpeg writes through pointers.
JpegDecode DecodeJpeg(std::string_view bytes, QImage& out) {
    out = QImage();
    if (!LooksLikeJpeg(bytes)) return JpegDecode::NotTaken;

    jpeg_decompress_struct cinfo{};
    JpegErrorJump err{};
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JumpOnError;
    err.mgr.emit_message = NoteWarning;
    if (setjmp(err.jump)) {
        // A fatal error once rows were given (damaged data met inside the scan, or a bad
        // marker after it) keeps those rows: the picture is partly read.
        const int given = out.isNull() ? 0 : static_cast<int>(cinfo.output_scanline);
        jpeg_destroy_decompress(&cinfo);
        if (given <= 0) {
            out = QImage();
            return JpegDecode::NotTaken;
        }
        FillRowsFrom(out, given);
        return JpegDecode::Partly;
    }

    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&cinfo);
        return JpegDecode::NotTaken;
    }
    // Starting the decompression already takes memory in proportion to the picture (a
    // progressive file buffers all its coefficients), so the size is judged first.
    if (!PictureSizeAllowed(cinfo.image_width, cinfo.image_height)) {
        jpeg_destroy_decompress(&cinfo);
        return JpegDecode::TooLarge;
    }
    if (!TakesColourSpace(cinfo.jpeg_color_space)) {
        jpeg_destroy_decompress(&cinfo);
        return JpegDecode::NotTaken;
    }
    const bool cmyk = IsCmyk(cinfo.jpeg_color_space);
    // Blue, green, red, pad in memory is QImage's RGB32 on a little-endian machine.
    cinfo.out_color_space = cmyk ? JCS_CMYK : Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    jpeg_start_decompress(&cinfo);

    out = AllocateLargeBitmap(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height),
                              QImage::Format_RGB32);
    if (out.isNull()) {
        jpeg_destroy_decompress(&cinfo);
        return JpegDecode::NoMemory;
    }
    // A CMYK row is converted through a row from libjpeg's pool (a failure there is one of
    // its errors, and the pool is freed with the decompressor).
    JSAMPARRAY cmykRow = cmyk ? (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                           cinfo.output_width * 4, 1)
                              : nullptr;
    // libjpeg gives every row, padding what the data lacks: the bitmap is written whole.
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = static_cast<int>(cinfo.output_scanline);
        JSAMPROW row = cmyk ? cmykRow[0] : out.scanLine(y);
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) break;
        if (cmyk) CmykRowToRgb(cmykRow[0], reinterpret_cast<QRgb*>(out.scanLine(y)), cinfo.output_width);
    }
    // (From memory libjpeg never stops early; should it, the rows left get the grey it pads
    // missing data with.)
    const int given = static_cast<int>(cinfo.output_scanline);
    FillRowsFrom(out, given);
    const bool multipleScans = jpeg_has_multiple_scans(&cinfo);
    const bool arithmetic = cinfo.arith_code;
    // The rest of the data up to the end marker is read too: bytes a scan did not use
    // before it are damage libjpeg only reports there. (What follows the end marker, such
    // as data a camera appends, is not read.)
    if (given == out.height()) jpeg_finish_decompress(&cinfo);
    const bool partly = given < out.height() || ReadPartly(err, multipleScans, arithmetic);
    // One scan whose data ran out inside its first row of blocks gave no row of the
    // picture. (Data that ends only where the end marker is due ran out nowhere: a picture
    // of one row of blocks is then whole.)
    const bool noRow = !multipleScans && err.fileEnded && err.dataDamaged && err.endedInRow == 0;
    jpeg_destroy_decompress(&cinfo);
    if (noRow) {
        out = QImage();
        return JpegDecode::NoRow;
    }
    return partly ? JpegDecode::Partly : JpegDecode::Decoded;
}
