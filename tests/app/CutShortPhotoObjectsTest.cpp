// Through the main window: a photograph whose stored objects an error stops reading opens
// with what came before it; the one opening message names the photograph and the error,
// and the first "Сохранить" over the file asks; "Отмена" leaves the file as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "PartlyReadSave.h"
#include "ProgramRig.h"
#include "app/frame/CommandTable.h"
#include "app/frame/FramePrompts.h"
#include "common/PictureFixtures.h"
#include "model/manag/ManagList.h"
#include "model/shape/ShapeKindTable.h"
#include "platform/Err.h"
#include "platform/ErrDetailLog.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kBrokenType = "BrokenObject";
constexpr const char* kBrokenReason = "Empty loadList";

// An object of a photograph stored as one its reader gives up on.
class BrokenObject : public Shape {
public:
    ShapeKind Kind() const override { return ShapeKinds::ModifLine; }
    XmlDoc::Position WriteXml(XmlDoc& doc) override {
        XmlDoc::Position end = doc.AddChild(doc.RootEnd(), "Object");
        doc.AddAttr(end, "type", kBrokenType);
        return end;
    }
};

// While it lives, the program reads such objects in a photograph's node pass and the reader
// throws, as one meeting data it cannot go on from.
struct BrokenObjectReader {
    BrokenObjectReader() {
        ShapeKindEntry entry;
        entry.kind = ShapeKinds::ModifLine;
        entry.xmlType = kBrokenType;
        entry.photoPass = PhotoReadPass::Nodes;
        entry.photoReader = [](const XmlDoc&, const XmlDoc::LineRange&, const ShapeReadContext&)
            -> std::unique_ptr<Shape> { throw Err(kBrokenReason); };
        ShapeKindTable::Program().Add(std::move(entry));
    }
    ~BrokenObjectReader() { ShapeKindTable::Program().Remove(ShapeKinds::ModifLine); }
    BrokenObjectReader(const BrokenObjectReader&) = delete;
    BrokenObjectReader& operator=(const BrokenObjectReader&) = delete;
};

}  // namespace

TEST(CutShortPhotoObjects, TheOpeningMessageNamesThePhotographAndTheFirstSaveOverTheFileAsks) {
    SceneProgram program{"zkv-cut-short-objects"};
    ASSERT_NO_FATAL_FAILURE(program.Measure());
    Manag& second = **std::next(program.frame.Photos().photos.begin());
    const std::size_t kept = second.list1.Size();
    second.list1.Append(std::make_unique<BrokenObject>());
    const fs::path project = program.folder / "broken.zkv";
    program.rig.prompts->saveChoice = project;
    program.frame.RunCommand(CmdFileSaveAs);
    ASSERT_TRUE(fs::exists(project));
    const std::string original = ReadFileBytes(project);

    const BrokenObjectReader reader;
    FakeHost& host = program.host;
    host.Clear();
    ProgramRig rig;
    CMainFrame& frame = *rig.frame;
    rig.prompts->openChoice = project;
    frame.RunCommand(CmdFileOpen);
    ProgramRig::Settle();
    EXPECT_EQ(host.Messages(), std::vector<std::string>{"Файл прочитан не полностью. Объекты снимка 2 прочитаны не "
                                                        "полностью.\n" +
                                                        LogDetailAndGetMessage(Err(kBrokenReason))})
        << Joined(rig.log.lines);
    ASSERT_EQ(frame.Photos().Count(), 2u);
    // The objects stored before the broken one are there.
    EXPECT_EQ((*std::next(frame.Photos().photos.begin()))->list1.Size(), kept);

    ExpectCancelledSaveLeavesFile(rig, project, original);
    frame.bModified = false;
}
