// The coordinate text exports: golden files for the pixel and 3-D exports (windows-1251,
// CR LF, C-locale numbers), the framing of the two photographs, and the writing of the
// file: an old file replaced, a failed write reported with the old file kept.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>

#include "common/FakeFrame.h"
#include "common/LocaleGuard.h"
#include "common/PictureFixtures.h"
#include "common/TempFolder.h"
#include "drawing/DimLine.h"
#include "model/manag/ManagPlan.h"
#include "model/nodes/MapNode.h"
#include "model/nodes/Orientir.h"
#include "platform/text/Codepage.h"
#include "project/CoordExports.h"

namespace {

std::string Golden(const char* name) {
    return ReadFileBytes(std::filesystem::path(ZKV_TEST_SOURCE_DIR) / "model/golden" / name);
}

MapNode* AddMark(Manag& m, int number, PointD at) {
    auto* n = new MapNode();
    n->number = number;
    n->drawPoint = at;
    m.list1.Append(n);
    return n;
}

void AddTriangle(Manag& m, PointD a, PointD b, PointD c) {
    auto o = std::make_unique<Orientir>();
    o->AddVertex(std::make_unique<MapNodeOrient>("A", a));
    o->AddVertex(std::make_unique<MapNodeOrient>("B", b));
    o->AddVertex(std::make_unique<MapNodeOrient>("C", c));
    m.list1.Append(o.release());
}

class CoordExports : public ::testing::Test {
protected:
    FakeFrame frame;
    FrameScope scope{frame};
    TempFolder dir{"exports"};
};

TEST_F(CoordExports, PixelExportFramesTheTwoShownPhotographs) {
    LocaleGuard comma("ru_RU.UTF-8");
    Manag left, right;
    AddTriangle(left, {10, 20}, {110.5, 20}, {60, 95.25});
    AddMark(left, 1, {12.5, 40});
    AddMark(left, 2, {1234.5678, 7});
    AddMark(right, 1, {-3, 0.000012});  // no measuring object: only the marker section
    EXPECT_EQ(PixelExportBytes(&left, &right), Golden("pixel.txt"));

    // A view without a photograph gives an empty report between the framing lines.
    EXPECT_EQ(PixelExportBytes(nullptr, nullptr), Utf8ToCp1251("Первый снимок\r\n\r\n\r\nВторой снимок\r\n"));
}

TEST_F(CoordExports, CoordExportOfThePlanMatchesTheGoldenFile) {
    LocaleGuard comma("ru_RU.UTF-8");
    ManagPlan plan{1};
    auto* a = new MapNode();
    a->number = 1;
    a->SetXYZ(2.5, 0.5, 0.125);
    auto* b = new MapNode();
    b->number = 2;
    b->SetXYZ(4.5, 3.5, -1);
    plan.list1.Append(a);
    plan.list1.Append(b);
    auto* line = new DimLine();
    line->points = {a->GetDimPoint(), b->GetDimPoint()};
    line->boundNode1 = a;
    line->boundNode2 = b;
    line->SetValue(4.5);
    plan.list2.Append(line);

    const auto file = dir / "coords.txt";
    ASSERT_EQ(WriteExportFile(file, CoordExportBytes(plan)), "");
    EXPECT_EQ(ReadFileBytes(file), Golden("coords.txt"));
}

TEST_F(CoordExports, AnOldFileIsReplacedWholeAndKeepsItsMode) {
    const auto file = dir / "old.txt";
    WriteFileBytes(file, std::string(5000, 'x'));
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    ASSERT_EQ(WriteExportFile(file, "new\r\n"), "");
    EXPECT_EQ(ReadFileBytes(file), "new\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // No temporary is left beside it.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path())) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST_F(CoordExports, AFailedWriteIsReportedAndTheOldFileStays) {
    // A folder of that name cannot be replaced by a file.
    const auto taken = dir / "занято.txt";
    std::filesystem::create_directory(taken);
    WriteFileBytes(taken / "inside", "kept");
    EXPECT_EQ(WriteExportFile(taken, "x"), "занято.txt не может быть удален.");
    EXPECT_EQ(ReadFileBytes(taken / "inside"), "kept");

    EXPECT_EQ(WriteExportFile(dir / "missing" / "new.txt", "x"), "new.txt не может быть записан.");
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path())) ++entries;
    EXPECT_EQ(entries, 1);
}

}  // namespace
