// The project settings: defaults, reset, the one-time plan node size, loaded files and
// the height display handed to the views.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/LocaleGuard.h"
#include "model/frame/SceneViews.h"
#include "model/settings/CommonData.h"

namespace {

// The defaulted comparison lets a test compare the whole list of calls at once, so a missing,
// extra or reordered call fails just as a wrong flag does.
struct HeightCall {
    ViewSide side;
    bool on;
    bool operator==(const HeightCall&) const = default;
};

// Stands in for the real views and keeps the ShowNodeHeights calls in the order they arrive. The
// other overrides do nothing, so a test using this class does not notice calls to them.
class RecordingViews : public SceneViews {
public:
    std::vector<HeightCall> heights;
    void ShowManag(ViewSide, Manag*) override {}
    void Activate(ViewSide) override {}
    void ShowNodeHeights(ViewSide side, bool on) override { heights.push_back({side, on}); }
    void EnableStepButtons(bool) override {}
    void PhotoChanged() override {}
};

// Changes every remembered value away from its default.
void Disturb(CommonData& d) {
    // Each value here has to differ from its default; otherwise a test could not tell a restored
    // value from one that was never touched. A setting added to SetDefaults needs a line here as
    // well as an expectation in the test below.
    d.iZnak = 5;
    d.lineR = 10;
    d.lineStripWidth = 3.0;
    d.splineG = 7;
    d.printPlan = false;
    d.printColor = true;
    d.textSize = 40;
    d.bTextLeader = true;
    d.rectB = 99;
    d.lineToolKind = 1;
    d.lineWidth = 0.5;
    d.bFragScaleX = false;
    d.countRead = 4;
    d.versionRead = 3;
    d.dimWid = 0.5f;
    d.nodeSizeP = 0.2;
    d.zAngRot = 90.0;
    d.xAngRot = 0.4;
    d.iMultiOrient = 3;
    d.b2dPlan = false;
    d.bCalib = true;
    d.fmod = 0.02;
    d.defaultNodeSizeDone = true;
}

}  // namespace

// Only iZnak is compared with a fresh object; the other defaults are spelled out, so a changed
// default in CommonData fails here even if SetDefaults follows it.
TEST(ProjectSettings, SetDefaultsRestoresRememberedValuesAndKeepsTexts) {
    CommonData d;
    Disturb(d);
    // Texts, file names, pairs and car sizes belong to the project rather than to the remembered
    // values, so SetDefaults has to leave them as they are. Reset, tested next, clears most of
    // them.
    d.marka = "Марка";
    d.notes = "заметки";
    d.nodeListTexts = {"1", "2"};
    d.filePath = "/tmp/a.zkv";
    d.loadedFiles = {"/tmp/a.zkv"};
    d.verticalPairs = {{1, 2, 0.5}};
    d.carSizes[2] = 4.5;

    d.SetDefaults();

    const CommonData fresh;
    EXPECT_EQ(d.iZnak, fresh.iZnak);
    EXPECT_EQ(d.lineR, 0);
    EXPECT_DOUBLE_EQ(d.lineStripWidth, 0.1);
    EXPECT_EQ(d.splineG, 0);
    EXPECT_TRUE(d.printPlan);
    EXPECT_FALSE(d.printColor);
    EXPECT_EQ(d.textSize, 16);
    EXPECT_FALSE(d.bTextLeader);
    EXPECT_EQ(d.rectB, 0);
    EXPECT_EQ(d.lineToolKind, 4);
    EXPECT_DOUBLE_EQ(d.lineWidth, 0.02);
    EXPECT_TRUE(d.bFragScaleX);
    EXPECT_EQ(d.countRead, -1);
    EXPECT_EQ(d.versionRead, -1);
    EXPECT_EQ(d.dimWid, 0.0166f);
    EXPECT_DOUBLE_EQ(d.nodeSizeP, 0.01);
    EXPECT_DOUBLE_EQ(d.zAngRot, 0.0);
    EXPECT_DOUBLE_EQ(d.xAngRot, 0.0);
    EXPECT_EQ(d.iMultiOrient, 1);
    EXPECT_TRUE(d.b2dPlan);
    EXPECT_FALSE(d.bCalib);
    EXPECT_DOUBLE_EQ(d.fmod, -1.0);
    EXPECT_FALSE(d.defaultNodeSizeDone);

    EXPECT_EQ(d.marka, "Марка");
    EXPECT_EQ(d.notes, "заметки");
    EXPECT_EQ(d.nodeListTexts.size(), 2u);
    EXPECT_EQ(d.filePath, "/tmp/a.zkv");
    EXPECT_EQ(d.loadedFiles.size(), 1u);
    EXPECT_EQ(d.verticalPairs.size(), 1u);
    EXPECT_DOUBLE_EQ(d.carSizes[2], 4.5);
}

// Reset does what SetDefaults does and also empties the project: b2dPlan, iMultiOrient and iZnak
// are back at their defaults, while texts, records and file names are gone.
TEST(ProjectSettings, ResetEmptiesTheProjectAndKeepsTheEnteredSides) {
    CommonData d;
    Disturb(d);
    d.marka = "m";
    d.model = "x";
    d.nomer = "1";
    d.path1 = "p1";
    d.path2 = "p2";
    d.notes = "старые заметки";
    d.nodeListTexts = {"a"};
    d.chosenCandidates = {2, 3};
    d.multiObjectRecords = {{2, 1, 2, 3, 4, 5, 6, 0.5}};
    d.filePath = "/tmp/old.zkv";
    d.loadedFiles = {"/tmp/old.zkv", "/tmp/merged.zkv"};
    d.verticalPairs = {{0, 1, 2.0}};
    // The two sets differ in AB, BC and CA alike, so the comparison after Reset proves that the
    // entered sides were copied over the fitted ones.
    MeasuringSides fitted{1.0, 1.0, 1.0};
    const MeasuringSides entered{2.0, 2.5, 3.0};

    d.Reset(fitted, entered);

    EXPECT_EQ(fitted, entered);
    EXPECT_TRUE(d.marka.empty() && d.model.empty() && d.nomer.empty());
    EXPECT_TRUE(d.path1.empty() && d.path2.empty());
    EXPECT_TRUE(d.notes.empty());
    EXPECT_TRUE(d.nodeListTexts.empty());
    EXPECT_TRUE(d.chosenCandidates.empty());
    EXPECT_TRUE(d.multiObjectRecords.empty());
    EXPECT_TRUE(d.filePath.empty());
    EXPECT_TRUE(d.GetFilePath().empty());
    EXPECT_TRUE(d.loadedFiles.empty());
    EXPECT_FALSE(d.IsLoaded("/tmp/old.zkv"));
    EXPECT_TRUE(d.b2dPlan);
    EXPECT_EQ(d.iMultiOrient, 1);
    EXPECT_EQ(d.iZnak, 2);
    EXPECT_FALSE(d.defaultNodeSizeDone);
    // The vertical-case pairs name photographs of the project that ended.
    EXPECT_TRUE(d.verticalPairs.empty());
}

// The expected sizes fit 0.03 * AB / 1.7 rounded to three decimals: AB 2.0 gives 0.0353, so 0.035,
// and AB 0.5 gives 0.0088, so 0.009. The Russian locale writes a decimal comma, which must not
// affect the result.
TEST(ProjectSettings, DefaultNodeSizeRunsOncePerResetInTheCLocale) {
    LocaleGuard comma("ru_RU.UTF-8");
    struct Case {
        double ab;
        double nodeSizeP;
    };
    for (const Case& c : {Case{2.0, 0.035}, Case{1.7, 0.03}, Case{3.4, 0.06}, Case{0.5, 0.009}}) {
        CommonData d;
        MeasuringSides sides{c.ab, 1.7, 1.7};
        d.DefaultNodeSize(sides);
        EXPECT_DOUBLE_EQ(d.nodeSizeP, c.nodeSizeP) << "AB " << c.ab;
        EXPECT_TRUE(d.defaultNodeSizeDone);

        // With AB at 10 a second run would give 0.176, so an unchanged size shows that
        // defaultNodeSizeDone stopped it. Reset clears that flag, and the same sides then do give
        // 0.176.
        sides.AB = 10.0;
        d.DefaultNodeSize(sides);
        EXPECT_DOUBLE_EQ(d.nodeSizeP, c.nodeSizeP) << "a second call changes nothing";

        MeasuringSides fitted;
        d.Reset(fitted, sides);
        d.DefaultNodeSize(sides);
        EXPECT_DOUBLE_EQ(d.nodeSizeP, 0.176) << "after a reset it runs again";
    }
}

// Paths are matched as plain strings: a different letter case, or "./" inside a path to the same
// file, counts as another file, and an empty path is never found in this list.
TEST(ProjectSettings, IsLoadedComparesExactly) {
    CommonData d;
    d.loadedFiles = {"/home/u/Сцена.zkv", "/home/u/b.zkv"};
    EXPECT_TRUE(d.IsLoaded("/home/u/Сцена.zkv"));
    EXPECT_TRUE(d.IsLoaded("/home/u/b.zkv"));
    EXPECT_FALSE(d.IsLoaded("/home/u/B.zkv"));
    EXPECT_FALSE(d.IsLoaded("/home/u/сцена.zkv"));
    EXPECT_FALSE(d.IsLoaded("/home/u/./b.zkv"));
    EXPECT_FALSE(d.IsLoaded(""));
}

TEST(ProjectSettings, ApplyViewModeShowsHeightsInExactlyOneView) {
    struct Case {
        bool b3dcoord;
        int iRadio3d;
        std::vector<HeightCall> expected;
    };
    // With b3dcoord on and iRadio3d from 1 to 3, the three views are called in the order left,
    // right, plan, and the two not chosen are switched off explicitly. With b3dcoord off, or a
    // number outside that range, no view is called at all, so the views keep what they show.
    const std::vector<Case> cases = {
        {true, 1, {{ViewSide::Left, true}, {ViewSide::Right, false}, {ViewSide::Plan, false}}},
        {true, 2, {{ViewSide::Left, false}, {ViewSide::Right, true}, {ViewSide::Plan, false}}},
        {true, 3, {{ViewSide::Left, false}, {ViewSide::Right, false}, {ViewSide::Plan, true}}},
        {true, 4, {}},
        {true, 0, {}},
        {false, 1, {}},
        {false, 3, {}},
    };
    for (const Case& c : cases) {
        CommonData d;
        d.b3dcoord = c.b3dcoord;
        d.iRadio3d = c.iRadio3d;
        RecordingViews views;
        ApplyViewMode(d, views);
        EXPECT_EQ(views.heights, c.expected) << "b3dcoord " << c.b3dcoord << " iRadio3d " << c.iRadio3d;
    }
}
