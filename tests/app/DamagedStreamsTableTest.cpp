// A project saved by the program (two measured photographs with marks and a photograph
// dimension, plan lines, a plan dimension and a label, notes) is damaged one way at a
// time: every stream of the file (as the file lists them) cut at ten points, and a single
// bit flipped at forty offsets spread over it. Each copy either opens, and merges, with
// as many photographs, marks and objects in every list as the healthy file gives, or the
// one opening message names a loss, and then the first save over the file asks. The bulk
// of the copies goes through the project reader on the main window's own scene; a copy of
// each kind of damage that names a loss goes through "Открыть" and "Добавить" with the
// save after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "PartlyReadSave.h"
#include "ProgramRig.h"
#include "ReferenceProject.h"
#include "app/frame/CommandTable.h"
#include "app/frame/FramePrompts.h"
#include "common/FakeHost.h"
#include "common/PictureFixtures.h"
#include "common/ProjectStreams.h"
#include "drawing/dimensions/DimLine.h"
#include "drawing/dimensions/DimPlan.h"
#include "drawing/text/MyText.h"
#include "model/manag/ManagList.h"
#include "model/manag/ManagPlan.h"
#include "model/nodes/MapNode.h"
#include "model/picture/BmpRect.h"
#include "model/settings/CommonData.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ViewPort.h"
#include "model/tools/Draw.h"
#include "model/xml/StgFile.h"
#include "project/ProjectMerge.h"
#include "project/ProjectOpen.h"

namespace fs = std::filesystem;

namespace {

constexpr int kCuts = 10;
constexpr int kFlips = 40;

// One damaged copy: the stream and what was done to it.
struct Damage {
    std::string stream;
    std::string what;   // "cut 3/10", "bit 5 at 1234"
    std::string bytes;  // the stream's damaged bytes
    bool cut = false;
};

// Every stream the file lists, cut at ten points and flipped at forty spread offsets.
std::vector<Damage> DamagesOf(const fs::path& file) {
    std::vector<Damage> damages;
    StgFile stg;
    stg.Open(file);
    const std::vector<std::string> names = stg.StreamNames();
    stg.Close();
    for (const std::string& name : names) {
        const std::string bytes = StreamOf(file, name);
        for (int k = 0; k < kCuts; ++k) {
            const std::size_t at = bytes.size() * static_cast<std::size_t>(k) / kCuts;
            damages.push_back({name, "cut at " + std::to_string(at), bytes.substr(0, at), true});
        }
        for (int i = 0; i < kFlips && !bytes.empty(); ++i) {
            const std::size_t at = bytes.size() * static_cast<std::size_t>(2 * i + 1) / (2 * kFlips);
            std::string flipped = bytes;
            const int bit = (i * 3) % 8;
            flipped[at] = static_cast<char>(flipped[at] ^ (1 << bit));
            damages.push_back(
                {name, "bit " + std::to_string(bit) + " at " + std::to_string(at), std::move(flipped), false});
        }
    }
    return damages;
}


}  // namespace

// The copies are dealt out to kShares runs of the test (copy i to run i % kShares), so the
// runs can go side by side.
constexpr int kShares = 2;

class DamagedStreamsTable : public ::testing::TestWithParam<int> {};

TEST_P(DamagedStreamsTable, EveryDamageLoadsTheSameOrIsNamedAndTheFirstSaveAsks) {
    SceneProgram program{"zkv-damaged-table"};
    const fs::path reference = program.folder / "reference.zkv";
    ASSERT_NO_FATAL_FAILURE(SaveReference(program, reference));
    const fs::path file = program.folder / "damaged.zkv";

    // The healthy file, also as our writer lays it out again and as another writer
    // rewrites it, opens and merges without a word.
    const Outcome opened = ReadThrough(program, Route::Open, reference);
    const Outcome merged = ReadThrough(program, Route::Merge, reference);
    ASSERT_TRUE(opened.messages.empty()) << opened.messages.front();
    ASSERT_TRUE(merged.messages.empty()) << merged.messages.front();
    ASSERT_EQ(opened.loaded.photos, 2u);
    ASSERT_EQ(opened.loaded.marks, (std::vector<std::size_t>{5, 5}));
    ASSERT_EQ(opened.loaded.planObjects[1], 5u) << opened.loaded;
    CopyReplacing(reference, file, "info", StreamOf(reference, "info"));
    EXPECT_TRUE(ReadThrough(program, Route::Open, file).messages.empty());
    ExpectRewrittenCopyOpensSilently(program, reference, file);

    const std::vector<Damage> damages = DamagesOf(reference);
    ASSERT_GE(damages.size(), 7u * (kCuts + kFlips));
    // Of each stream, the first copy that names a loss goes the user's way.
    std::vector<const Damage*> byWindow;
    std::size_t named = 0;
    for (std::size_t i = static_cast<std::size_t>(GetParam()); i < damages.size(); i += kShares) {
        const Damage& damage = damages[i];
        SCOPED_TRACE(damage.stream + " " + damage.what);
        CopyReplacing(reference, file, damage.stream, damage.bytes);
        bool namedHere = false;
        for (const Route route : {Route::Open, Route::Merge}) {
            SCOPED_TRACE(route == Route::Open ? "open" : "merge");
            const Outcome o = ReadThrough(program, route, file);
            const Loaded& healthy = route == Route::Open ? opened.loaded : merged.loaded;
            if (o.NamesLoss()) {
                namedHere = true;
                EXPECT_TRUE(o.asksOnSave) << o.messages.front();
            } else {
                EXPECT_EQ(o.loaded, healthy) << (o.messages.empty() ? "no message" : o.messages.front());
            }
            for (const std::string& m : o.messages) EXPECT_LT(m.size(), 2000u);
            EXPECT_EQ(o.withoutValue, 0u) << "a dimension whose node was not read shows no number";
        }
        named += namedHere;
        const bool kindSeen = std::any_of(byWindow.begin(), byWindow.end(),
                                          [&](const Damage* d) { return d->stream == damage.stream; });
        if (namedHere && !kindSeen) byWindow.push_back(&damage);
    }
    EXPECT_GT(named, 0u);

    // The picture's name in the second photograph's header damaged by one bit: that
    // photograph, its partner's marks paired with it and the dimension on them are named
    // as not read, and no dimension is left showing no number.
    if (GetParam() == 0) {
        const std::string xml2 = StreamOf(reference, "xml2");
        const std::size_t at = xml2.find("<BmpRect>\n<name>");
        ASSERT_NE(at, std::string::npos);
        std::string damaged = xml2;
        damaged[at + std::string("<BmpRect>\n<n").size()] ^= 0x02;  // "<name>" becomes "<ncme>"
        CopyReplacing(reference, file, "xml2", damaged);
        const Outcome o = ReadThrough(program, Route::Open, file);
        ASSERT_FALSE(o.messages.empty());
        EXPECT_TRUE(o.NamesLoss()) << o.messages.front();
        EXPECT_NE(o.messages.front().find("Не прочитаны снимки: 2."), std::string::npos) << o.messages.front();
        EXPECT_NE(o.messages.front().find("Не прочитано объектов снимка 1: 1."), std::string::npos)
            << o.messages.front();
        EXPECT_TRUE(o.asksOnSave);
        EXPECT_EQ(o.withoutValue, 0u);
        EXPECT_EQ(o.loaded.photos, 1u) << o.loaded;
    }

    // Through "Открыть" and "Добавить": the one message, then "Сохранить" over the file asks.
    CMainFrame& frame = program.frame;
    for (const Damage* damage : byWindow) {
        SCOPED_TRACE(damage->stream + " " + damage->what);
        CopyReplacing(reference, file, damage->stream, damage->bytes);
        const std::string original = ReadFileBytes(file);
        ASSERT_NO_FATAL_FAILURE(OpenThroughMenuNamingLoss(program, file));
        if (frame.Photos().photos.front()->picture->IsLoaded() || !frame.Data().filePath.empty())
            ExpectCancelledSaveLeavesFile(program.rig, file, original);
        frame.bModified = false;

        // Merged into the healthy project: its first save over its own file asks.
        const fs::path own = program.folder / "own.zkv";
        fs::copy_file(reference, own, fs::copy_options::overwrite_existing);
        frame.ResetDocument();
        program.rig.prompts->openChoice = own;
        frame.RunCommand(CmdFileOpen);
        ProgramRig::Settle();
        program.host.Clear();
        program.rig.prompts->openChoice = file;
        frame.RunCommand(CmdAddMeasuringObject);
        ProgramRig::Settle();
        ASSERT_FALSE(program.host.Messages().empty());
        EXPECT_TRUE(program.host.Messages().front().starts_with(kPartly)) << program.host.Messages().front();
        ExpectCancelledSaveLeavesFile(program.rig, own, ReadFileBytes(own));
        frame.bModified = false;
    }
    frame.ResetDocument();
}

INSTANTIATE_TEST_SUITE_P(Shares, DamagedStreamsTable, ::testing::Range(0, kShares));
