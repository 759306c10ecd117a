// The crater report as a browser shows it: the written report for one and for three layers
// opened in headless Chromium, the screenshot checked for the sketch (its crater colour, so
// the picture was found through its file URL) and for the text.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <string>

#include "common/TempFolder.h"
#include "crater/ChargeWeight.h"
#include "crater/CraterReport.h"

namespace {

const char* const kChromium = "/usr/bin/chromium";

CraterReportInput Report(std::size_t layers, const std::filesystem::path& data) {
    CraterReportInput in;
    in.number = 1;
    in.computedRadius = 2.0;
    in.computedDepth = 1.5;
    in.R = 2.0;
    in.H = 1.5;
    for (std::size_t i = 0; i < layers; ++i) in.layers.push_back({static_cast<int>(i * 3), 1.5 / layers, 1.1, i == 0});
    const ChargeResult r = CalculateCharge({in.R, in.H, 1.0, in.layers});
    in.C = r.C;
    in.h = 1.0;
    in.V = r.V;
    in.P = r.P;
    in.photoText = "left.jpg, right.jpg";
    in.dataFolder = data;
    return in;
}

// Pixels near the sketch's crater colour, and pixels that are not white.
std::pair<int, int> CountPixels(const QImage& image) {
    int crater = 0, ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 120 && c.blue() > 170) ++crater;
            if (c.lightness() < 200) ++ink;
        }
    return {crater, ink};
}

}  // namespace

TEST(ReportBrowser, ChromiumShowsTextAndSketch) {
    if (!std::filesystem::exists(kChromium)) GTEST_SKIP() << "chromium is not installed (scripts/install-deps.sh)";
    for (std::size_t layers : {1u, 3u}) {
        SCOPED_TRACE(layers);
        TempFolder dir("zkv report");  // a blank in the path: the picture URL must carry it
        const CraterReportWritten w = WriteCraterReport(Report(layers, ZKV_DATA_DIR), dir.Path());
        ASSERT_TRUE(w.path) << w.message;
        const auto shot = dir / "shot.png";
        const std::string cmd = std::string(kChromium) +
                                " --headless --no-sandbox --disable-gpu --hide-scrollbars --window-size=900,1000"
                                " --user-data-dir='" + (dir / "profile").string() + "' --screenshot='" + shot.string() +
                                "' '" + FileUrl(*w.path) + "' > /dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        QImage image;
        ASSERT_TRUE(image.load(QString::fromStdString(shot.string())));
        if (const char* keep = std::getenv("ZKV_REPORT_SHOT"))
            image.save(QString::fromStdString(std::string(keep) + std::to_string(layers) + ".png"));
        const auto [crater, ink] = CountPixels(image);
        EXPECT_GT(crater, 100) << "the sketch did not show";
        EXPECT_GT(ink, 2000) << "the text did not show";
    }
}
