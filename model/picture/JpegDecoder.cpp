#include "model/picture/JpegDecoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <functional>
#include <optional>

#include <jpeglib.h>
// (after jpeglib.h, which it needs)
#include <jerror.h>

#include "model/picture/DecodeMemoryBudget.h"
#include "model/picture/JpegProgression.h"
#include "model/picture/JpegSegments.h"
#include "model/picture/JpegWarnings.h"
#include "model/picture/PictureRead.h"
#include "model/picture/PictureLimit.h"
#include "platform/graphics/LargeBitmap.h"

namespace {

// A picture decoded into its turned frame: its rows, as libjpeg gives them in the stored
// frame, wait in a band from libjpeg's pool until the band is full, then go to their place
// in the turned bitmap. turns 0: rows go straight into the bitmap, and there is no band.
struct RowBand {
    static constexpr int kRows = 16;  // the tallest row of blocks (vertical sampling 2)
    int turns = 0;
    JSAMPLE* bits = nullptr;
    std::size_t stride = 0;
    int firstRow = 0;  // the stored row the band's first row is
};

// libjpeg reports fatal errors through error_exit, which must not return; we jump back
// to the decode call. Warnings print nothing, but every one that means the data was
// damaged or ended early is noted: libjpeg then pads what it could not read and goes on.
struct JpegErrorJump {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    std::string_view bytes;    // the data being decoded
    bool dataDamaged = false;  // corrupt or missing data where pixels were due, or bytes
                               // between segments that no marker accounts for
    bool fileEnded = false;    // the bytes ended before the end-of-image marker
    bool multipleScans = false;  // the file has several scans (known once its header is read)
    long endedInRow = -1;      // the row of blocks being read when the data ended, by the end
                               // of the bytes or an end marker where data was due (-1: never)
    int endedInScan = 0;       // the scan being read then (1 the first; 0 inside its header)
    // The file holds a scan that does not follow its progression, or more scans than
    // kMaxJpegScans: the input ended before it, the rest went unread.
    bool scansLeftUnread = false;
    std::optional<JpegProgression> progression;  // of a file of several scans, while its
                                                 // scans are read (before the first row)
    int scansTaken = 0;        // the scans the progression took
    RowBand band;              // rows decoded but not yet in a turned bitmap
};

[[noreturn]] void JumpOnError(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<JpegErrorJump*>(cinfo->err)->jump, 1);
}

// The warnings libjpeg gives for corrupt data, wherever it meets them: in a scan, at a
// restart marker, between scans or at the end of the data (jpeg_finish_decompress).
bool WarnsOfCorruptData(int code) {
    if (JpegWarningCostsNoPixel(code)) return false;
    switch (code) {
        case JWRN_HIT_MARKER:         // premature end of a data segment (a scan or a restart interval)
        case JWRN_HUFF_BAD_CODE:      // corrupt entropy-coded data
        case JWRN_ARITH_BAD_CODE:
        case JWRN_MUST_RESYNC:        // a restart marker lost
        case JWRN_EXTRANEOUS_DATA:    // bytes before a marker: a scan decoded from fewer bits than it holds
        case JWRN_BOGUS_PROGRESSION:  // a progressive scan missing
        case JWRN_BOGUS_ICC:
            return true;
        default:
            return false;
    }
}

// Where libjpeg's reading stands in `bytes`; none once it is past them, reading the end
// marker it makes up where they run out.
std::optional<std::size_t> ReadingPositionIn(j_decompress_ptr cinfo, std::string_view bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned char* at = cinfo->src->next_input_byte;
    if (std::less<>()(at, data) || std::less<>()(data + bytes.size(), at)) return std::nullopt;
    return static_cast<std::size_t>(at - data);
}

// Whether the bytes libjpeg skipped before a marker are zeros before the file's own end
// marker: fill a writer put after the last scan, which holds no pixel. libjpeg reports
// them with the reading position at the 0xFF bytes of the marker; the marker it makes up
// where the bytes run out does not count. Any other value is what a scan decoded from
// damaged data leaves behind.
bool SkippedOnlyZerosBeforeEnd(j_decompress_ptr cinfo, const JpegErrorJump& err) {
    const std::optional<std::size_t> at = ReadingPositionIn(cinfo, err.bytes);
    if (!at) return false;
    const auto* data = reinterpret_cast<const unsigned char*>(err.bytes.data());
    const auto skipped = static_cast<std::size_t>(err.mgr.msg_parm.i[0]);
    std::size_t marker = *at;
    if (err.mgr.msg_parm.i[1] != JPEG_EOI || skipped > marker) return false;
    if (!std::all_of(data + marker - skipped, data + marker, [](unsigned char b) { return b == 0; })) return false;
    while (marker < err.bytes.size() && data[marker] == 0xFF) ++marker;
    return marker > *at && marker < err.bytes.size() && data[marker] == JPEG_EOI;
}

void NoteWarning(j_common_ptr cinfo, int level) {
    if (level >= 0) return;  // trace messages
    auto* err = reinterpret_cast<JpegErrorJump*>(cinfo->err);
    const int code = err->mgr.msg_code;
    if (!cinfo->is_decompressor) return;
    const auto decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (WarnsOfCorruptData(code) && !(code == JWRN_EXTRANEOUS_DATA && SkippedOnlyZerosBeforeEnd(decompress, *err)))
        err->dataDamaged = true;
    if (code == JWRN_JPEG_EOF) err->fileEnded = true;
    // The data ends: the bytes ran out, or the end marker came where data was due.
    const bool dataEnded = code == JWRN_JPEG_EOF || (code == JWRN_HIT_MARKER && decompress->unread_marker == JPEG_EOI);
    if (dataEnded && err->endedInRow < 0) {
        err->endedInRow = static_cast<long>(decompress->input_iMCU_row);
        err->endedInScan = decompress->input_scan_number;
    }
}

// The scan libjpeg is reading, as its header gave it.
JpegScanHeader CurrentScan(j_decompress_ptr cinfo) {
    JpegScanHeader scan;
    scan.components = std::min(cinfo->comps_in_scan, JpegProgression::kMaxComponents);
    for (int i = 0; i < scan.components; ++i) scan.componentIds[i] = cinfo->cur_comp_info[i]->component_id;
    scan.ss = cinfo->Ss;
    scan.se = cinfo->Se;
    scan.ah = cinfo->Ah;
    scan.al = cinfo->Al;
    return scan;
}

// Whether the input is to end after the scan just read: a next scan follows that does not
// follow the progression, or follows once the scans read reach the limit.
bool EndsAfterThisScan(j_decompress_ptr cinfo, const JpegErrorJump& err) {
    const std::optional<std::size_t> at = ReadingPositionIn(cinfo, err.bytes);
    if (!at) return false;
    const std::optional<JpegScanHeader> next = JpegNextScanHeader(err.bytes, *at, cinfo->unread_marker);
    return next && (cinfo->input_scan_number >= kMaxJpegScans || !err.progression->Follows(*next));
}

// libjpeg's progress monitor, called before each step of reading the input of a file of
// several scans: each scan begun is taken into the progression; once a scan was read whole,
// a next scan that does not follow the progression, or one past the limit, ends the input
// there (the end marker is taken as read), so the picture is made from the scans before,
// and named as partly read.
void FollowScans(j_common_ptr common) {
    if (!common->is_decompressor) return;
    const auto cinfo = reinterpret_cast<j_decompress_ptr>(common);
    auto* err = reinterpret_cast<JpegErrorJump*>(common->err);
    if (!err->progression) return;
    if (cinfo->input_scan_number > err->scansTaken) {
        err->progression->Take(CurrentScan(cinfo));
        err->scansTaken = cinfo->input_scan_number;
    }
    if (cinfo->input_iMCU_row < cinfo->total_iMCU_rows || cinfo->unread_marker == JPEG_EOI) return;
    if (!EndsAfterThisScan(cinfo, *err)) return;
    err->scansLeftUnread = true;
    cinfo->unread_marker = JPEG_EOI;
}

// Whether every coefficient of every component came in a scan at its full precision: a
// progressive file then holds all its scans (read before the first row is given).
bool EveryScanRead(j_decompress_ptr cinfo) {
    if (!cinfo->progressive_mode || cinfo->coef_bits == nullptr) return false;
    for (int c = 0; c < cinfo->num_components; ++c)
        for (int k = 0; k < DCTSIZE2; ++k)
            if (cinfo->coef_bits[c][k] != 0) return false;
    return true;
}

// A file missing only its end marker still gave every pixel from its data: one scan that
// libjpeg read to its end, or a progressive file whose every scan was read. One whose data
// was damaged or ran out mid-scan, or that ended before a later scan, did not; nor did
// arithmetic-coded data, which pads without a word where it runs out.
bool SomePixelsPadded(const JpegErrorJump& err, bool multipleScans, bool everyScanRead, bool arithmetic) {
    return err.dataDamaged || (err.fileEnded && ((multipleScans && !everyScanRead) || arithmetic));
}

// libjpeg's errors for a file of a kind it does not decode: samples of other than 8 bits,
// lossless, hierarchical or other codings.
bool OfAKindNotRead(int code) { return code == JERR_BAD_PRECISION || code == JERR_SOF_UNSUPPORTED; }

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

// The band's rows up to stored row `upTo` go to their place in the turned bitmap; the band
// then starts at that row.
void PlaceBand(RowBand& band, int upTo, QImage& out, j_decompress_ptr cinfo) {
    if (band.bits && upTo > band.firstRow)
        PlaceTurnedRows(StoredRows{band.bits, static_cast<qsizetype>(band.stride), 4,
                                   static_cast<int>(cinfo->output_width), band.firstRow, upTo - band.firstRow,
                                   static_cast<int>(cinfo->output_height)},
                        out, band.turns);
    band.firstRow = upTo;
}

// Once the decode gave the stored rows before `rowsRead`: those still in the band go to the
// bitmap, and the stored rows from `rowsRead` on get the colour of unread pixels, wherever
// the turn put them.
void FinishRows(QImage& out, RowBand& band, int rowsRead, j_decompress_ptr cinfo) {
    const int width = static_cast<int>(cinfo->output_width), height = static_cast<int>(cinfo->output_height);
    rowsRead = std::max(rowsRead, 0);
    PlaceBand(band, rowsRead, out, cinfo);
    const QRect unread = TurnedRowsRect(rowsRead, height - rowsRead, width, height, band.turns);
    for (int y = unread.top(); y <= unread.bottom(); ++y)
        std::fill_n(reinterpret_cast<QRgb*>(out.scanLine(y)) + unread.left(), unread.width(), kUnreadPixelColour);
}

// Where the decode writes stored row y: its place in the bitmap, or the band's row for it.
QRgb* RowFor(int y, QImage& out, const RowBand& band) {
    if (band.turns == 0) return reinterpret_cast<QRgb*>(out.scanLine(y));
    return reinterpret_cast<QRgb*>(band.bits + static_cast<std::size_t>(y - band.firstRow) * band.stride);
}

// The rows of pixels libjpeg and the row reader work on at once, at most (sample rows of
// every component with their context, the band of a turned picture, a CMYK row).
constexpr std::int64_t kJpegWorkingRows = 64;

std::int64_t RoundUp(std::int64_t value, std::int64_t step) { return (value + step - 1) / step * step; }

// The memory the decode takes, from the header: the bitmap, the rows being worked on and,
// for a file of several scans, the coefficients of the whole picture, which libjpeg keeps
// until the last scan is read (its arrays are padded to whole rows of blocks).
std::int64_t JpegDecodeBytes(j_decompress_ptr cinfo) {
    const std::int64_t width = cinfo->image_width, height = cinfo->image_height;
    std::int64_t bytes = width * height * 4 + width * 4 * kJpegWorkingRows;
    if (jpeg_has_multiple_scans(cinfo))
        for (int c = 0; c < cinfo->num_components; ++c) {
            const jpeg_component_info& component = cinfo->comp_info[c];
            bytes += RoundUp(component.width_in_blocks, component.h_samp_factor) *
                     RoundUp(component.height_in_blocks, component.v_samp_factor) *
                     static_cast<std::int64_t>(sizeof(JBLOCK));
        }
    return bytes;
}

// Reads the header and judges it: nothing when the decode goes on, else the result. The
// decode's memory is then reserved in `held`, before any of it is taken.
std::optional<JpegDecode> ReadAndJudgeHeader(j_decompress_ptr cinfo, std::string_view bytes,
                                             std::optional<DecodeMemoryBudget::Reservation>& held) {
    jpeg_mem_src(cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK) return JpegDecode::NotTaken;
    // Starting the decompression already takes memory in proportion to the picture (a
    // progressive file buffers all its coefficients), so the size and the memory beside
    // the bitmap are judged first.
    if (!PictureSizeAllowed(cinfo->image_width, cinfo->image_height)) return JpegDecode::TooLarge;
    if (!TakesColourSpace(cinfo->jpeg_color_space)) return JpegDecode::NotTaken;
    const std::int64_t need = JpegDecodeBytes(cinfo);
    if (!DecodeMemoryAllowed(need)) return JpegDecode::TooMuchMemory;
    // A scan without data gives no pixel: refused before any pixel memory.
    if (JpegFirstScanHoldsNoData(bytes)) return JpegDecode::NoRow;
    held.emplace(PictureDecodeBudget(), need);
    return std::nullopt;
}

// Decodes every row into `out`, whose size is the output's turned by the band's turns; a
// CMYK row is converted through a row from libjpeg's pool, and rows of a turned picture
// wait in a band from it (a failure there is one of its errors, and the pool is freed with
// the decompressor). libjpeg gives every row, padding what the data lacks, so the bitmap
// is written whole; returns how many rows libjpeg gave.
int ReadRows(j_decompress_ptr cinfo, QImage& out, bool cmyk, RowBand& band) {
    const auto pool = reinterpret_cast<j_common_ptr>(cinfo);
    JSAMPARRAY cmykRow = cmyk ? (*cinfo->mem->alloc_sarray)(pool, JPOOL_IMAGE, cinfo->output_width * 4, 1) : nullptr;
    if (band.turns != 0) {
        band.stride = std::size_t{cinfo->output_width} * 4;
        band.bits = static_cast<JSAMPLE*>((*cinfo->mem->alloc_large)(pool, JPOOL_IMAGE, band.stride * RowBand::kRows));
    }
    while (cinfo->output_scanline < cinfo->output_height) {
        const int y = static_cast<int>(cinfo->output_scanline);
        QRgb* pixels = RowFor(y, out, band);
        JSAMPROW row = cmyk ? cmykRow[0] : reinterpret_cast<JSAMPROW>(pixels);
        if (jpeg_read_scanlines(cinfo, &row, 1) != 1) break;
        if (cmyk) CmykRowToRgb(cmykRow[0], pixels, cinfo->output_width);
        if (band.turns != 0 && y + 1 - band.firstRow == RowBand::kRows) PlaceBand(band, y + 1, out, cinfo);
    }
    // (From memory libjpeg never stops early; should it, the rows left get the grey it pads
    // missing data with.)
    const int rowsRead = static_cast<int>(cinfo->output_scanline);
    FinishRows(out, band, rowsRead, cinfo);
    return rowsRead;
}

// What the rows libjpeg gave and the warnings noted make of the picture in `out`, once
// every row was asked for.
JpegDecode JudgeRowsRead(j_decompress_ptr cinfo, const JpegErrorJump& err, int rowsRead) {
    const bool multipleScans = jpeg_has_multiple_scans(cinfo);
    const bool everyScanRead = EveryScanRead(cinfo);  // (before the finish frees what it reads)
    const bool arithmetic = cinfo->arith_code;
    // The rest of the data up to the end marker is read too: bytes a scan did not use
    // before it are damage libjpeg only reports there. (What follows the end marker, such
    // as data a camera appends, is not read.)
    const int height = static_cast<int>(cinfo->output_height);
    if (rowsRead == height) jpeg_finish_decompress(cinfo);
    const bool partly =
        rowsRead < height || err.scansLeftUnread || SomePixelsPadded(err, multipleScans, everyScanRead, arithmetic);
    // Data that ended inside the first row of blocks of the first scan (or in its header),
    // with rows of blocks below it, gave no row of the picture, whether the bytes end there
    // or an end marker follows. A picture of one row of blocks gives its rows as far as its data goes,
    // however few. (Data that ends only where the end marker is due ran out nowhere: such
    // a picture is then whole.)
    const bool rowsBelow = cinfo->total_iMCU_rows > 1;
    if (err.dataDamaged && err.endedInScan <= 1 && err.endedInRow == 0 && rowsBelow) return JpegDecode::NoRow;
    return partly ? JpegDecode::Partly : JpegDecode::Decoded;
}

// One decode of `bytes`. A fatal error before the first row in a file of several scans
// (libjpeg reads them all before it) also says where the data stood then, in `failedAt`.
struct JpegPass {
    JpegDecode result;
    std::optional<std::size_t> failedAt;
};

// The locals of this frame are trivially destructible (`out` and `held` are the caller's,
// and the CMYK row and the band come from libjpeg's own pool, freed by
// jpeg_destroy_decompress), so the jump back from a fatal error skips no destructor. The
// fields the jump path reads live in `cinfo` and `err`, which libjpeg and the row reader
// write through pointers. The decode's memory stays reserved in `held` until the caller
// drops it.
JpegPass DecodeJpegPass(std::string_view bytes, QImage& out, int turns,
                        std::optional<DecodeMemoryBudget::Reservation>& held) {
    jpeg_decompress_struct cinfo{};
    JpegErrorJump err{};
    jpeg_progress_mgr progress{};
    err.bytes = bytes;
    err.band.turns = turns;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JumpOnError;
    err.mgr.emit_message = NoteWarning;
    progress.progress_monitor = FollowScans;
    if (setjmp(err.jump)) {
        // A fatal error once rows were given (damaged data met inside the scan, or a bad
        // marker after it) keeps those rows: the picture is partly read.
        const int rowsRead = out.isNull() ? 0 : static_cast<int>(cinfo.output_scanline);
        std::optional<std::size_t> failedAt;
        if (rowsRead <= 0 && err.multipleScans) failedAt = ReadingPositionIn(&cinfo, bytes).value_or(bytes.size());
        if (rowsRead > 0) FinishRows(out, err.band, rowsRead, &cinfo);  // (the band is freed below)
        jpeg_destroy_decompress(&cinfo);
        if (rowsRead <= 0) {
            out = QImage();
            if (OfAKindNotRead(err.mgr.msg_code)) return {JpegDecode::NotSupported, std::nullopt};
            return {JpegDecode::NotTaken, failedAt};
        }
        return {JpegDecode::Partly, std::nullopt};
    }

    jpeg_create_decompress(&cinfo);
    cinfo.progress = &progress;
    if (const std::optional<JpegDecode> refused = ReadAndJudgeHeader(&cinfo, bytes, held)) {
        jpeg_destroy_decompress(&cinfo);
        return {*refused, std::nullopt};
    }
    err.multipleScans = jpeg_has_multiple_scans(&cinfo);
    if (err.multipleScans) {
        int ids[JpegProgression::kMaxComponents] = {};
        const int components = std::min(cinfo.num_components, JpegProgression::kMaxComponents);
        for (int c = 0; c < components; ++c) ids[c] = cinfo.comp_info[c].component_id;
        err.progression.emplace(cinfo.progressive_mode != 0, ids, components);
    }
    const bool cmyk = IsCmyk(cinfo.jpeg_color_space);
    // Blue, green, red, pad in memory is QImage's RGB32 on a little-endian machine.
    cinfo.out_color_space = cmyk ? JCS_CMYK : Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    jpeg_start_decompress(&cinfo);
    err.progression.reset();

    const QRect turnedFrame = TurnedRowsRect(0, static_cast<int>(cinfo.output_height),
                                             static_cast<int>(cinfo.output_width),
                                             static_cast<int>(cinfo.output_height), turns);
    out = AllocateLargeBitmap(turnedFrame.width(), turnedFrame.height(), QImage::Format_RGB32);
    if (out.isNull()) {
        jpeg_destroy_decompress(&cinfo);
        return {JpegDecode::NoMemory, std::nullopt};
    }
    const int rowsRead = ReadRows(&cinfo, out, cmyk, err.band);
    const JpegDecode result = JudgeRowsRead(&cinfo, err, rowsRead);
    jpeg_destroy_decompress(&cinfo);
    if (result == JpegDecode::NoRow) out = QImage();
    return {result, std::nullopt};
}

}  // namespace

bool LooksLikeJpeg(std::string_view bytes) {
    return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF;
}

JpegDecode DecodeJpeg(std::string_view bytes, QImage& out, int quarterTurns) {
    out = QImage();
    if (!LooksLikeJpeg(bytes)) return JpegDecode::NotTaken;
    const int turns = QuarterTurnsClockwise(quarterTurns);
    std::optional<DecodeMemoryBudget::Reservation> held;
    const JpegPass pass = DecodeJpegPass(bytes, out, turns, held);
    held.reset();
    if (!pass.failedAt) return pass.result;
    // A file of several scans met a segment it cannot read before giving any row: the
    // scans before that segment are decoded alone (libjpeg closes the bytes with the end
    // marker it makes up), and the picture is partly read.
    const std::optional<std::size_t> broken = JpegSegmentAfterScansHolding(bytes, std::max<std::size_t>(*pass.failedAt, 1) - 1);
    if (!broken) return pass.result;
    const JpegDecode kept = DecodeJpegPass(bytes.substr(0, *broken), out, turns, held).result;
    if (kept == JpegDecode::Decoded || kept == JpegDecode::Partly) return JpegDecode::Partly;
    out = QImage();
    return kept == JpegDecode::NoMemory ? kept : pass.result;
}
