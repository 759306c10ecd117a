// The vehicle: its three pieces from template files, the resize rules, laying along an
// axis, the copy, and the plan reader through a real project file.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "common/FakeFrame.h"
#include "common/FakeHost.h"
#include "common/FileBytes.h"
#include "common/FragFixtures.h"
#include "common/TempFolder.h"
#include "drawing/fragments/CarFrag.h"
#include "model/manag/ManagList.h"
#include "model/manag/ManagPlan.h"
#include "model/xml/StgFile.h"
#include "project/PlanXml.h"

namespace {

// Writes template pictures for two views into a temporary folder and loads vehicles from them, so
// that each test starts from the same known sizes. The tests then resize a vehicle, lay it along
// an axis, clone it, or send it through a project file and the plan reader. Sizes are given to the
// vehicle in thousandths of the units in which its pieces and outline are measured, so 4100
// becomes 4.1. The fake host collects messages, which lets the tests tell a reported refusal from
// a silent one.
class Vehicle : public ::testing::Test {
protected:
    void SetUp() override {
        for (int view : {1, 2}) {
            const std::string v = std::to_string(view);
            const double across = view == 1 ? 1700 : 1352;
            // The three lengths add up to the full vehicle: 651 + 2424 + 1025 = 4100. The views
            // differ only in the size across.
            WriteFragmentFile(dir / ("pered" + v + ".frag"), 13, 20, 651, across);
            WriteFragmentFile(dir / ("center" + v + ".frag"), 48, 20, 2424, across);
            WriteFragmentFile(dir / ("zad" + v + ".frag"), 20, 20, 1025, across);
        }
    }
    // Uses EXPECT_TRUE because the fatal ASSERT macros need a function that returns void. A failed
    // load is therefore recorded, but the caller still gets the vehicle.
    std::unique_ptr<CarFrag> Sedan() {
        auto car = std::make_unique<CarFrag>();
        EXPECT_TRUE(car->LoadTemplate(1, dir.Path()));
        return car;
    }

    // Declared before the scope that refers to it, so it is built first and destroyed last.
    FakeFrame frame;
    FrameScope scope{frame};
    FakeHost host;
    TempFolder dir{"zkv-car"};
};

TEST_F(Vehicle, TemplateGivesTheSizesAndTheOffsetsOfThePieces) {
    auto car = Sedan();
    EXPECT_TRUE(car->loaded);
    EXPECT_DOUBLE_EQ(car->dlina, 4100);
    EXPECT_DOUBLE_EQ(car->shirina, 1700);
    EXPECT_DOUBLE_EQ(car->baza, 2424);
    EXPECT_DOUBLE_EQ(car->kapot, 651);
    // The rear gets what the base and front leave: 4100 - 2424 - 651 = 1025, or 1.025.
    EXPECT_NEAR(car->zad->Width(), 1.025, 1e-12);
    // Neighbouring pieces overlap by 0.005 at each joint. The centre starts at 0.651 - 0.005 =
    // 0.646 and the rear at 0.646 + 2.424 - 0.005 = 3.065.
    EXPECT_NEAR(car->CentreOffset(), 0.646, 1e-12);
    EXPECT_NEAR(car->RearOffset(), 3.065, 1e-12);
    EXPECT_EQ(car->Outline()[0], PointD(0, 0));
    EXPECT_NEAR(car->Outline()[2].y, 1.7, 1e-12);
    EXPECT_TRUE(host.Messages().empty());

    auto side = std::make_unique<CarFrag>();
    ASSERT_TRUE(side->LoadTemplate(2, dir.Path()));
    EXPECT_DOUBLE_EQ(side->shirina, 1352);
    EXPECT_EQ(side->vid, 2);
}

TEST_F(Vehicle, MissingOrUnreadableTemplatesLeaveTheVehicleAlone) {
    CarFrag car;
    EXPECT_FALSE(car.LoadTemplate(1, dir / "nowhere"));
    EXPECT_FALSE(car.LoadTemplate(3, dir.Path()));
    // Only the rear file is spoiled, while the front and centre remain readable. The null pered
    // checked below shows that a load failing on one piece keeps none of the others.
    WriteFileBytes(dir / "zad1.frag", "not a compound file");
    EXPECT_FALSE(car.LoadTemplate(1, dir.Path()));
    EXPECT_FALSE(car.loaded);
    EXPECT_EQ(car.pered, nullptr);
    EXPECT_TRUE(host.Messages().empty());
}

TEST_F(Vehicle, ResizeRefusesZeroAndNegativeSizesAndTooLongParts) {
    // Length, width and base must be positive, while the front may be zero. Base and front
    // together may equal the length, which leaves a rear of zero, but may not exceed it: 3500 +
    // 651 = 4151 is refused for 4100.
    struct Case {
        double length, width, base, front;
        bool ok;
    } cases[] = {
        {4100, 1700, 2424, 651, true},  {5000, 1800, 3000, 2000, true},  // base + front = length
        {4100, 1700, 2424, 0, true},    {0, 1700, 2424, 651, false},
        {4100, 0, 2424, 651, false},    {4100, 1700, 0, 651, false},
        {4100, 1700, 3500, 651, false}, {-4100, 1700, 2424, 651, false},
        {4100, -1700, 2424, 651, false}, {4100, 1700, 2424, -651, false},
    };
    for (const Case& c : cases) {
        auto car = Sedan();
        // Drops earlier messages so that the counts below belong to this resize alone.
        host.Clear();
        EXPECT_EQ(car->Resize(c.length, c.width, c.base, c.front), c.ok) << c.length << " " << c.width << " "
                                                                          << c.base << " " << c.front;
        if (c.ok) {
            EXPECT_TRUE(host.Messages().empty());
            // The widths add up to the whole length without the joint overlap, which enters only
            // the offsets.
            EXPECT_NEAR(car->pered->Width() + car->center->Width() + car->zad->Width(), c.length / 1000, 1e-12);
            EXPECT_NEAR(car->zad->Height(), c.width / 1000, 1e-12);
        } else {
            ASSERT_EQ(host.Messages().size(), 1u);
            EXPECT_EQ(host.Messages()[0], "Некорректные размеры.");
            // A refused resize must leave the template sizes as they were.
            EXPECT_DOUBLE_EQ(car->dlina, 4100);
            EXPECT_DOUBLE_EQ(car->baza, 2424);
        }
    }
}

TEST_F(Vehicle, PiecesStartAlongATurnedAxisAtTheirOffsets) {
    auto car = Sedan();
    const double t = 30.0 * std::numbers::pi / 180.0;
    const PointD u{std::cos(t), std::sin(t)};
    car->anchor.SetPosition(0.5, 0.2);
    const PointD a{10, 5};
    PointD s, d;
    // The second point lies 2 units from A along u. The start s is A moved back by the anchor
    // along both axes of the vehicle: about (10 - 0.433 + 0.1, 5 - 0.25 - 0.173) = (9.667, 4.577).
    car->ComputeBaseLine(a, {a.x + 2 * u.x, a.y + 2 * u.y}, s, d);
    car->LayPieces(s, d);
    const double offsets[3] = {0.0, 0.646, 3.065};
    for (int k = 0; k < 3; ++k) {
        const PointD c0 = car->Pieces()[k]->Corners()[0];
        EXPECT_NEAR(c0.x, s.x + offsets[k] * u.x, 1e-12) << k;
        EXPECT_NEAR(c0.y, s.y + offsets[k] * u.y, 1e-12) << k;
    }
    // The anchor (0.5, 0.2) of the outline lands on A.
    const PointD n{-u.y, u.x};
    EXPECT_NEAR(s.x + 0.5 * u.x + 0.2 * n.x, a.x, 1e-12);
    EXPECT_NEAR(s.y + 0.5 * u.y + 0.2 * n.y, a.y, 1e-12);
}

TEST_F(Vehicle, CopyHasItsOwnPiecesAndMovesWithBoundPoints) {
    auto car = Sedan();
    // Resizing before the clone shows that the copy takes the current sizes and not the
    // template's: its rear is 4500 - 2600 - 800 = 1100, or 1.1.
    car->Resize(4500, 1800, 2600, 800);
    car->points = {DimPoint(1, 1, 0, 4, 1, 2, kNotSet), DimPoint(5, 1, 0, 5, 1, 2, kNotSet)};
    car->LayFromPoints();
    std::unique_ptr<CarFrag> copy(static_cast<CarFrag*>(car->Clone()));
    // The piece objects must differ while their picture bytes agree, so neither vehicle depends on
    // the other's pieces.
    ASSERT_NE(copy->pered.get(), car->pered.get());
    EXPECT_EQ(*copy->pered->GetPictureStream(), *car->pered->GetPictureStream());
    EXPECT_NEAR(copy->zad->Width(), 1.1, 1e-12);
    EXPECT_EQ(copy->Outline(), car->Outline());
    copy->Move(1, 0, 0);
    // The original serves as the reference here, so this also fails if moving the copy drags the
    // original along.
    EXPECT_NEAR(copy->Outline()[0].x, car->Outline()[0].x + 1, 1e-12);
}

class VehicleOnPlan : public Vehicle {
protected:
    ManagPlan plan{1};
    ManagList photos;
};

TEST_F(VehicleOnPlan, SavedVehicleReadsBackWithItsPicturesAndPlace) {
    auto car = Sedan();
    car->Resize(4300, 1750, 2500, 700);
    car->anchor.SetPosition(0.25, 0.125);
    // The ends differ only in y, so the vehicle lies a quarter turn from the x axis and the
    // outline check covers its direction too.
    car->points = {DimPoint::DimPointXY(2, 3), DimPoint::DimPointXY(2, 9)};
    car->LayFromPoints();
    XmlDoc doc;
    doc.AddRoot("name");
    car->WriteXml(doc);
    const std::string text = doc.ToString();
    // Pins the order of the elements and the number format: ten decimals for the anchor, none for
    // the whole-number length.
    EXPECT_NE(text.find("<smx>0.2500000000</smx>\n<smy>0.1250000000</smy>\n<dlina>4300</dlina>"), std::string::npos);
    {
        // The inner block destroys this writer before the same file is opened for reading.
        StgFile out;
        out.Create(dir / "p.zkv");
        out.WriteStream(text, "Plan");
        // The pictures go into the same file as the plan text. The reader is handed that file as
        // well, so that it can fetch them.
        for (BmpRectFrag* piece : car->Pieces()) piece->StoreIn(out);
        out.Commit();
    }
    StgFile in;
    in.Open(dir / "p.zkv");
    ASSERT_TRUE(ReadPlanXml(plan, in.ReadStream("Plan"), false, photos, &in));
    ASSERT_EQ(plan.list2.Size(), 1u);
    auto* read = dynamic_cast<CarFrag*>(plan.list2.Front());
    ASSERT_TRUE(read);
    EXPECT_DOUBLE_EQ(read->dlina, 4300);
    EXPECT_DOUBLE_EQ(read->kapot, 700);
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(read->Outline()[k].x, car->Outline()[k].x, 1e-9);
        EXPECT_NEAR(read->Outline()[k].y, car->Outline()[k].y, 1e-9);
    }
    for (int k = 0; k < 3; ++k) EXPECT_EQ(*read->Pieces()[k]->GetPictureStream(), *car->Pieces()[k]->GetPictureStream());
    EXPECT_TRUE(host.Messages().empty());
}

TEST_F(VehicleOnPlan, StoredSizesThatFailTheCheckKeepThePiecesQuietly) {
    auto car = Sedan();
    car->points = {DimPoint::DimPointXY(0, 0), DimPoint::DimPointXY(1, 0)};
    XmlDoc doc;
    doc.AddRoot("name");
    car->WriteXml(doc);
    std::string text = doc.ToString();
    const std::string from = "<baza>2424</baza>", to = "<baza>9999</baza>";
    // The search must succeed, since replace throws when given npos. The new base fails the resize
    // rule: 9999 + 651 is far more than 4100.
    text.replace(text.find(from), from.size(), to);
    {
        StgFile out;
        out.Create(dir / "p.zkv");
        out.WriteStream(text, "Plan");
        for (BmpRectFrag* piece : car->Pieces()) piece->StoreIn(out);
        out.Commit();
    }
    StgFile in;
    in.Open(dir / "p.zkv");
    ReadPlanXml(plan, in.ReadStream("Plan"), false, photos, &in);
    ASSERT_EQ(plan.list2.Size(), 1u);
    EXPECT_DOUBLE_EQ(static_cast<CarFrag*>(plan.list2.Front())->baza, 2424);
    // Unlike a direct Resize with bad sizes, reading them from a file posts no message.
    EXPECT_TRUE(host.Messages().empty());
}

// The vehicle follows its nodes by the numbers its ends store: after the load's sort has
// renumbered the photographs, an end on a node names the node's photographs as numbered
// now; an untied end stays as stored.
TEST_F(VehicleOnPlan, AnEndOnANodeNamesItsPhotographsAsTheLoadsSortNumbersThem) {
    auto car = Sedan();
    car->points = {DimPoint(2, 3, 0, 4, 2, 3, kNotSet), DimPoint::DimPointXY(2, 9)};
    car->LayFromPoints();
    XmlDoc doc;
    doc.AddRoot("name");
    car->WriteXml(doc);
    {
        StgFile out;
        out.Create(dir / "p.zkv");
        out.WriteStream(doc.ToString(), "Plan");
        for (BmpRectFrag* piece : car->Pieces()) piece->StoreIn(out);
        out.Commit();
    }
    // Saved with node 4 on photographs 2 and 3; the sort puts those two first.
    Manag* a = photos.ManagForSlot(0);
    Manag* b = photos.ManagForSlot(0);
    Manag* c = photos.ManagForSlot(0);
    // The sort moves b from second to first and c from third to second, so stored photographs 2
    // and 3 become 1 and 2.
    photos.orderBefore = {a, b, c};
    photos.orderAfter = {b, c, a};
    photos.orderUnchanged = false;
    // Node 4 is put in the plan before the read, so the tied end has a node to find, already on
    // photographs 1 and 2.
    plan.AddMapNode(4, 1, 2, nullptr, nullptr, Point3(2, 3, 0));
    StgFile in;
    in.Open(dir / "p.zkv");
    ASSERT_TRUE(ReadPlanXml(plan, in.ReadStream("Plan"), false, photos, &in));
    ASSERT_EQ(plan.list2.Size(), 1u);
    const DimPoint& tied = plan.list2.Front()->points.at(0);
    EXPECT_EQ(tied.nodeNumber, 4);
    EXPECT_EQ(tied.page1, 1);
    EXPECT_EQ(tied.page2, 2);
    const DimPoint& free = plan.list2.Front()->points.at(1);
    EXPECT_EQ(free.nodeNumber, kNotSet);
    EXPECT_EQ(free.page1, kNotSet);
}

}  // namespace
