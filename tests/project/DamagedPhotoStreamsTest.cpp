// A project whose settings or photograph streams are damaged opens, and merges, with every
// photograph it still holds, in the order of its streams, and says in one short message
// what could not be read; what the program wrote itself opens without a word. A project
// of three photographs saved by the program is damaged in place by an independent writer
// (python3-olefile) in its settings stream, or written again by our compound writer from
// its dumped streams with streams left out or added.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/FakeHost.h"
#include "common/PictureFixtures.h"
#include "common/PlanScene.h"
#include "common/ProjectStreams.h"
#include "common/TempFolder.h"
#include "common/TestPictures.h"
#include "model/manag/ManagList.h"
#include "model/picture/BmpRect.h"
#include "model/settings/CommonData.h"
#include "model/xml/StgFile.h"
#include "project/ProjectFile.h"
#include "project/ProjectMerge.h"
#include "project/ProjectOpen.h"

namespace {

const std::string kPartly = "Файл прочитан не полностью.";

// The photographs' widths tell them apart.
constexpr int kWidths[3] = {16, 20, 24};

void SaveThreePhotos(const TempFolder& dir, const std::filesystem::path& file) {
    FakeHost host;
    CommonData data;
    data.notes = "свои";
    ManagList photos;
    photos.ManagForSlot(3);
    for (int i = 0; i < 3; ++i) {
        const auto picture = dir / ("photo" + std::to_string(i) + ".jpg");
        ASSERT_TRUE(SavePicture(GradientBitmap(kWidths[i], 12), picture, "JPEG"));
        ASSERT_TRUE(photos.At(i)->picture->LoadPhotoBitmap(picture.string()));
    }
    ProjectContent content;
    content.photos = &photos;
    ASSERT_TRUE(SaveProject(data, content, file.string())) << host.LastMessage();
}

// In-place edits of the settings stream. olefile keeps a stream's size, so a longer text
// takes line ends away after the edit (the reader cuts lines at '>', not at line ends).
const char* const kSettingsDamage = R"(
import sys, olefile
path, damage = sys.argv[1].split('|')
ole = olefile.OleFileIO(path, write_mode=True)
text = ole.openstream('commonData').read()
edits = {
    'no-xml3data': [(b'Xml3Data', b'Xml4Data')],
    'comment': [(b'<name>', b'<!-- saved by hand -->\n<name>')],
    'doctype': [(b'<name>', b'<!DOCTYPE name>\n<name>')],
    'nested': [(b'<Xml3Data>', b'<wrap>\n<Xml3Data>'), (b'</Xml3Data>', b'</Xml3Data>\n</wrap>')],
    'no-count': [(b'ManagCount', b'ManagCounx')],
    'count=0': [(b'<ManagCount>3<', b'<ManagCount>0<')],
    'count=1': [(b'<ManagCount>3<', b'<ManagCount>1<')],
}[damage]
size = len(text)
for old, new in edits:
    assert old in text, old
    text = text.replace(old, new)
extra = len(text) - size
assert 0 <= extra < text.count(b'\n')
for _ in range(extra):
    at = text.rindex(b'\n')
    text = text[:at] + text[at + 1:]
ole.write_stream('commonData', text)
ole.close()
)";

// The file written again by our compound writer: every stream of `from` except those in
// `drop`, with `replace` taking the place of a stream's bytes or adding a stream.
void Rewrite(const std::filesystem::path& from, const std::filesystem::path& to, const std::vector<std::string>& drop,
             const std::map<std::string, std::string>& replace) {
    StgFile in, out;
    in.Open(from);
    out.Create(to);
    for (const std::string& name : in.StreamNames()) {
        if (std::find(drop.begin(), drop.end(), name) != drop.end() || replace.count(name)) continue;
        out.WriteStream(in.OpenStream(name), name);
    }
    for (const auto& [name, bytes] : replace) out.WriteStream(bytes, name);
    out.Commit();
}

std::string WithCount(std::string settings, const std::string& count) {
    const std::string open = "<ManagCount>", close = "</ManagCount>";
    const std::size_t at = settings.find(open) + open.size();
    settings.replace(at, settings.find(close) - at, count);
    return settings;
}

struct Opened {
    bool ok = false;
    std::vector<std::string> messages;
    std::vector<int> widths;  // per manager in set order, 0 without a picture
    int countRead = 0;
};

// Opens `file`; with `resaveTo`, saves what was opened there.
Opened Open(const std::filesystem::path& file, const std::filesystem::path& resaveTo = {}) {
    FakeHost host;
    CommonData data;
    ManagList photos;
    ProjectScene scene{data, photos};
    scene.dataFolder = file.parent_path();
    Opened r;
    r.ok = OpenProject(scene, file.string());
    r.messages = host.Messages();
    r.countRead = data.countRead;
    for (const auto& m : photos.photos)
        r.widths.push_back(m->picture->IsLoaded() ? m->picture->GetBitmap().width() : 0);
    if (!resaveTo.empty()) {
        EXPECT_TRUE(SaveProject(scene, resaveTo.string())) << host.LastMessage();
    }
    return r;
}

std::vector<int> Loaded(const std::vector<int>& widths) {
    std::vector<int> loaded;
    for (int w : widths)
        if (w) loaded.push_back(w);
    return loaded;
}

}  // namespace

TEST(DamagedPhotoStreams, OpenLoadsEveryReadablePhotographAndNamesWhatWasNotRead) {
    TempFolder dir("zkv-damaged-streams");
    const auto saved = dir / "saved.zkv";
    SaveThreePhotos(dir, saved);
    ASSERT_FALSE(HasFailure());
    const std::string settings = StreamOf(saved, "commonData");
    const std::string secondXml = StreamOf(saved, "xml2");

    // The numbers 4 .. 23 listed, and the rest of 4 .. 999,999 counted.
    std::string listed;
    for (int n = 4; n <= 23; ++n) listed += (n > 4 ? ", " : "") + std::to_string(n);
    const std::string settingsLost = kPartly + " Не прочитаны настройки проекта.";
    const struct {
        const char* damage;  // olefile's edit of the settings, or a rewrite by our writer
        std::vector<std::string> messages;
        std::vector<int> widths;
    } cases[] = {
        {"", {}, {16, 20, 24}},
        {"no-xml3data", {settingsLost}, {16, 20, 24}},
        {"comment", {settingsLost}, {16, 20, 24}},
        {"doctype", {settingsLost}, {16, 20, 24}},
        {"nested", {settingsLost}, {16, 20, 24}},
        // The damaged element is also named as one the reader does not know.
        {"no-count", {kPartly + " Не прочитано число снимков. Не прочитаны элементы: ManagCounx (настройки)."},
         {16, 20, 24}},
        {"count=0", {kPartly + " Число снимков в настройках проекта (0) меньше, чем записано в файле (3)."},
         {16, 20, 24}},
        {"count=1", {kPartly + " Число снимков в настройках проекта (1) меньше, чем записано в файле (3)."},
         {16, 20, 24}},
        // Slot 2 stays empty; the third photograph comes after it.
        {"rewrite:no-xml2", {kPartly + " Не прочитаны снимки: 2."}, {16, 0, 24}},
        // The file lost the third photograph the count names.
        {"rewrite:no-xml3", {kPartly + " Число снимков в настройках проекта (3) больше, чем записано в файле (2)."},
         {16, 20}},
        {"rewrite:nan-and-xml1000000",
         {kPartly + " Не прочитано число снимков. Не прочитаны снимки: " + listed + " и ещё 999976."},
         {16, 20, 24, 20}},
    };
    for (const auto& c : cases) {
        const std::string damage = c.damage;
        SCOPED_TRACE(damage);
        const auto file = dir / "damaged.zkv";
        std::filesystem::remove(file);
        if (damage == "rewrite:no-xml2") {
            Rewrite(saved, file, {"xml2"}, {});
        } else if (damage == "rewrite:no-xml3") {
            Rewrite(saved, file, {"xml3"}, {});
        } else if (damage == "rewrite:nan-and-xml1000000") {
            Rewrite(saved, file, {}, {{"commonData", WithCount(settings, "nan")}, {"xml1000000", secondXml}});
        } else {
            std::filesystem::copy_file(saved, file);
            std::string output;
            if (!damage.empty()) {
                ASSERT_EQ(RunPythonScript(dir.Path(), kSettingsDamage, file.string() + "|" + damage, output), 0)
                    << output;
            }
        }

        const auto resaved = dir / "resaved.zkv";
        const Opened opened = Open(file, resaved);
        ASSERT_TRUE(opened.ok);
        EXPECT_EQ(opened.messages, c.messages);
        for (const std::string& message : opened.messages) EXPECT_LT(message.size(), 2000u);
        EXPECT_EQ(opened.widths, c.widths);
        EXPECT_EQ(opened.countRead, static_cast<int>(Loaded(c.widths).size()));

        // What was read is saved whole, and the saved file opens without a word.
        const Opened again = Open(resaved);
        EXPECT_TRUE(again.messages.empty()) << again.messages.front();
        EXPECT_EQ(Loaded(again.widths), Loaded(c.widths));
    }
}

// The file with a stream "xml1000000" and a count that is no count opens in a process of
// its own well within a generous limit: only the streams it holds are tried.
TEST(DamagedPhotoStreams, AMillionSlotFileOpensAtOnce) {
    TempFolder dir("zkv-damaged-streams");
    const auto saved = dir / "saved.zkv", file = dir / "million.zkv";
    SaveThreePhotos(dir, saved);
    ASSERT_FALSE(HasFailure());
    Rewrite(saved, file, {},
            {{"commonData", WithCount(StreamOf(saved, "commonData"), "nan")}, {"xml1000000", StreamOf(saved, "xml2")}});
    std::string output;
    ASSERT_EQ(RunCommand("timeout 120 " ZKV_PICTURE_PROBE " project " + file.string(), output), 0) << output;
    EXPECT_NE(output.find("loaded\n"), std::string::npos) << output;
    // The probe prints each message on a line of its own.
    const std::size_t message = output.find(kPartly);
    ASSERT_NE(message, std::string::npos) << output;
    const std::string line = output.substr(message, output.find('\n', message) - message);
    EXPECT_TRUE(line.ends_with("и ещё 999976.")) << line;
    EXPECT_LT(line.size(), 2000u);
}

namespace {

const std::string kHeader = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n";

std::string PhotoXml(const std::string& key) {
    return kHeader + "<name>\n<BmpRect>\n<name>" + key + "</name>\n<filePath>a.jpg</filePath>\n" +
           "<titleName>a</titleName>\n<orientNumber>1</orientNumber>\n<rotCount>0</rotCount>\n</BmpRect>\n</name>\n";
}

// A project file of our compound writer: settings holding `values`, notes, and one
// photograph stream per picture given (an empty one names a stream that is not there).
void WriteMergeFile(const std::filesystem::path& file, const std::string& values, const std::string& notes,
                    const std::vector<std::string>& pictures) {
    StgFile stg;
    stg.Create(file);
    stg.WriteStream(kHeader + "<name>\n<Xml3Data>\n" + values + "</Xml3Data>\n</name>\n", "commonData");
    stg.WriteStream(kHeader + "<name>\n</name>\n", "Plan");
    stg.WriteTextStream(notes, "info");
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const std::string key = "p" + std::to_string(i + 1) + ".jpg*1";
        stg.WriteStream(PhotoXml(key), "xml" + std::to_string(i + 1));
        if (!pictures[i].empty()) stg.WriteStream(pictures[i], key);
    }
    stg.Commit();
}

struct Merged {
    bool ok = false;
    std::vector<std::string> messages;
    std::string notes;
    std::size_t loaded = 0;  // photographs with a picture after the merge
    int measuringObjects = 0;
};

Merged Merge(const std::filesystem::path& file, const std::string& ownNotes) {
    FakeHost host;
    PlanSceneViews views;
    CommonData& data = views.Data();
    ManagList photos;
    ProjectScene scene{data, photos};
    for (int i = 0; i < 7; ++i) scene.plans[i] = views.ownPlans[i].get();
    scene.dataFolder = file.parent_path();
    data.notes = ownNotes;
    Merged r;
    r.ok = MergeProject(scene, file.string());
    r.messages = host.Messages();
    r.notes = data.notes;
    for (const auto& m : photos.photos) r.loaded += m->picture->IsLoaded();
    r.measuringObjects = data.iMultiOrient;
    return r;
}

}  // namespace

TEST(DamagedPhotoStreams, MergeKeepsTheProjectsNotesAndAppendsTheOthers) {
    TempFolder dir("zkv-merge-notes");
    const auto file = dir / "other.zkv";
    const struct {
        std::string own, added, expected;
    } cases[] = {
        {"свои", "чужие", "свои\nчужие"},
        {"свои\n", "чужие\nещё", "свои\nчужие\nещё"},
        {"свои", "", "свои"},
        {"", "чужие", "чужие"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.own + "|" + c.added);
        std::filesystem::remove(file);
        WriteMergeFile(file, "<ManagCount>0</ManagCount>\n", c.added, {});
        const Merged r = Merge(file, c.own);
        ASSERT_TRUE(r.ok);
        EXPECT_TRUE(r.messages.empty()) << r.messages.front();
        EXPECT_EQ(r.notes, c.expected);
    }
}

// A merged file whose count or settings are damaged, or whose pictures cannot be decoded,
// is merged with what it holds and says so, as an open does.
TEST(DamagedPhotoStreams, MergeNamesWhatTheAddedFileLost) {
    TempFolder dir("zkv-merge-damaged");
    const std::string jpeg = [&] {
        const auto p = dir / "p.jpg";
        EXPECT_TRUE(SavePicture(GradientBitmap(16, 12), p, "JPEG"));
        return ReadFileBytes(p);
    }();
    const struct {
        const char* why;
        std::string values;
        std::vector<std::string> pictures;
        std::vector<std::string> messages;
        std::size_t loaded;
    } cases[] = {
        {"whole", "<ManagCount>2</ManagCount>\n", {jpeg, jpeg}, {}, 2},
        {"count nan", "<ManagCount>nan</ManagCount>\n", {jpeg, jpeg}, {kPartly + " Не прочитано число снимков."}, 2},
        {"count missing", "<iZnak>2</iZnak>\n", {jpeg, jpeg}, {kPartly + " Не прочитано число снимков."}, 2},
        {"count below", "<ManagCount>1</ManagCount>\n", {jpeg, jpeg},
         {kPartly + " Число снимков в настройках проекта (1) меньше, чем записано в файле (2)."}, 2},
        {"picture undecodable", "<ManagCount>3</ManagCount>\n", {jpeg, "not a picture", jpeg},
         {kPartly + " Не прочитаны снимки: 2."}, 2},
        {"picture missing", "<ManagCount>2</ManagCount>\n", {"", jpeg}, {kPartly + " Не прочитаны снимки: 1."}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const auto file = dir / "other.zkv";
        std::filesystem::remove(file);
        WriteMergeFile(file, c.values, "", c.pictures);
        const Merged r = Merge(file, "");
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.messages, c.messages);
        EXPECT_EQ(r.loaded, c.loaded);
        EXPECT_EQ(r.measuringObjects, 2);
    }

    // Settings without "Xml3Data" (a comment line before the root), and none at all; the
    // file holds no plan stream, which is named as an open names it.
    const auto file = dir / "other.zkv";
    {
        std::filesystem::remove(file);
        StgFile stg;
        stg.Create(file);
        stg.WriteStream(kHeader + "<!-- x -->\n<name>\n<Xml3Data>\n<ManagCount>1</ManagCount>\n</Xml3Data>\n</name>\n",
                        "commonData");
        stg.WriteStream(PhotoXml("p1.jpg*1"), "xml1");
        stg.WriteStream(jpeg, "p1.jpg*1");
        stg.Commit();
    }
    Merged r = Merge(file, "");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.messages, std::vector<std::string>{kPartly + " Не прочитаны настройки проекта. Не прочитан план."});
    EXPECT_EQ(r.loaded, 1u);
    Rewrite(dir / "other.zkv", dir / "nosettings.zkv", {"commonData"}, {});
    r = Merge(dir / "nosettings.zkv", "");
    EXPECT_TRUE(r.ok) << "its photograph is there";
    EXPECT_EQ(r.messages, std::vector<std::string>{kPartly + " Не прочитаны настройки проекта. Не прочитан план."});
    Rewrite(dir / "other.zkv", dir / "nothing.zkv", {"commonData", "xml1"}, {});
    r = Merge(dir / "nothing.zkv", "свои");
    EXPECT_FALSE(r.ok) << "no settings and no photograph: no project";
    EXPECT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.notes, "свои");
    EXPECT_EQ(r.measuringObjects, 1);
}
