// PictureReaderRules: what the picture decoder knows of the image reader's handler for
// each format it leaves to that reader: whether the handler decodes into a bitmap it is
// given, what it does with damaged or cut data, the checks on the encoded bytes that tell
// what its own result does not, the memory it takes beside the bitmap, and the files our
// own decoders take instead. One table, of the formats the program offers to read; a file
// of any other format the reader knows (found from its content) is not read.
#pragma once

#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "model/picture/PictureRead.h"

struct PictureReaderRules {
    const char* format = "";  // the reader's name for the format, lower case
    // The handler decodes into a bitmap of the size and pixel format it reports when it is
    // given one, and leaves the pixels it has no data for as they were.
    bool decodesIntoGivenBitmap = false;
    // Given such a bitmap, a read that fails on damaged or cut data has written the rows
    // before the damage into it (the picture as far as it goes).
    bool keepsRowsOnFailure = false;
    // Such a failed read leaves rows of 32-bit pixels with red and blue swapped (the handler
    // puts them in order only after a whole read).
    bool failedRowsRedBlueSwapped = false;
    // Each read is exactly what the handler needs, so a read the data could not satisfy
    // means the data ended inside the picture.
    bool shortReadMeansCut = false;
    // The handler fills a bitmap it makes itself whole, skipped pixels included.
    bool fillsOwnBitmap = false;
    // A bitmap is given only when holdsLess says the bytes hold less (a whole picture is
    // read as it comes, without filling a bitmap first).
    bool givenOnlyWhenHoldsLess = false;
    // The size the handler reports may be negative in height (a top-down picture); the
    // bitmap it decodes into has the height's magnitude.
    bool heightMayBeNegative = false;
    // The bytes hold less than the whole picture, told from their structure before
    // reading (null: only the read tells).
    bool (*holdsLess)(std::string_view bytes) = nullptr;
    // The size of the bitmap the handler decodes into, where it differs from the size the
    // handler reports (null: the reported one); its pixels are 32 bits. None: the bytes
    // do not tell.
    std::optional<QSize> (*decodedSize)(std::string_view bytes) = nullptr;
    // The bytes give not one row (null: the read tells). Asked before any pixel memory is
    // taken.
    bool (*givesNoRow)(std::string_view bytes) = nullptr;
    // The memory the handler, and our own readers after it, take beside the bitmap, at most
    // (null, or none given: the rows a handler works on, kReaderWorkingRows of the bitmap).
    std::optional<std::int64_t> (*workingBytes)(std::string_view bytes) = nullptr;
    // The bytes as the handler is to see them, when they differ (null: as they are): a
    // file cut inside a chunk is given with that chunk ending where the file does, so the
    // handler uses the bytes before the cut; a GIF whose codes are damaged ends before the
    // damage. Where holdsLess is given, asked only when it says the bytes hold less.
    std::optional<std::string> (*framedForReader)(std::string_view bytes) = nullptr;
    // A decoder of our own for the files of the format the reader cannot judge: it gives
    // the result for the files it takes and none for the others, which the reader decodes
    // (null: the reader decodes every file). It is called once the size is allowed.
    std::optional<PictureRead> (*decodesItself)(std::string_view bytes, QImage& out) = nullptr;
    // When a read into a given bitmap fails, a reader of our own that reads the bytes again
    // into that bitmap, of the handler's size and pixel format with the colour table the
    // handler gave it (null: no second read). It gives Whole or Partly as it read them, the
    // rows it does not give holding the unread fill, or Unreadable when it gives no row
    // or does not take the file, leaving the bitmap as the handler left it.
    PictureRead (*readsAfterFailure)(std::string_view bytes, QImage& bitmap) = nullptr;
};

// The rows of a bitmap a handler is taken to work on beside it, where its rules say nothing.
inline constexpr int kReaderWorkingRows = 64;

// The rules for a format as the reader names it (lower case); null for a format the table
// does not name, which is not read.
const PictureReaderRules* ReaderRulesFor(const QByteArray& format);

// Every format the table names, with its rules.
std::span<const PictureReaderRules> AllReaderRules();
