/*
 * Compresses rows from a callback into a memory buffer, and edits finished JPEGs as plain bytes.
 * The grey and YCCK writers only convert the picture and supply rows and settings to the common
 * writer. The scan functions search for markers and copy or patch bytes without decoding, so their
 * results can be files an encoder would not write.
 */
#include "common/LibjpegWriter.h"

#include <cstdlib>

std::string LibjpegWritten(int width, int height, int components, J_COLOR_SPACE space, const JpegSettings& settings,
                           const JpegRow& row) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    // The standard handler ends the process on a fatal libjpeg error, so no error is returned to
    // the caller.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* memory = nullptr;
    unsigned long size = 0;
    // libjpeg allocates and enlarges this buffer itself. The pointer and size are final only after
    // jpeg_finish_compress, and the caller must free the memory.
    jpeg_mem_dest(&c, &memory, &size);
    c.image_width = static_cast<JDIMENSION>(width);
    c.image_height = static_cast<JDIMENSION>(height);
    c.input_components = components;
    c.in_color_space = space;
    jpeg_set_defaults(&c);
    settings(c);
    jpeg_start_compress(&c, TRUE);
    for (int y = 0; y < height; ++y) {
        // The libjpeg interface takes non-const rows, though the compressor only reads them.
        JSAMPROW rows[] = {const_cast<JSAMPROW>(row(y))};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::string bytes(reinterpret_cast<const char*>(memory), size);
    std::free(memory);
    return bytes;
}

std::string GreyJpeg(const QImage& picture, const JpegSettings& settings) {
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    return LibjpegWritten(grey.width(), grey.height(), 1, JCS_GRAYSCALE, settings,
                          [&](int y) { return grey.constScanLine(y); });
}

std::string YcckJpeg(const QImage& picture) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    // One buffer serves all rows, since each row is compressed before the next is asked for.
    std::vector<JSAMPLE> row(static_cast<std::size_t>(rgb.width()) * 4);
    return LibjpegWritten(
        rgb.width(), rgb.height(), 4, JCS_CMYK,
        [](jpeg_compress_struct& c) {
            // Without this, CMYK input would be stored as CMYK, with no transform.
            jpeg_set_colorspace(&c, JCS_YCCK);
            jpeg_set_quality(&c, 90, TRUE);
        },
        [&](int y) {
            const uchar* in = rgb.constScanLine(y);
            for (int x = 0; x < rgb.width(); ++x) {
                row[4 * x] = in[3 * x];
                row[4 * x + 1] = in[3 * x + 1];
                row[4 * x + 2] = in[3 * x + 2];
                // In inverted CMYK 255 means no ink, so a pure red pixel becomes 255, 0, 0, 255.
                row[4 * x + 3] = 255;
            }
            return row.data();
        });
}

std::vector<std::size_t> ScanHeaders(const std::string& jpeg) {
    std::vector<std::size_t> scans;
    for (std::size_t at = jpeg.find("\xFF\xDA"); at != std::string::npos; at = jpeg.find("\xFF\xDA", at + 2))
        scans.push_back(at);
    return scans;
}

std::string WithLastScanRepeated(const std::string& jpeg, int times) {
    // The JPEG must have a scan and end with its two-byte end marker, which is left off here and
    // put back last. With 1000 bytes and the last scan at 600, each repeat adds 398 bytes, so two
    // give 1796.
    const std::size_t last = ScanHeaders(jpeg).back(), end = jpeg.size() - 2;
    std::string b = jpeg.substr(0, end);
    for (int i = 0; i < times; ++i) b += jpeg.substr(last, end - last);
    return b + "\xFF\xD9";
}

std::string WithFirstScanEnd(const std::string& jpeg, int se) {
    const std::size_t scan = jpeg.find("\xFF\xDA");
    if (scan == std::string::npos) return jpeg;
    // Goes through unsigned char, so bytes above 127 do not turn negative.
    const auto byte = [&](std::size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(jpeg[at])); };
    // The length is big-endian and counts its own two bytes but not the marker. For three
    // components it is 12, which puts Se at scan + 12.
    const std::size_t length = byte(scan + 2) << 8 | byte(scan + 3);
    std::string b = jpeg;
    b[scan + 2 + length - 2] = static_cast<char>(se);  // Ss, Se, Ah/Al end the header
    return b;
}
