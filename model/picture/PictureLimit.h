// PictureLimit: the largest picture the program decodes. Real cameras stay far below it;
// a header claiming more (a damaged or forged file: a few hundred bytes can claim
// 65000 x 65000 pixels) would take gigabytes of pixel memory before a single pixel is
// read, so the decoders refuse it from the header, before any pixel memory is taken.
#pragma once

#include <cstdint>
#include <string>

inline constexpr std::int64_t kMaxPicturePixels = 200'000'000;
// The limit as the messages refusing a picture name it: "более 200 мегапикселей".
inline std::string PictureLimitWords() {
    static_assert(kMaxPicturePixels % 1'000'000 == 0, "the messages name the limit in whole megapixels");
    return "более " + std::to_string(kMaxPicturePixels / 1'000'000) + " мегапикселей";
}
// The memory one decoded bitmap may take: the largest picture in 32-bit pixels. A format
// with wider pixels (16 bits a channel) gets no more, so it holds fewer pixels.
inline constexpr std::int64_t kMaxBitmapBytes = kMaxPicturePixels * 4;
// The memory one decode may take: its bitmap and the decoder's own working memory (strip and
// tile buffers, a progressive JPEG's coefficients, an image reader's buffers) together.
// Beside a bitmap at the limit there is room for the rows a decoder works on, not for a
// second copy of the picture.
inline constexpr std::int64_t kMaxDecodeBytes = kMaxBitmapBytes + (std::int64_t{64} << 20);

// The memory limit as the messages refusing a picture name it: "более 867 МБ" (megabytes of
// a million bytes, the whole ones below the limit).
inline std::string DecodeMemoryLimitWords() { return "более " + std::to_string(kMaxDecodeBytes / 1'000'000) + " МБ"; }

// Whether a decode taking `bytes` in all stays within kMaxDecodeBytes.
constexpr bool DecodeMemoryAllowed(std::int64_t bytes) { return bytes >= 0 && bytes <= kMaxDecodeBytes; }

// True when width x height pixels stay within the pixel limit; false for an empty size.
constexpr bool PicturePixelsAllowed(std::int64_t width, std::int64_t height) {
    // Each side alone within the limit keeps the product far from overflowing.
    return width > 0 && height > 0 && width <= kMaxPicturePixels && height <= kMaxPicturePixels &&
           width * height <= kMaxPicturePixels;
}

// True when a bitmap of width x height pixels of bitsPerPixel each stays within both
// limits; false for an empty size.
constexpr bool PictureSizeAllowed(std::int64_t width, std::int64_t height, int bitsPerPixel = 32) {
    if (width <= 0 || height <= 0 || bitsPerPixel <= 0) return false;
    // Each side alone within the pixel limit keeps the product far from overflowing.
    if (width > kMaxPicturePixels || height > kMaxPicturePixels) return false;
    const std::int64_t pixels = width * height;
    return pixels <= kMaxPicturePixels && (pixels * bitsPerPixel + 7) / 8 <= kMaxBitmapBytes;
}
