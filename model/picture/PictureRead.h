// PictureRead: how much of a picture a decode could read, and the colour of the pixels it
// could not, shared by the picture decoder and the decoders of our own under it.
#pragma once

#include <QImage>

// How much of a picture a decode could read.
enum class PictureRead {
    Whole,       // every pixel from the bytes
    Partly,      // the data is damaged or ends early: the pixels it did not give hold one
                 // defined colour (kUnreadPixelColour, or the decoder's own padding)
    Unreadable,  // no picture: damaged beyond its first row, empty, or no picture at all
    TooLarge,    // the header claims more pixels than the picture size limit
    TooMuchMemory,  // the decode would take more memory than one decode may
    NotSupported,   // a kind of picture the program does not read (a format it does not
                    // offer, samples of a depth its decoder does not take)
    NoMemory,    // the memory for the bitmap could not be had
};

// The colour a decode gives pixels the bytes did not fill (libjpeg pads with it too).
inline constexpr QRgb kUnreadPixelColour = 0xFF808080;

// Fills a bitmap with the colour of unread pixels (the first index of an indexed one).
void FillUnread(QImage& image);

// Fills the rows of the bitmap from `firstRow` on as FillUnread does.
void FillRowsUnread(QImage& image, int firstRow);
