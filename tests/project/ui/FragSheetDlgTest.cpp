// The fragment creation sheet offscreen: the three messages of "Сохранить" in order, a
// saved file read back with olefile and by the fragment manager (default width: "scaley"
// 1), cancel keeps the page, a save empties it, a picture that decodes to nothing, and a
// picture file gone before the save.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>

#include "common/FakeFrame.h"
#include "common/FakeHost.h"
#include "common/PictureFixtures.h"
#include "common/TempFolder.h"
#include "common/TestPictures.h"
#include "drawing/fragments/BmpRectFrag.h"
#include "model/picture/PictureDecoder.h"
#include "model/picture/PictureKey.h"
#include "project/ManagS.h"
#include "project/ui/FragSheetDlg.h"

namespace {

namespace fs = std::filesystem;

// Members build in declaration order, and two depend on it: scope takes a reference to frame, and
// picture is a path inside dir. Moving either one up would use an object that does not exist yet.
class CreationSheet : public ::testing::Test {
protected:
    // The 40 by 20 size matters later: its 2:1 ratio gives the height expected of the saved
    // fragment. A failed assertion here keeps the test body from running.
    void SetUp() override { ASSERT_TRUE(SavePicture(GradientBitmap(40, 20), picture, "PNG")); }
    // The answer is queued before LoadPicture, which asks the host for a file.
    void Load(FragSheetDlg& sheet, const fs::path& file) {
        host.openAnswers.push_back(file);
        sheet.Page()->LoadPicture();
    }
    // The stream names of a compound file as olefile lists them, and its "xml" text.
    std::string Olefile(const fs::path& file) {
        // The names are sorted so that the listing can be compared as text, and end='' keeps print
        // from adding a line break to the xml.
        WriteFileBytes(dir / "list.py",
                       "import sys, olefile\n"
                       "ole = olefile.OleFileIO(sys.argv[1])\n"
                       "print(sorted('/'.join(e) for e in ole.listdir()))\n"
                       "print(ole.openstream('xml').read().decode('cp1251'), end='')\n");
        std::string output;
        // Stderr joins the output, so a Python traceback appears in the failure message.
        EXPECT_EQ(RunCommand(std::string(ZKV_PYTHON) + " '" + (dir / "list.py").string() + "' '" + file.string() + "' 2>&1",
                             output),
                  0)
            << output;
        return output;
    }

    FakeFrame frame;
    FrameScope scope{frame};
    FakeHost host;
    TempFolder dir{"zkv-sheet"};
    fs::path picture = dir / "sign.png";
};

TEST_F(CreationSheet, SaveChecksThePictureThenTheLengthThenTheWidth) {
    FragSheetDlg sheet(nullptr);
    // The length is already valid here, so the message can only come from the missing picture.
    sheet.LengthEdit()->setText("700");
    sheet.OnSave();
    EXPECT_EQ(host.LastMessage(), "Выберите файл рисунка");
    Load(sheet, picture);
    sheet.LengthEdit()->setText("0");
    sheet.OnSave();
    EXPECT_EQ(host.LastMessage(), "Укажите длину фрагмента");
    // The decimal comma has to pass the length check, since the next message is about the width.
    sheet.LengthEdit()->setText("700,5");
    sheet.DefaultWidthCheck()->setChecked(false);
    EXPECT_TRUE(sheet.WidthEdit()->isEnabled());
    sheet.WidthEdit()->clear();
    sheet.OnSave();
    EXPECT_EQ(host.LastMessage(), "Укажите ширину фрагмента");
    // None of the three refusals got as far as asking for a file name.
    EXPECT_TRUE(host.CallsOf(FakeHost::CallKind::ChooseSaveFile).empty());
}

TEST_F(CreationSheet, SavedFileHoldsTheXmlAndThePictureWithADefaultWidth) {
    FragSheetDlg sheet(nullptr);
    Load(sheet, picture);
    EXPECT_EQ(sheet.Page()->FileTitle(), "sign");
    sheet.LengthEdit()->setText("700");
    // A cancelled save with a width, then a save with the default width.
    sheet.DefaultWidthCheck()->setChecked(false);
    sheet.WidthEdit()->setText("300");
    sheet.OnSave();
    EXPECT_FALSE(sheet.Page()->Fragments().list1.Empty()) << "cancel keeps the page";
    sheet.DefaultWidthCheck()->setChecked(true);
    const fs::path file = dir / "sign.frag";
    host.saveAnswers.push_back(file);
    sheet.OnSave();
    EXPECT_TRUE(sheet.Page()->Fragments().list1.Empty()) << "a save empties the page";
    ASSERT_TRUE(fs::exists(file)) << host.LastMessage();
    const std::string listed = Olefile(file);
    const std::string key = PictureKeyForFile(picture);
    // The brackets are part of the searched text, so these two streams must be the only ones in
    // the file.
    EXPECT_NE(listed.find("['" + key + "', 'xml']"), std::string::npos) << listed;
    // The 300 typed earlier is still in the width field, yet the ticked box makes scaley 1.
    EXPECT_NE(listed.find("<scale>700</scale>\n<scaley>1</scaley>"), std::string::npos) << listed;
    EXPECT_EQ(listed.find('\r'), std::string::npos);

    ManagS read;
    read.ReadXml(file.string());
    ASSERT_TRUE(read.GetFrag());
    // Half of the length, as the picture is 40 by 20: 700 * 20 / 40 = 350, read back as 0.35.
    EXPECT_DOUBLE_EQ(read.GetFrag()->Height(), 0.35);
    // A second save without a new picture.
    sheet.OnSave();
    EXPECT_EQ(host.LastMessage(), "Выберите файл рисунка");
}

TEST_F(CreationSheet, APictureThatDecodesToNothingKeepsThePage) {
    FragSheetDlg sheet(nullptr);
    Load(sheet, picture);
    // The file exists under a picture's extension, so it is the decoding that fails.
    WriteFileBytes(dir / "broken.png", "not a picture");
    Load(sheet, dir / "broken.png");
    EXPECT_EQ(host.LastMessage(),
              "Не удается загрузить рисунок\n" + (dir / "broken.png").string() + "\n" + kUnreadablePictureReason);
    ASSERT_FALSE(sheet.Page()->Fragments().list1.Empty());
    EXPECT_EQ(sheet.Page()->FileTitle(), "sign");
}

TEST_F(CreationSheet, APictureGoneBeforeTheSaveLeavesNoFile) {
    FragSheetDlg sheet(nullptr);
    Load(sheet, picture);
    // The page has already loaded the picture, so the loss can only show up during the save.
    fs::remove(picture);
    sheet.LengthEdit()->setText("700");
    host.saveAnswers.push_back(dir / "gone.frag");
    sheet.OnSave();
    // The save was given this path, but the failure must leave nothing there, not even a partial
    // file.
    EXPECT_FALSE(fs::exists(dir / "gone.frag"));
    EXPECT_FALSE(host.LastMessage().empty());
}

}  // namespace
