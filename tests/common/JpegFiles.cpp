/*
 * Writes gradient JPEGs and reads them back as bytes. EXPECT is used because ASSERT needs a void
 * function.
 */
#include "common/JpegFiles.h"

#include <gtest/gtest.h>

#include "common/FileBytes.h"
#include "common/TempFolder.h"
#include "common/TestPictures.h"

std::filesystem::path MakeJpeg(const TempFolder& dir, const std::string& name, int width, int height) {
    const auto file = dir / name;
    EXPECT_TRUE(SavePicture(GradientBitmap(width, height), file, "JPEG"));
    return file;
}

// The file name is fixed, so a second call in the same folder overwrites the first picture.
PictureBytes JpegBytes(const TempFolder& dir, int width, int height) {
    return CopyPictureBytes(ReadFileBytes(MakeJpeg(dir, "pic.jpg", width, height)));
}
