// Through the main window ("Файл" → "Открыть"): stored values that are numbers but none the
// program could have written (a triangle kind the measuring-object dialog does not offer,
// a count of quarter turns beyond -3..3, sides that make no triangle) and pictures beyond
// the size limit are named in the one opening message with their reason; the project
// opens with what it can use, and no fit is tried on sides that cannot make a triangle.
#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "ProgramRig.h"
#include "app/frame/CommandTable.h"
#include "common/PictureFixtures.h"
#include "common/ProjectStreams.h"
#include "common/TestPictures.h"
#include "geometry/Orientation.h"
#include "model/manag/ManagList.h"
#include "model/manag/ManagPlan.h"
#include "model/nodes/Orientir.h"
#include "model/picture/BmpRect.h"
#include "model/settings/CommonData.h"
#include "photogrammetry/OrientSolver.h"
#include "photogrammetry/ui/OrientDlg.h"

namespace fs = std::filesystem;

namespace {

// The chosen path is put in the prompts before the command runs, because the save command takes
// its file name from there. The existence check is an EXPECT, so the path comes back even after a
// failed save, with the host's messages in the failure text.
fs::path SaveProjectAs(SceneProgram& program, const std::string& name) {
    const fs::path file = program.folder / name;
    program.rig.prompts->saveChoice = file;
    program.frame.RunCommand(CmdFileSaveAs);
    EXPECT_TRUE(fs::exists(file)) << Joined(program.host.Messages());
    return file;
}

// `saved` with one value of its stream `stream` replaced, as `name` beside it.
fs::path WithValue(const fs::path& saved, const std::string& name, const std::string& stream, const std::string& key,
                   const std::string& value) {
    // The copy starts from `saved`, which stays as it was, so changes made for one case do not add
    // up in the next. `name` must differ from the name of `saved`.
    const fs::path changed = saved.parent_path() / name;
    CopyReplacing(saved, changed, stream, WithStoredValue(StreamOf(saved, stream), key, value));
    return changed;
}

void OpenFromTheMenu(ProgramRig& rig, const fs::path& file) {
    rig.prompts->openChoice = file;
    rig.frame->RunCommand(CmdFileOpen);
    ProgramRig::Settle();
}

// The photograph whose picture has this key.
Manag* PhotoNamed(CMainFrame& frame, const std::string& key) {
    // Loaded pictures are tested first, so a photograph whose picture was not read is passed over.
    // The key lets a test pair the same photograph in two program windows without relying on their
    // order. The pointer belongs to the frame and lasts no longer than its photograph there.
    for (const auto& m : frame.Photos().photos)
        if (m->picture->IsLoaded() && m->picture->GetPictureKey() == key) return m.get();
    return nullptr;
}

// Without a measuring triangle the result is empty, so callers check the size before they index
// it.
std::vector<PointD> VertexMarks(Manag& m) {
    const auto* orientir = dynamic_cast<const Orientir*>(m.FindOrientir());
    return orientir ? orientir->GetPoints() : std::vector<PointD>{};
}

}  // namespace

TEST(StoredValuesOpening, ATriangleKindTheDialogDoesNotOfferIsNamedAndTheKindShownIsTheKindApplied) {
    SceneProgram program{"zkv-stored-kind"};
    ASSERT_NO_FATAL_FAILURE(program.Measure());
    const fs::path saved = SaveProjectAs(program, "measured.zkv");
    // Kinds 1 and 2 come back as stored, while 3 and -1 fall back to kind 0. `named` stands for
    // two results at once: the message is shown and the project counts as partly read.
    const struct {
        const char* stored;
        int kind;  // as read
        bool named;
    } cases[] = {{"1", 1, false}, {"2", 2, false}, {"3", 0, true}, {"-1", 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const fs::path file = WithValue(saved, std::string("kind") + c.stored + ".zkv", "commonData", "iMoType", c.stored);
        // The host outlives the rigs and also gathers what measuring, saving and earlier cases
        // said. Without clearing it here, the comparison of the whole list below would fail on old
        // messages.
        program.host.Clear();
        ProgramRig rig;
        OpenFromTheMenu(rig, file);
        const std::vector<std::string> told =
            c.named ? std::vector<std::string>{"Файл прочитан не полностью. Не прочитаны числа: iMoType (настройки)."}
                    : std::vector<std::string>{};
        EXPECT_EQ(program.host.Messages(), told);
        EXPECT_EQ(rig.frame->Data().iMoType, c.kind);
        EXPECT_EQ(rig.frame->Data().openedPartly, c.named);
    }

    // The kind the dialog shows for a stored 3 is the kind its rule applies.
    program.host.Clear();
    ProgramRig rig;
    CMainFrame& frame = *rig.frame;
    // kind3.zkv was written by the third pass of the loop above and is opened again here, so the
    // loop must keep both that case and its file naming.
    OpenFromTheMenu(rig, saved.parent_path() / "kind3.zkv");
    frame.RunCommand(CmdMeasuringObject);
    auto* orient = dynamic_cast<OrientDlg*>(frame.ToolDialog(ToolDlg::OrientDlg));
    ASSERT_NE(orient, nullptr);
    EXPECT_EQ(orient->findChild<QComboBox*>()->currentText().toStdString(), "Треугольник равносторонний");
    // Kind 0 is the equilateral triangle, for which one side is enough, so the first edit stays
    // and the other two are hidden. isHidden() tells whether a widget itself was hidden, whatever
    // the state of its parents.
    const auto edits = orient->findChildren<QLineEdit*>();
    ASSERT_EQ(edits.size(), 3);
    EXPECT_FALSE(edits.at(0)->isHidden());
    EXPECT_TRUE(edits.at(1)->isHidden());
    EXPECT_TRUE(edits.at(2)->isHidden());
    // One typed side must reach all three: "2" becomes 2, 2, 2. Had the rule of another kind been
    // applied, the entered sides would not follow from this single field.
    edits.at(0)->setText("2");
    orient->ApplyAndFinish();
    ProgramRig::Settle();
    frame.CloseAllTools(false);
    EXPECT_EQ(frame.Photos().enteredSides, (MeasuringSides{2, 2, 2}));
}

TEST(StoredValuesOpening, SidesThatMakeNoTriangleAreNamedAndNotFitted) {
    SceneProgram program{"zkv-stored-sides"};
    ASSERT_NO_FATAL_FAILURE(program.Measure());
    const fs::path saved = SaveProjectAs(program, "measured.zkv");
    // Only AB is replaced, and the other two sides stay as saved. 10 is too long for them to meet,
    // and 3.4 is the boundary, where the vertices would fall on one line, so equality must be
    // refused too. `read` is not compared for the unchanged project, hence its 0.
    const struct {
        const char* name;
        const char* ab;  // as stored
        double read;
        bool fits;
    } cases[] = {
        {"as saved", nullptr, 0.0, true},
        {"one side longer than the two others", "10", 10.0, false},
        {"one side as long as the two others", "3.4", 3.4, false},
        {"one side of 2^31 metres", "2147483648", 2147483648.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The unchanged case opens the saved project itself and shows that the same marks do give
        // a fit. The others write over one sides.zkv, pass after pass.
        const fs::path file = c.ab ? WithValue(saved, "sides.zkv", "commonData", "dABi", c.ab) : saved;
        program.host.Clear();
        ProgramRig rig;
        CMainFrame& frame = *rig.frame;
        OpenFromTheMenu(rig, file);
        const std::vector<std::string> told =
            c.fits ? std::vector<std::string>{} : std::vector<std::string>{kNoTriangleSidesMessage};
        EXPECT_EQ(program.host.Messages(), told);
        ASSERT_EQ(frame.Photos().Count(), 2u);
        for (const auto& m : frame.Photos().photos) {
            EXPECT_EQ(m->solution.found, c.fits);
            // The marks stand where they were stored (to the six decimals stored): no
            // search moved them.
            Manag* original = PhotoNamed(program.frame, m->picture->GetPictureKey());
            // The first program still holds the measured project in memory, so its marks serve as
            // the reference for the reopened ones.
            ASSERT_NE(original, nullptr);
            const std::vector<PointD> marks = VertexMarks(*original);
            // The size is asserted before the loop indexes the three marks. Rounding to six
            // decimals shifts a coordinate by at most 0.0000005, well inside the tolerance of
            // 0.00001, while a search that moved the marks further would show.
            ASSERT_EQ(VertexMarks(*m).size(), 3u);
            for (std::size_t k = 0; k < 3; ++k) {
                EXPECT_NEAR(VertexMarks(*m)[k].x, marks[k].x, 1e-5);
                EXPECT_NEAR(VertexMarks(*m)[k].y, marks[k].y, 1e-5);
            }
        }
        // The plan's triangle stands on finite points whatever the sides.
        auto* plan = dynamic_cast<ManagPlan*>(frame.PlanOf(1));
        ASSERT_NE(plan, nullptr);
        ASSERT_NE(plan->FirstOrientir(), nullptr);
        for (const auto& vertex : plan->FirstOrientir()->vertices) {
            // Working out a vertex from sides that do not meet can give NaN or infinity, and
            // isfinite() rejects both.
            const DimPoint at = vertex->GetDimPoint();
            EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
        }
        // The dialog shows the stored sides for the user to mend.
        if (c.ab) {
            EXPECT_EQ(frame.Photos().enteredSides.AB, c.read);
        }
        // A refit asked for later is refused in the same words, and as quickly.
        program.host.Clear();
        // If there is no current solver nothing is said, and the next check then fails for the
        // refused sides, since they expect the message. For the unchanged project the refit must
        // stay silent.
        if (OrientSolver* solver = OrientSolver::Current()) solver->Recompute(true);
        EXPECT_EQ(program.host.Messages(), told);
    }
}

TEST(StoredValuesOpening, AQuarterTurnCountBeyondAFullTurnIsNamedAndThePictureKeptUnturned) {
    SceneProgram program{"zkv-stored-turns"};
    ASSERT_NO_FATAL_FAILURE(LoadScenePhotos(program.rig, program.scene, program.host));
    const fs::path saved = SaveProjectAs(program, "photos.zkv");
    const std::string key = PictureKeyOf(saved, 1);
    Manag* original = PhotoNamed(program.frame, key);
    ASSERT_NE(original, nullptr);
    // The size is taken from the unturned picture in the first program, as the base for the
    // swapped or kept sides below.
    const double width = original->picture->Width(), height = original->picture->Height();
    // The accepted counts reach the bound on both sides, and 4 and -4 are the first values past
    // it. 2147483648 is one more than a 32-bit int can hold, so it must be refused rather than
    // wrapped to another number.
    const struct {
        const char* stored;
        int turns;  // as read
        bool named;
    } cases[] = {
        {"3", 3, false}, {"-1", -1, false}, {"-3", -3, false},
        {"4", 0, true},  {"-4", 0, true},   {"2147483648", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const fs::path file = WithValue(saved, std::string("turns") + c.stored + ".zkv", "xml1", "rotCount", c.stored);
        program.host.Clear();
        ProgramRig rig;
        OpenFromTheMenu(rig, file);
        const std::vector<std::string> told =
            c.named ? std::vector<std::string>{"Файл прочитан не полностью. Не прочитаны числа: rotCount (снимок 1)."}
                    : std::vector<std::string>{};
        EXPECT_EQ(program.host.Messages(), told);
        Manag* photo = PhotoNamed(*rig.frame, key);
        ASSERT_NE(photo, nullptr);
        EXPECT_EQ(photo->rotCount, c.turns);
        // An odd count lays the picture on its side. The remainder keeps the sign in C++ (-3 % 2
        // is -1), so the test is against 0 and not for 1. With -3 the width must equal the old
        // height, while a refused 4 is read as 0 and keeps the size.
        const bool across = c.turns % 2 != 0;
        EXPECT_EQ(photo->picture->Width(), across ? height : width);
        EXPECT_EQ(photo->picture->Height(), across ? width : height);
    }
}

TEST(StoredValuesOpening, PicturesBeyondTheSizeLimitAreNamedWithTheirReason) {
    SceneProgram program{"zkv-stored-large"};
    ASSERT_NO_FATAL_FAILURE(LoadScenePhotos(program.rig, program.scene, program.host));
    const fs::path saved = SaveProjectAs(program, "photos.zkv");
    const std::string forged = ForgedJpeg(20000, 20000);  // 400 megapixels
    const fs::path second = program.folder / "second-large.zkv";
    // The two copies build on each other: the first replaces picture 2, and the second starts from
    // that copy and replaces picture 1 as well. Swapping the steps would leave no source for the
    // second copy.
    CopyReplacing(saved, second, PictureKeyOf(saved, 2), forged);
    const fs::path both = program.folder / "both-large.zkv";
    CopyReplacing(second, both, PictureKeyOf(saved, 1), forged);
    const struct {
        fs::path file;
        std::string told;
        std::size_t loaded;
    } cases[] = {
        {second, "Файл прочитан не полностью. Не прочитан снимок 2: рисунок слишком велик (более 200 мегапикселей).", 1},
        {both, "Файл прочитан не полностью. Не прочитаны снимки 1, 2: рисунки слишком велики (более 200 мегапикселей).",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.filename());
        program.host.Clear();
        ProgramRig rig;
        OpenFromTheMenu(rig, c.file);
        EXPECT_EQ(program.host.Messages(), std::vector<std::string>{c.told});
        std::size_t loaded = 0;
        // Loaded pictures are counted, not photographs, so the good picture beside a refused one
        // must still be there: 1 in the first case, 0 in the second.
        for (const auto& m : rig.frame->Photos().photos) loaded += m->picture->IsLoaded() ? 1 : 0;
        EXPECT_EQ(loaded, c.loaded);
        EXPECT_TRUE(rig.frame->Data().openedPartly);
    }
}

// Each property-field value stored as its field would refuse it when typed or stepped is
// named in the one opening message and its default stands; the values at the fields'
// bounds open without a word.
TEST(StoredValuesOpening, ValuesTheirPropertyFieldsRefuseAreNamedAndTheirDefaultsStand) {
    SceneProgram program{"zkv-stored-fields"};
    ASSERT_NO_FATAL_FAILURE(program.Measure());
    const fs::path saved = SaveProjectAs(program, "measured.zkv");
    // A fresh CommonData supplies the expected values for refused fields, so the table need not
    // repeat the defaults and follows them when they change.
    const CommonData defaults;
    using Read = double (*)(const CommonData&);
    // Lambdas without captures convert to plain function pointers, which lets one table read int
    // and double fields alike. The small integers here are exact as doubles.
    const Read dxfText = [](const CommonData& d) { return d.dxfText; };
    const Read decimals = [](const CommonData& d) { return double(d.iZnak); };
    const Read nodeSize = [](const CommonData& d) { return d.nodeSize; };
    const Read nodeSizeP = [](const CommonData& d) { return d.nodeSizeP; };
    const Read dimFont = [](const CommonData& d) { return d.dimFontPlan; };
    const Read planTurn = [](const CommonData& d) { return d.zAngRot; };
    const Read heightView = [](const CommonData& d) { return double(d.iRadio3d); };
    // Refused values sit next to accepted ones where a field has a bound: iZnak takes 1 and 3 but
    // not 0 or 4, and zAngRot takes 0 but not -1. `accepted` is a filler 0 in the refused rows.
    const struct {
        const char* key;
        const char* stored;
        Read read;
        bool refused;
        double accepted;  // the value read when it is not refused
    } cases[] = {
        {"dxfText", "-.3", dxfText, true, 0},      {"dxfText", "0", dxfText, true, 0},
        {"dxfText", "0.05", dxfText, false, 0.05}, {"iZnak", "0", decimals, true, 0},
        {"iZnak", "4", decimals, true, 0},         {"iZnak", "1", decimals, false, 1},
        {"iZnak", "3", decimals, false, 3},        {"nodeSize", "0", nodeSize, true, 0},
        {"nodeSize", "-2", nodeSize, true, 0},     {"nodeSizeP", "0", nodeSizeP, true, 0},
        {"dimFontPlan", "-0.01", dimFont, true, 0}, {"zAngRot", "-1", planTurn, true, 0},
        {"zAngRot", "361", planTurn, true, 0},     {"zAngRot", "0", planTurn, false, 0},
        {"iRadio3d", "0", heightView, true, 0},    {"iRadio3d", "4", heightView, true, 0},
        {"iRadio3d", "3", heightView, false, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.stored);
        const fs::path file = WithValue(saved, "field.zkv", "commonData", c.key, c.stored);
        program.host.Clear();
        ProgramRig rig;
        OpenFromTheMenu(rig, file);
        const CommonData& data = rig.frame->Data();
        if (c.refused) {
            EXPECT_EQ(program.host.Messages(), std::vector<std::string>{"Файл прочитан не полностью. Не прочитаны числа: " +
                                                                        std::string(c.key) + " (настройки)."});
            // The field must hold the program's default, not the stored value and not a value
            // clipped to the nearest bound: a zAngRot of 361 is dropped, not cut down.
            EXPECT_EQ(c.read(data), c.read(defaults));
            EXPECT_TRUE(data.openedPartly);
        } else {
            EXPECT_EQ(program.host.Messages(), std::vector<std::string>{});
            EXPECT_EQ(c.read(data), c.accepted);
            EXPECT_FALSE(data.openedPartly);
        }
    }
}
