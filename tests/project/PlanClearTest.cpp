// Clearing managers before a project is read into them: a photograph becomes measuring
// object 1 again, while every plan (the general plan too) keeps its own number, so the
// plans read back from one "Plan" text each hold exactly their own objects.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/FakeFrame.h"
#include "drawing/lines/Sline.h"
#include "model/manag/ManagList.h"
#include "model/manag/ManagPlan.h"
#include "model/manag/ManagPlanSum.h"
#include "project/PlanXml.h"

namespace {

// A free line (following no node) on the plan, as drawn there.
void DrawFreeLine(ManagPlan& plan, double y) {
    auto line = std::make_unique<Sline>();
    line->orientNumber = plan.orientNumber;
    line->planFlag = true;
    line->SetEnds(DimPoint::DimPointXY(0.0, y), DimPoint::DimPointXY(2.0, y));
    line->MarkModified();
    plan.list2.PushBack(line.release());
}

}  // namespace

TEST(PlanClear, EveryPlanKeepsItsNumberAndReadsOnlyItsOwnObjects) {
    FakeFrame frame;
    FrameScope scope{frame};
    ManagList photos;
    std::vector<std::unique_ptr<ManagPlan>> owned;
    owned.push_back(std::make_unique<ManagPlanSum>());
    for (int n = 1; n < 7; ++n) owned.push_back(std::make_unique<ManagPlan>(n));
    PlanSet plans{};
    for (int n = 0; n < 7; ++n) plans[n] = owned[n].get();
    // Plan n holds n + 1 lines, so a plan that read another's objects shows in the count.
    for (int n = 0; n < 7; ++n)
        for (int i = 0; i <= n; ++i) DrawFreeLine(*plans[n], i);
    const std::string text = SavePlansXml(plans);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        for (ManagPlan* plan : plans) plan->ClearAll();
        for (int n = 0; n < 7; ++n) {
            EXPECT_EQ(plans[n]->orientNumber, n);
            EXPECT_TRUE(plans[n]->list2.Empty());
            EXPECT_EQ(plans[n]->SnapshotCount(), 1u);
        }
        // The open reads plans 1 to 6 together, the general plan after them.
        PlanSet numbered = plans;
        numbered[0] = nullptr;
        ASSERT_TRUE(LoadPlansXml(numbered, text, photos, nullptr));
        ASSERT_TRUE(ReadPlanXml(*plans[0], text, false, photos, nullptr));
        for (int n = 0; n < 7; ++n) {
            EXPECT_EQ(plans[n]->list2.Size(), static_cast<std::size_t>(n + 1)) << "plan " << n;
            for (const Shape* s : plans[n]->list2) EXPECT_EQ(s->orientNumber, n) << "plan " << n;
        }
        // Saved again, the text is what was read.
        EXPECT_EQ(SavePlansXml(plans), text);
    }
    // Plan shapes let go of each other before any plan is deleted, as the plan view does.
    for (ManagPlan* plan : plans) plan->ClearAll();

    // A photograph manager cleared is measuring object 1 again.
    Manag& photo = *photos.LeftManag();
    photo.orientNumber = 3;
    photo.ClearAll();
    EXPECT_EQ(photo.orientNumber, 1);
}
