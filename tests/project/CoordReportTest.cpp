// The 3-D coordinate report: its exact bytes (windows-1251, CR LF, C-locale numbers),
// which nodes it lists, and the plane distance taken from each line's own bound nodes.
#include <gtest/gtest.h>

#include <sstream>

#include "common/FakeFrame.h"
#include "common/LocaleGuard.h"
#include "drawing/dimensions/DimLine.h"
#include "model/manag/ManagPlan.h"
#include "model/nodes/MapNode.h"
#include "model/nodes/TsNode.h"
#include "platform/text/Codepage.h"
#include "project/CoordReport.h"

namespace {

template <typename T>
T* AddNode(ManagPlan& plan, int number, double x, double y, double z) {
    auto* n = new T();
    n->number = number;
    n->SetXYZ(x, y, z);
    plan.list1.Append(n);
    return n;
}

DimLine* AddLine(ManagPlan& plan, MapNode* a, MapNode* b, double value) {
    auto* line = new DimLine();
    line->points = {a->GetDimPoint(), b->GetDimPoint()};
    line->boundNode1 = a;
    line->boundNode2 = b;
    line->SetValue(value);
    plan.list2.Append(line);
    return line;
}

class CoordReport : public ::testing::Test {
protected:
    FakeFrame frame;
    FrameScope scope{frame};
    ManagPlan plan{1};
};

TEST_F(CoordReport, BytesAreWindows1251WithCrLfAndCLocaleNumbers) {
    LocaleGuard comma("ru_RU.UTF-8");
    // A camera station listed by its photograph number; it also carries number 3, like the
    // node pair below, and must not stand in for it in the plane distance.
    AddNode<TsNode>(plan, 3, 100, 100, 1.5);
    MapNode* a = AddNode<MapNode>(plan, 3, 0, 0, 0.25);
    MapNode* b = AddNode<MapNode>(plan, 7, 3, 4, 1234567);
    AddNode<MapNode>(plan, 0, 9, 9, 9);  // numbers of 0 and below are not listed
    AddLine(plan, a, b, 12.5);

    const std::string want =
        "   Координаты маркиров\r\n"
        "3:   100   100   1.5\r\n"
        "3:   0   0   0.25\r\n"
        "7:   3   4   1.23457e+06\r\n"
        "\r\n"
        "Измерянные расстояния\r\n"
        "Отрезок\t В пространстве\t На плоскости XOY\t До наиб. удал. точки\r\n"
        "3 - 7   12.5   5\r\n";
    std::ostringstream out;
    WriteCoordReport(plan, out);
    EXPECT_EQ(out.str(), Utf8ToCp1251(want));
    EXPECT_EQ(static_cast<unsigned char>(out.str()[3]), 0xCA);  // "К" in windows-1251
}

TEST_F(CoordReport, PlanWithoutLinesEndsWithTheColumnHeadingAndUnboundLinesGiveZero) {
    const std::string heading = "Отрезок\t В пространстве\t На плоскости XOY\t До наиб. удал. точки\r\n";
    const std::string empty = CoordReportText(plan);
    EXPECT_EQ(empty.substr(empty.size() - heading.size()), heading);

    MapNode* a = AddNode<MapNode>(plan, 1, 0, 0, 0);
    MapNode* b = AddNode<MapNode>(plan, 2, 1, 1, 0);
    DimLine* line = AddLine(plan, a, b, 2);
    line->boundNode2 = nullptr;
    const std::string text = CoordReportText(plan);
    EXPECT_EQ(text.substr(text.size() - 15), "1 - 2   2   0\r\n");
}

}  // namespace
