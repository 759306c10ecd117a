/*
 * Drives the vertical case page offscreen over a solved scene with a counting solver. Ticking the
 * box sets bVert and runs a search that fills verticalPairs; the combo lists those records in the
 * same order, so an item's index is also the record's index and the value kept in ivtoch. Choosing
 * another item applies its pair with one refit, after which the summary and the gap list show the
 * new gaps.
 */
#include <gtest/gtest.h>

#include <QCheckBox>

#include "DialogSupport.h"
#include "photogrammetry/CalibErrors.h"
#include "photogrammetry/SolvedScene.h"
#include "photogrammetry/VerticalCase.h"
#include "photogrammetry/ui/CalibGapList.h"
#include "photogrammetry/ui/ObjPage1b.h"

namespace {

using namespace slider_input;

class VerticalPage : public testing::Test, protected SolvedSceneOf<CountingSolver> {
protected:
    // The scene is refitted once before a page exists, so tests that count solves call ClearCounts
    // first.
    VerticalPage() {
        MarkOffPlaneNodes();
        solver.Recompute(true);
    }
    CommonData& data() { return views.Data(); }
    std::unique_ptr<ObjPage1b> Open() {
        auto page = std::make_unique<ObjPage1b>();
        page->resize(340, 340);
        page->show();
        return page;
    }
    static std::vector<QString> Items(const QComboBox* combo) {
        std::vector<QString> items;
        for (int k = 0; k < combo->count(); ++k) items.push_back(combo->itemText(k));
        return items;
    }
};

TEST_F(VerticalPage, SwitchingOnSearchesAndListsTheSumsInRecordOrder) {
    auto page = Open();
    solver.ClearCounts();
    host.Clear();
    page->VerticalBox()->click();
    EXPECT_TRUE(data().bVert);
    // A reference to the live list, so the size compared at the end of the test is that of the
    // second search.
    const auto& records = data().verticalPairs;
    ASSERT_GE(records.size(), 2u);
    // One refit to switch on, one per pair, one for the pair applied.
    EXPECT_EQ(solver.refits, static_cast<int>(records.size()) + 2);
    std::vector<QString> expected;
    for (const auto& r : records) expected.push_back(QString::fromStdString(VerticalRecordText(r)));
    EXPECT_EQ(Items(page->SumCombo()), expected);
    EXPECT_EQ(page->SumCombo()->currentIndex(), 0);
    EXPECT_EQ(data().ivtoch, 0u);
    EXPECT_TRUE(host.Messages().empty());

    // Switching on again leaves one item per record.
    page->VerticalBox()->click();  // off: one refit, the sums stay
    solver.ClearCounts();
    // Read after switching off: an open page keeps its items, although a page opened with the case
    // off lists none.
    const std::vector<QString> kept = Items(page->SumCombo());
    EXPECT_FALSE(data().bVert);
    EXPECT_EQ(kept, expected);
    page->VerticalBox()->click();
    EXPECT_EQ(page->SumCombo()->count(), static_cast<int>(records.size()));
}

TEST_F(VerticalPage, ChoosingASumAppliesItsPairUnlessItWasAlreadyChosen) {
    // Prepares the vertical case without the box, so that the page finds the records ready when it
    // opens.
    data().bVert = true;
    solver.Recompute(true);
    ASSERT_TRUE(FindBestVerticalPair(data(), solver));
    auto page = Open();
    VerticalSumCombo* combo = page->SumCombo();
    ASSERT_EQ(combo->count(), static_cast<int>(data().verticalPairs.size()));
    EXPECT_EQ(page->Summary(), QString::fromStdString(VerticalSummary(ShownPairRayGaps())));

    // The list dropped down on item 0, and item 0 chosen again: nothing happens.
    combo->showPopup();
    combo->hidePopup();
    // Dropping the list down notes the current item. Choosing that same item afterwards is
    // recognised by it and skips the refit.
    EXPECT_EQ(combo->remembered, 0);
    solver.ClearCounts();
    emit combo->activated(0);
    EXPECT_EQ(solver.Total(), 0);

    const int last = combo->count() - 1;
    // A copy, so the expected pair does not depend on what applying it does to the list.
    const VerticalSolutionRecord record = data().verticalPairs[last];
    combo->setCurrentIndex(last);
    // Qt sends activated only for a user's choice, not for setCurrentIndex, so the test emits it
    // itself.
    emit combo->activated(last);
    EXPECT_EQ(solver.refits, 1);
    EXPECT_EQ(data().ivtoch, static_cast<unsigned>(last));
    EXPECT_EQ(record.leftPhoto->cam.currVert, record.left);
    EXPECT_EQ(record.rightPhoto->cam.currVert, record.right);
    EXPECT_EQ(page->Summary(), QString::fromStdString(VerticalSummary(ShownPairRayGaps())));
    ASSERT_EQ(page->ErrorList()->RowCount(), 8);
    EXPECT_EQ(page->ErrorList()->Cell(0, 1), QString::fromStdString(VerticalGapText(ShownPairRayGaps()[0])));
}

TEST_F(VerticalPage, OpeningShowsTheStoredChoice) {
    data().bVert = true;
    solver.Recompute(true);
    ASSERT_TRUE(FindBestVerticalPair(data(), solver));
    // Moves the choice off item 0, where a fresh combo would stand anyway; it needs at least two
    // records.
    data().ivtoch = 1;
    auto page = Open();
    EXPECT_TRUE(page->VerticalBox()->isChecked());
    EXPECT_EQ(page->SumCombo()->currentIndex(), 1);

    // Only the flag changes and the test leaves the records in place, so the empty combo follows
    // from bVert alone.
    data().bVert = false;
    auto closed = Open();
    EXPECT_FALSE(closed->VerticalBox()->isChecked());
    EXPECT_EQ(closed->SumCombo()->count(), 0) << "the sums are listed only in the vertical case";
}

TEST_F(VerticalPage, WithoutSharedNodesTheVerticalCaseStaysOff) {
    // Both sides now show the same photograph, which leaves no pair to share nodes. The click must
    // undo its own tick, give the message and not call the solver at all.
    views.right = views.left;
    auto page = Open();
    solver.ClearCounts();
    host.Clear();
    page->VerticalBox()->click();
    EXPECT_FALSE(page->VerticalBox()->isChecked());
    EXPECT_FALSE(data().bVert);
    EXPECT_EQ(host.Messages(),
              std::vector<std::string>{"Для расчета вертикального случая установите на снимках не менее 1 узловой точки."});
    EXPECT_EQ(solver.Total(), 0);
}

TEST_F(VerticalPage, ShownAloneAndHelp) {
    auto* page = ShowVerticalPageAlone(nullptr);
    EXPECT_TRUE(page->isWindow());
    EXPECT_EQ(page->windowTitle(), "Верт.ориентир");
    host.Clear();
    Key(page, Qt::Key_F1);
    const auto help = host.CallsOf(FakeHost::CallKind::ShowHelp);
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(help[0].text, "::/svva.htm");
    page->close();  // deleted on close
    // No event loop runs here, so the deferred delete posted by close has to be delivered by hand.
    // The page pointer must not be used after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
