#include "model/picture/JpegDecoder.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
// (after jpeglib.h, which it needs)
#include <jerror.h>

#include "model/picture/LargeBlock.h"
#include "model/picture/PictureLimit.h"

namespace {

// libjpeg reports fatal errors through error_exit, which must not return; we jump back
// to the decode call. Warnings print nothing, but the two that mean the data ended early
// are noted: libjpeg pads what is missing with grey and would give the picture as whole.
struct JpegErrorJump {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    bool dataMissing = false;  // compressed data ended before the pixels it had to give
    bool fileEnded = false;    // the bytes ended before the end-of-image marker
};

[[noreturn]] void JumpOnError(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<JpegErrorJump*>(cinfo->err)->jump, 1);
}

void NoteWarning(j_common_ptr cinfo, int level) {
    if (level >= 0) return;  // trace messages
    auto* err = reinterpret_cast<JpegErrorJump*>(cinfo->err);
    if (err->mgr.msg_code == JWRN_HIT_MARKER) err->dataMissing = true;
    if (err->mgr.msg_code == JWRN_JPEG_EOF) err->fileEnded = true;
}

// A file missing only its end marker still gave every pixel from its data; one whose data
// ran out mid-scan, or that ended before a later scan (progressive or arithmetic-coded
// data pads without a word), did not.
bool EndedEarly(const JpegErrorJump& err, j_decompress_ptr cinfo) {
    return err.dataMissing || (err.fileEnded && (jpeg_has_multiple_scans(cinfo) || cinfo->arith_code));
}

bool TakesColourSpace(J_COLOR_SPACE space) {
    return space == JCS_YCbCr || space == JCS_RGB || space == JCS_GRAYSCALE;
}

}  // namespace

bool LooksLikeJpeg(std::string_view bytes) {
    return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF;
}

// Only trivially destructible locals live in this frame besides `out`, which belongs to
// the caller, so the jump back from libjpeg skips no destructor.
JpegDecode DecodeJpeg(std::string_view bytes, QImage& out) {
    out = QImage();
    if (!LooksLikeJpeg(bytes)) return JpegDecode::NotTaken;

    jpeg_decompress_struct cinfo{};
    JpegErrorJump err{};
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JumpOnError;
    err.mgr.emit_message = NoteWarning;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        out = QImage();
        return JpegDecode::NotTaken;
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
    // Blue, green, red, pad in memory is QImage's RGB32 on a little-endian machine.
    cinfo.out_color_space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    jpeg_start_decompress(&cinfo);
    // A file of several scans is read whole by now: one cut short needs no pixel memory.
    if (EndedEarly(err, &cinfo)) {
        jpeg_destroy_decompress(&cinfo);
        return JpegDecode::CutShort;
    }

    out = AllocateLargeBitmap(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height),
                              QImage::Format_RGB32);
    if (out.isNull()) {  // too large to allocate
        jpeg_destroy_decompress(&cinfo);
        return JpegDecode::TooLarge;
    }
    while (cinfo.output_scanline < cinfo.output_height && !err.dataMissing) {
        JSAMPROW row = out.scanLine(static_cast<int>(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    const bool endedEarly = EndedEarly(err, &cinfo);
    // Whatever follows the last row (the end marker, data appended by a camera) is not read.
    jpeg_destroy_decompress(&cinfo);
    if (endedEarly) {
        out = QImage();
        return JpegDecode::CutShort;
    }
    return JpegDecode::Decoded;
}
