/*
 * Passes pictures to cjpeg and djpeg through files with fixed names in the test's folder, so each
 * call overwrites the files of the one before. Both tools must be on the command path.
 */
#include "common/JpegMakers.h"

#include <gtest/gtest.h>

#include "common/PictureFixtures.h"
#include "common/TempFolder.h"
#include "common/TestPictures.h"

std::string Cjpeg(const TempFolder& dir, const QImage& image, const std::string& options) {
    const auto ppm = dir / "in.ppm", jpeg = dir / "out.jpg";
    EXPECT_TRUE(SavePicture(image, ppm, "PPM"));
    std::string output;
    // The paths stand in single quotes so that spaces in them do no harm; the options are split by
    // the shell.
    EXPECT_EQ(RunCommand("cjpeg -quality 90 " + options + " -outfile '" + jpeg.string() + "' '" + ppm.string() + "'",
                         output),
              0)
        << output;
    return ReadFileBytes(jpeg);
}

QImage DjpegPicture(const TempFolder& dir, const std::string& jpeg, bool damaged) {
    const auto in = dir / "reference.jpg", out = dir / "reference.pnm";
    WriteFileBytes(in, jpeg);
    std::string output;
    // djpeg ends with 2 when it warned.
    EXPECT_EQ(RunCommand("djpeg -pnm -outfile '" + out.string() + "' '" + in.string() + "'", output), damaged ? 2 : 0)
        << output;
    return QImage(QString::fromStdString(out.string()));
}
