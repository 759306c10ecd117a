// PictureReaderRules: what the picture decoder knows of the image reader's handler for
// each format it leaves to that reader: whether the handler decodes into a bitmap it is
// given, what it does with damaged or cut data, and the checks on the encoded bytes that
// tell what its own result does not. One table; formats not in it get the default rules
// (the reader's result is taken as it comes).
#pragma once

#include <QByteArray>
#include <optional>
#include <span>
#include <string>
#include <string_view>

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
    // The bytes give not one row (null: the read tells).
    bool (*givesNoRow)(std::string_view bytes) = nullptr;
    // The bytes as the handler is to see them, when they differ (null: as they are): a
    // file cut inside a chunk is given with that chunk ending where the file does, so the
    // handler uses the bytes before the cut.
    std::optional<std::string> (*framedForReader)(std::string_view bytes) = nullptr;
};

// The rules for a format as the reader names it (lower case).
const PictureReaderRules& ReaderRulesFor(const QByteArray& format);

// Every format the table names, with its rules.
std::span<const PictureReaderRules> AllReaderRules();
