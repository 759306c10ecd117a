// JpegDecoder: decodes JPEG bytes straight into a 32-bit bitmap with libjpeg, without
// the extra pass the generic image reader makes. Stateless; the caller owns the bytes.
#pragma once

#include <QImage>
#include <string_view>

// True when the bytes open like a JPEG file (the start-of-image marker).
bool LooksLikeJpeg(std::string_view bytes);

// The most scans read of one file, a last guard beside the progression's own bound (each
// scan a pass over the whole picture's coefficients): far above what encoders and scan
// scripts write (libjpeg's own progression writes at most 10 for colour, a script refining
// every coefficient of a colour picture alone a few hundred). A file holding more is read
// from the scans before the limit, partly read.
inline constexpr int kMaxJpegScans = 500;

enum class JpegDecode {
    Decoded,   // `out` holds the picture, every pixel from the data
    Partly,    // `out` holds the picture; its data was damaged or ended early, and libjpeg
               // gave the pixels it could not read as it pads them (grey, or the last
               // values it had), so every pixel is defined
    NoRow,     // the data ended inside the first of several rows of blocks: nothing to
               // show, no reader may try
    NotTaken,  // not for this path (unknown colour spaces, a header libjpeg refuses):
               // another reader may try
    TooLarge,  // the header claims more than the picture size limit: no reader may try
    TooMuchMemory,  // the decode would take more memory than one may: no reader may try
    NotSupported,   // a kind of JPEG this decoder does not read (12-bit samples, lossless
                    // or hierarchical coding): no reader may try
    NoMemory,  // the bitmap's memory could not be had: no reader may try
};

// Decodes a baseline or progressive JPEG in YCbCr, RGB, grey, CMYK or YCCK into `out`
// (Format_RGB32) in its stored pixel frame turned by quarterTurns × 90 degrees clockwise
// (negative: counter-clockwise), written straight in that frame with no bitmap of the
// stored frame; EXIF orientation is not applied. CMYK is taken as the inverted CMYK that
// picture editors write, each channel scaled by K (as the image reader converts it).
// Unless the result is Decoded or Partly, `out` is null. A picture beyond the size limit
// is refused from its header, before any pixel memory is taken. What costs no pixel leaves
// a file whole: scan parameters a sequential file cannot have (its decoder ignores them),
// zero or 0xFF fill bytes before the end marker, and a missing end marker once libjpeg
// read every pixel from its one scan or every scan of a progressive file. A file of
// several scans whose marker segment between scans cannot be read keeps the scans before
// that segment, partly read; so does one whose next scan does not follow its progression
// (JpegProgression), which ends the input there.
JpegDecode DecodeJpeg(std::string_view bytes, QImage& out, int quarterTurns = 0);
