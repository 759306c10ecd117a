/*
 * Makes a gradient PNG, loads it into a fragment, and has a manager size and write it. A failed
 * ASSERT ends only this function, so the calling test runs on.
 */
#include "common/FragFixtures.h"

#include <gtest/gtest.h>

#include "common/TestPictures.h"
#include "drawing/fragments/BmpRectFrag.h"
#include "project/ManagS.h"

void WriteFragmentFile(const std::filesystem::path& file, int px, int py, double lengthMm, double widthMm) {
    std::filesystem::path png = file;
    png.replace_extension(".png");
    ASSERT_TRUE(SavePicture(GradientBitmap(px, py), png, "PNG"));
    ManagS manag;
    auto frag = std::make_unique<BmpRectFrag>();
    ASSERT_TRUE(frag->LoadPictureFile(png.string()));
    // The manager takes the fragment over; frag is empty from here on.
    manag.AddShape(std::move(frag));
    manag.SetFragSize(lengthMm, widthMm);
    manag.SaveAs(file.string());
    manag.WriteContent();
    ASSERT_TRUE(std::filesystem::exists(file));
}
