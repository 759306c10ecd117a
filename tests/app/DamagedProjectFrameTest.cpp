// Through the main window: a project whose settings cannot be found, chosen with "Файл" →
// "Открыть", opens with every photograph it holds and says what it could not read; adding
// another file as a measuring object keeps the notes written in the program, appends the
// added file's and names the added photograph whose picture cannot be decoded.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ProgramRig.h"
#include "app/frame/CommandTable.h"
#include "common/PictureFixtures.h"
#include "common/TestPictures.h"
#include "model/manag/ManagList.h"
#include "model/picture/BmpRect.h"
#include "model/settings/CommonData.h"
#include "model/xml/StgFile.h"

namespace {

const std::string kHeader = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n";

std::string PhotoXml(const std::string& key) {
    return kHeader + "<name>\n<BmpRect>\n<name>" + key + "</name>\n<filePath>" + key + "</filePath>\n" +
           "<titleName>" + key + "</titleName>\n<orientNumber>1</orientNumber>\n<rotCount>0</rotCount>\n</BmpRect>\n" +
           "</name>\n";
}

// A project file with these settings, notes and one photograph per picture.
void WriteProject(const std::filesystem::path& file, const std::string& settings, const std::string& notes,
                  const std::vector<std::string>& pictures) {
    StgFile stg;
    stg.Create(file);
    stg.WriteStream(settings, "commonData");
    stg.WriteStream(kHeader + "<name>\n</name>\n", "Plan");
    stg.WriteTextStream(notes, "info");
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const std::string key = file.stem().string() + std::to_string(i + 1) + ".jpg*1";
        stg.WriteStream(PhotoXml(key), "xml" + std::to_string(i + 1));
        stg.WriteStream(pictures[i], key);
    }
    stg.Commit();
}

std::size_t LoadedPhotos(CMainFrame& frame) {
    const auto& photos = frame.Photos().photos;
    return static_cast<std::size_t>(
        std::count_if(photos.begin(), photos.end(), [](const auto& m) { return m->picture->IsLoaded(); }));
}

}  // namespace

TEST(DamagedProjectFrame, OpenFromTheMenuNamesWhatWasLostAndMergeKeepsTheNotes) {
    TempFolder folder("zkv-damaged-frame");
    HomeFolder home(folder.Path());
    FakeHost host;
    const std::string jpeg = [&] {
        const auto p = folder / "p.jpg";
        EXPECT_TRUE(SavePicture(GradientBitmap(40, 30), p, "JPEG"));
        return ReadFileBytes(p);
    }();
    // A comment line before the root hides "Xml3Data" from the reader.
    const auto damaged = folder / "damaged.zkv", other = folder / "other.zkv";
    WriteProject(damaged,
                 kHeader + "<!-- hand-edited -->\n<name>\n<Xml3Data>\n<ManagCount>2</ManagCount>\n</Xml3Data>\n</name>\n",
                 "свои", {jpeg, jpeg});
    WriteProject(other, kHeader + "<name>\n<Xml3Data>\n<ManagCount>2</ManagCount>\n</Xml3Data>\n</name>\n", "чужие",
                 {jpeg, "not a picture"});

    ProgramRig rig;
    CMainFrame& frame = *rig.frame;
    rig.prompts->openChoice = damaged;
    frame.RunCommand(CmdFileOpen);
    ProgramRig::Settle();
    EXPECT_EQ(host.Messages(), std::vector<std::string>{"Файл прочитан не полностью. Не прочитаны настройки проекта."});
    EXPECT_EQ(LoadedPhotos(frame), 2u);
    EXPECT_EQ(frame.Data().notes, "свои");

    host.Clear();
    rig.prompts->openChoice = other;
    frame.RunCommand(CmdAddMeasuringObject);
    ProgramRig::Settle();
    EXPECT_EQ(host.Messages(), std::vector<std::string>{"Файл прочитан не полностью. Не прочитаны снимки: 2."});
    EXPECT_EQ(frame.Data().notes, "свои\nчужие");
    EXPECT_EQ(frame.Data().iMultiOrient, 2);
    EXPECT_EQ(LoadedPhotos(frame), 3u);
}
