// The output commands through the real main window on a measured scene: the DXF export,
// both coordinate files (read back byte for byte in windows-1251), the file chooser's
// texts, a cancelled chooser, a failed write; help and the video lessons on the server
// the settings profile names.
#include <gtest/gtest.h>

#include <QSettings>

#include "ProgramRig.h"
#include "SceneShots.h"
#include "app/frame/CommandTable.h"
#include "app/frame/FrameOutput.h"
#include "common/FakeHost.h"
#include "common/PictureFixtures.h"
#include "common/TempFolder.h"
#include "model/manag/Manag.h"
#include "model/system/HelpPages.h"
#include "platform/text/Codepage.h"
#include "project/CoordExports.h"
#include "project/PlanDxf.h"

namespace {

std::vector<FakeHost::Call> CallsOf(const FakeHost& host, FakeHost::CallKind kind) {
    std::vector<FakeHost::Call> calls;
    for (const FakeHost::Call& call : host.calls)
        if (call.kind == kind) calls.push_back(call);
    return calls;
}

TEST(OutputCommands, MeasuredSceneExportsDxfAndBothCoordinateFilesFromTheMenu) {
    SceneProgram program("zkv-exports");
    ASSERT_NO_FATAL_FAILURE(program.Measure());
    CMainFrame& frame = program.frame;
    FakeHost& host = program.host;
    ProgramRig& rig = program.rig;
    const TempFolder& folder = program.folder;
    const SceneShots& scene = program.scene;
    frame.bModified = false;
    host.calls.clear();

    const auto pixels = folder / "пиксели.txt";
    const auto coords = folder / "coords.txt";
    const auto dxf = folder / "plan.dxf";
    WriteFileBytes(coords, "old content that is longer than nothing");
    host.saveAnswers = {pixels, coords, dxf};
    frame.RunCommand(CmdExportPixelCoords);
    frame.RunCommand(CmdExport3dCoords);
    frame.RunCommand(CmdExportDxf);

    const std::vector<FakeHost::Call> choosers = CallsOf(host, FakeHost::CallKind::ChooseSaveFile);
    ASSERT_EQ(choosers.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const FakeHost::Call& call = choosers[i];
        EXPECT_EQ(call.caption, "Сохранить файл");
        EXPECT_EQ(call.defaultExt, i < 2 ? "txt" : "dxf");
        EXPECT_EQ(call.text, i < 2 ? "*.txt|*.txt||" : "*.dxf|*.dxf||");
    }
    EXPECT_EQ(ReadFileBytes(pixels), PixelExportBytes(frame.ViewManag(ViewSide::Left), frame.ViewManag(ViewSide::Right)));
    const std::string pixelText = Cp1251ToUtf8(ReadFileBytes(pixels));
    EXPECT_EQ(pixelText.rfind("Первый снимок\r\n   Координаты опорных точек\r\nA :   ", 0), 0u) << pixelText;
    EXPECT_NE(pixelText.find("\r\n\r\n\r\nВторой снимок\r\n   Координаты опорных точек\r\n"), std::string::npos);

    const Manag& plan = *frame.ViewManag(ViewSide::Plan);
    EXPECT_EQ(ReadFileBytes(coords), CoordExportBytes(plan));  // the old file replaced
    const std::string coordText = Cp1251ToUtf8(ReadFileBytes(coords));
    for (int n = 1; n <= static_cast<int>(scene.points.size()); ++n)
        EXPECT_NE(coordText.find("\r\n" + std::to_string(n) + ":   "), std::string::npos) << n;

    EXPECT_EQ(ReadFileBytes(dxf), PlanDxfBytes(plan, frame.Data().dxfText));
    std::string output;
    ASSERT_EQ(RunCommand(std::string(ZKV_PYTHON) + " -c \"import sys, ezdxf; from ezdxf import recover; "
                                                   "d = ezdxf.readfile(sys.argv[1]); "
                                                   "k = [e.dxftype() for e in d.modelspace()]; "
                                                   "r, a = recover.readfile(sys.argv[1]); "
                                                   "print(k.count('POINT'), k.count('TEXT'), k.count('LINE'), "
                                                   "len(r.modelspace()), len(a.errors), len(d.audit().errors))\" '" +
                             dxf.string() + "' 2>&1",
                         output),
              0)
        << output;
    // The scene's nodes, the two camera stations and the triangle's vertices; its sides.
    const std::size_t points = scene.points.size() + 2 + 3;
    EXPECT_EQ(output, std::to_string(points) + " " + std::to_string(points) + " 3 " + std::to_string(2 * points + 3) +
                          " 0 0\n");

    // Neither export is a change of the project; none was reported as failed.
    EXPECT_FALSE(frame.bModified);
    EXPECT_TRUE(host.Messages().empty()) << Joined(host.Messages());
    for (const std::string& line : rig.log.lines) EXPECT_EQ(line.rfind("message", 0), std::string::npos) << line;
}

// Labels with characters windows-1251 lacks are named, each with its text, before the file
// is chosen: going back writes nothing, going on writes them as "?".
TEST(OutputCommands, DxfExportNamesTheLabelsItCannotHold) {
    SceneProgram program("zkv-dxf-labels");
    ASSERT_NO_FATAL_FAILURE(program.Measure());
    CMainFrame& frame = program.frame;
    FakeHost& host = program.host;
    MapNode* described = PlanStereoNode(frame, 1);
    MapNode* named = PlanStereoNode(frame, 2);
    ASSERT_TRUE(described && named);
    described->SetInfoText("Столб ∑ у дороги\nΩ");
    named->SetInfoText("");
    named->SetName("Дерево ★");
    const std::string question =
        "В кодировке файла DXF (windows-1251) нет этих знаков, в файле они будут записаны как «?»:\n"
        "Описание узла 1: «∑», «Ω»\n"
        "Название узла 2: «★»\n"
        "Записать так? Чтобы вернуться и исправить тексты, нажмите «Нет».";
    const auto dxf = program.folder / "plan.dxf";

    host.Clear();
    host.saveAnswers = {dxf};
    host.messageAnswers = {MsgAnswer::No};
    frame.RunCommand(CmdExportDxf);
    ASSERT_EQ(host.Messages(), std::vector<std::string>{question});
    EXPECT_EQ(host.CallsOf(FakeHost::CallKind::MessageBox)[0].buttons, MsgButtons::YesNo);
    EXPECT_TRUE(host.CallsOf(FakeHost::CallKind::ChooseSaveFile).empty()) << "no file chosen";
    EXPECT_FALSE(std::filesystem::exists(dxf));

    host.Clear();
    host.messageAnswers = {MsgAnswer::Yes};  // the file name given before is still unused
    frame.RunCommand(CmdExportDxf);
    EXPECT_EQ(host.Messages(), std::vector<std::string>{question});
    const std::string text = Cp1251ToUtf8(ReadFileBytes(dxf));
    EXPECT_NE(text.find("\r\n  1\r\nСтолб ? у дороги ?\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n  1\r\nДерево ?\r\n"), std::string::npos);

    // Labels the code page holds are written unasked.
    described->SetInfoText("Столб №1 «у дороги»");
    named->SetName("Дерево");
    host.Clear();
    host.saveAnswers = {dxf};
    frame.RunCommand(CmdExportDxf);
    EXPECT_EQ(host.Messages(), std::vector<std::string>{});
    EXPECT_NE(Cp1251ToUtf8(ReadFileBytes(dxf)).find("\r\n  1\r\nСтолб №1 «у дороги»\r\n"), std::string::npos);
}

TEST(OutputCommands, CancelWritesNothingAndAFailedWriteIsReported) {
    TempFolder folder("zkv-exports-fail");
    FakeHost host;
    ProgramRig rig;
    host.saveAnswers = {std::nullopt};
    rig.frame->RunCommand(CmdExport3dCoords);
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));

    const auto blocked = folder / "blocked.dxf";
    std::filesystem::create_directory(blocked);  // a folder cannot be replaced by the file
    host.saveAnswers = {blocked};
    rig.frame->RunCommand(CmdExportDxf);
    EXPECT_TRUE(rig.log.Has("message blocked.dxf не может быть удален.\n«" + blocked.string() +
                            "» — не обычный файл (папка, устройство или канал), сохранить в него нельзя. Сохраните "
                            "файл под другим именем."))
        << Joined(rig.log.lines);
    EXPECT_TRUE(std::filesystem::is_directory(blocked));
}

TEST(OutputCommands, HelpOpensTheTopicPage) {
    FakeHost host;
    ProgramRig rig;
    rig.frame->RunCommand(CmdHelp);
    const std::vector<FakeHost::Call> help = CallsOf(host, FakeHost::CallKind::ShowHelp);
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(help[0].text, "");

    // What the program's host does with a topic.
    host.calls.clear();
    ShowHelpTopic(ZKV_DATA_DIR, "::/text.htm");
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].kind, FakeHost::CallKind::ShellOpen);
    EXPECT_EQ(host.calls[0].text, (std::filesystem::path(ZKV_DATA_DIR) / "help" / "text.htm").string());
    TempFolder empty("zkv-nohelp");
    host.calls.clear();
    ShowHelpTopic(empty.Path(), "");
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].kind, FakeHost::CallKind::MessageBox);
    EXPECT_EQ(host.calls[0].text, kHelpNotInstalled);
}

// The video-lessons server as the user sets it: "VideoLessonsServer" in the "Settings"
// section of the program's settings profile (the test run has a profile of its own).
class VideoLessonsServerSetting {
public:
    VideoLessonsServerSetting() { Profile().remove(kKey); }
    ~VideoLessonsServerSetting() { Profile().remove(kKey); }
    void Set(const char* server) {
        QSettings profile = Profile();
        profile.setValue(kKey, QString::fromUtf8(server));
        profile.sync();
    }

private:
    static constexpr const char* kKey = "Settings/VideoLessonsServer";
    static QSettings Profile() {
        return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Local AppWizard-Generated Applications", "Kalder");
    }
};

TEST(OutputCommands, VideoLessonsOpenTheArchiveOnTheServerSetAndNothingWithoutOne) {
    FakeHost host;
    ProgramRig rig;
    VideoLessonsServerSetting setting;
    struct Case {
        const char* server;    // nullptr: not set at all
        const char* opened;    // nullptr: nothing opened, `message` shown
        std::string message;
    } cases[] = {
        {nullptr, nullptr, kVideoLessonsNoServer},
        {"", nullptr, kVideoLessonsNoServer},
        {"  ", nullptr, kVideoLessonsNoServer},
        {"https://help.example.org", "https://help.example.org/Lirvane-Help/Lirvane-Help.zip", ""},
        {" http://10.0.0.5:8080/ ", "http://10.0.0.5:8080/Lirvane-Help/Lirvane-Help.zip", ""},
        {"help.example.org", nullptr, std::string(kVideoLessonsBadServer) + "help.example.org"},
        {"file:///etc", nullptr, std::string(kVideoLessonsBadServer) + "file:///etc"},
        {"ftp://help.example.org", nullptr, std::string(kVideoLessonsBadServer) + "ftp://help.example.org"},
        {"https://help.example.org/other.zip?", nullptr,
         std::string(kVideoLessonsBadServer) + "https://help.example.org/other.zip?"},
        {"https://me:secret@help.example.org", nullptr,
         std::string(kVideoLessonsBadServer) + "https://me:secret@help.example.org"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server ? c.server : "(not set)");
        if (c.server) setting.Set(c.server);
        host.calls.clear();
        rig.frame->RunCommand(CmdVideoLessons);
        const std::vector<FakeHost::Call> opened = CallsOf(host, FakeHost::CallKind::ShellOpen);
        const std::vector<FakeHost::Call> told = CallsOf(host, FakeHost::CallKind::MessageBox);
        if (c.opened) {
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0].text, c.opened);
            EXPECT_TRUE(told.empty());
        } else {
            EXPECT_TRUE(opened.empty());
            ASSERT_EQ(told.size(), 1u);
            EXPECT_EQ(told[0].text, c.message);
        }
    }
}

}  // namespace
