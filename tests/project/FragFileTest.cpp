// The fragment manager and its file: a fragment written, checked with olefile and read
// back; damaged files (no axis end, a missing or broken picture); a failed save; the anchor.
#include <gtest/gtest.h>

#include <set>

#include "common/FakeFrame.h"
#include "common/FakeHost.h"
#include "common/PictureFixtures.h"
#include "common/TempFolder.h"
#include "common/TestPictures.h"
#include "drawing/fragments/BmpRectFrag.h"
#include "model/nodes/MapNode.h"
#include "model/picture/PictureDecoder.h"
#include "model/xml/StgFile.h"
#include "project/ManagS.h"

namespace {

// "name size sha" per stream as olefile lists them.
std::set<std::string> OlefileStreams(const TempFolder& dir, const std::filesystem::path& file) {
    // olefile is a reader separate from StgFile, so a mistake that StgFile makes alike in writing
    // and reading still shows. The digest puts picture bytes of any kind on one printable line.
    WriteFileBytes(dir / "list.py",
                   "import sys, olefile, hashlib\n"
                   "ole = olefile.OleFileIO(sys.argv[1])\n"
                   "for entry in ole.listdir(streams=True, storages=False):\n"
                   "    data = ole.openstream(entry).read()\n"
                   "    print('/'.join(entry), len(data), hashlib.sha1(data).hexdigest())\n");
    std::string output;
    // stderr goes into the same output, so when Python or olefile fails, its message is what the
    // failed expectation prints.
    const int status =
        RunCommand(std::string(ZKV_PYTHON) + " '" + (dir / "list.py").string() + "' '" + file.string() + "' 2>&1", output);
    EXPECT_EQ(status, 0) << output;
    std::set<std::string> lines;
    std::size_t start = 0;
    // Takes one line per round and skips empty ones. A last line without a newline gives npos,
    // which is above start, so substr takes the rest and the loop ends.
    while (start < output.size()) {
        const std::size_t end = output.find('\n', start);
        if (end > start) lines.insert(output.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// Builds the expected entry in the form list.py prints: name, size, digest. Setting end to an
// empty string keeps a newline out of the digest, which would otherwise make the entry differ from
// the split lines.
std::string Sha1Line(const TempFolder& dir, const std::string& name, const std::string& bytes) {
    WriteFileBytes(dir / "bytes.bin", bytes);
    std::string output;
    RunCommand(std::string(ZKV_PYTHON) + " -c \"import hashlib,sys; print(hashlib.sha1(open(sys.argv[1],'rb').read())"
                                         ".hexdigest(), end='')\" '" + (dir / "bytes.bin").string() + "'",
               output);
    return name + " " + std::to_string(bytes.size()) + " " + output;
}

// Every test gets its own temporary folder with a 40 x 20 JPEG in it, and a fake host whose
// collected messages show what the user would have been told.
class FragFile : public ::testing::Test {
protected:
    FragFile() {
        picture = dir / "sign.jpg";
        SavePicture(GradientBitmap(40, 20), picture, "JPEG");
    }
    // A manager holding one fragment made from the picture file.
    BmpRectFrag* AddFragment(ManagS& m) {
        // WriteContent empties list1, so a test takes what it needs from the returned fragment,
        // such as its picture key, before it saves.
        auto* f = new BmpRectFrag();
        EXPECT_TRUE(f->LoadPictureFile(picture.string()));
        m.list1.Append(f);
        return f;
    }
    // A fragment file written by hand: the "xml" text and the named streams.
    std::filesystem::path HandMade(const std::string& objects, const std::vector<std::pair<std::string, std::string>>& streams) {
        const auto file = dir / "hand.frag";
        StgFile stg;
        stg.Create(file);
        stg.WriteStream(std::string(XmlDoc::kHeader) + "\n<name>\n" + objects + "</name>\n", "xml");
        for (const auto& [name, bytes] : streams) stg.WriteStream(bytes, name);
        stg.Commit();
        return file;
    }
    // The name is also the name of the stream holding the picture. The axis runs from (0, 0) to
    // (10, 0); withEnd = false leaves out its second point and keeps the object otherwise whole.
    std::string FragObject(const std::string& name, bool withEnd = true) {
        std::string text = "<Object type=\"BmpRect\">\n<name>" + name +
                           "</name>\n<scale>2000</scale>\n<vecBeg>\n<DimPoint>\n<x>0</x>\n<y>0</y>\n</DimPoint>\n</vecBeg>\n";
        if (withEnd) text += "<vecEnd>\n<DimPoint>\n<x>10</x>\n<y>0</y>\n</DimPoint>\n</vecEnd>\n";
        return text + "</Object>\n";
    }

    // The order matters: scope refers to frame, so frame is built first and destroyed last. dir is
    // likewise ready before the constructor body puts the picture into it.
    FakeFrame frame;
    FrameScope scope{frame};
    FakeHost host;
    TempFolder dir{"zkv-fragfile"};
    std::filesystem::path picture;
};

TEST_F(FragFile, WrittenFileHoldsTheXmlAndThePictureAndReadsBack) {
    const auto file = dir / "sign.frag";
    std::string key;
    {
        ManagS m;
        BmpRectFrag* f = AddFragment(m);
        // Set on the fragment itself, so that the 800 found in the file can only come from here:
        // SetFragSize below passes 0 for the width and changes the length alone.
        f->width = 800;
        key = f->GetPictureKey();
        m.SetFragSize(4500, 0);  // a width of 0 keeps the width the fragment has
        m.SaveAs(file.string());
        m.WriteContent();
        EXPECT_TRUE(m.list1.Empty());
        EXPECT_FALSE(m.FragFile().IsOpen());
    }
    EXPECT_TRUE(host.Messages().empty()) << host.LastMessage();

    StgFile check;
    check.Open(file);
    const std::string xml = check.ReadStream("xml");
    // Equal sets mean that the file holds exactly two streams, and that the picture is stored byte
    // for byte as it was in the JPEG, not encoded again.
    EXPECT_EQ(OlefileStreams(dir, file),
              (std::set<std::string>{Sha1Line(dir, "xml", xml), Sha1Line(dir, key, ReadFileBytes(picture))}));
    // rfind with position 0 can match only at the very start, so this checks that the text begins
    // with the header, the root and the object.
    EXPECT_EQ(xml.rfind(std::string(XmlDoc::kHeader) + "\n<name>\n<Object type=\"BmpRect\">\n", 0), 0u);
    EXPECT_NE(xml.find("<scale>4500</scale>\n<scaley>800</scaley>\n"), std::string::npos);
    EXPECT_EQ(xml.find('\r'), std::string::npos);
    check.Close();

    ManagS read;
    read.ReadXml(file.string());
    EXPECT_TRUE(host.Messages().empty()) << host.LastMessage();
    ASSERT_EQ(read.list1.Size(), 1u);
    auto* frag = dynamic_cast<BmpRectFrag*>(read.list1.Front());
    ASSERT_TRUE(frag);
    // Length and width are in millimetres, Width() and Height() in metres: 4500 gives 4.5 and 800
    // gives 0.8.
    EXPECT_DOUBLE_EQ(read.FragLength(), 4500);
    EXPECT_DOUBLE_EQ(frag->width, 800);
    EXPECT_DOUBLE_EQ(frag->Width(), 4.5);
    EXPECT_DOUBLE_EQ(frag->Height(), 0.8);
    EXPECT_EQ(frag->GetPictureKey(), key);
    EXPECT_EQ(*frag->GetPictureStream(), ReadFileBytes(picture));
    // The test gave the fragment no axis, so this end at x = 10 was supplied on the way to the
    // file; without an axis end the reader would have dropped the object.
    EXPECT_EQ(frag->points[1].x, 10.0);
    ASSERT_EQ(read.PreviewList().Size(), 1u);
    EXPECT_NE(read.PreviewList().Front(), frag);
    EXPECT_TRUE(read.HasPicture());
    auto copy = read.GetFrag();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), frag);

    // Saving again with width 0 keeps "scaley" as read.
    const auto again = dir / "again.frag";
    read.SetFragSize(3000, 0);
    read.SaveAs(again.string());
    read.WriteContent();
    ManagS second;
    second.ReadXml(again.string());
    ASSERT_EQ(second.list1.Size(), 1u);
    EXPECT_DOUBLE_EQ(second.FragLength(), 3000);
    EXPECT_DOUBLE_EQ(static_cast<BmpRectFrag*>(second.list1.Front())->width, 800);
}

TEST_F(FragFile, ObjectWithoutAxisEndGivesAnEmptyManagerQuietly) {
    ManagS m;
    // The picture stream is present and good, so the missing axis end is the one reason for the
    // empty result, and no message is expected for it.
    m.ReadXml(HandMade(FragObject("p*1", false), {{"p*1", ReadFileBytes(picture)}}).string());
    EXPECT_TRUE(m.list1.Empty());
    EXPECT_TRUE(m.PreviewList().Empty());
    EXPECT_FALSE(m.HasPicture());
    EXPECT_TRUE(host.Messages().empty());
}

TEST_F(FragFile, MissingPictureStreamStopsTheReadingWithOneMessage) {
    ManagS m;
    // The good object after the broken one is what tells stopping from skipping: had the reader
    // gone on, list1 would hold two fragments instead of one.
    const std::string objects = FragObject("p*1") + FragObject("gone*2") + FragObject("p*1");
    m.ReadXml(HandMade(objects, {{"p*1", ReadFileBytes(picture)}}).string());
    EXPECT_EQ(host.Messages(),
              std::vector<std::string>{"Файл поврежден: в нём нет потока «gone*2»."});
    EXPECT_EQ(m.list1.Size(), 1u);  // what was read before stays
    EXPECT_TRUE(m.PreviewList().Empty());
}

TEST_F(FragFile, PictureThatDoesNotDecodeLosesOnlyThatFragment) {
    ManagS m;
    // The bad picture comes first, so the one fragment left proves that reading went on past it. A
    // missing stream, by contrast, ends the reading and leaves the preview empty.
    const std::string objects = FragObject("bad*1") + FragObject("p*1");
    m.ReadXml(HandMade(objects, {{"p*1", ReadFileBytes(picture)}, {"bad*1", "garbage"}}).string());
    // Named by the fragment file, with the reason.
    EXPECT_EQ(host.Messages(), std::vector<std::string>{"Не удается загрузить рисунок\n" + (dir / "hand.frag").string() +
                                                        "\n" + kUnreadablePictureReason});
    EXPECT_EQ(m.list1.Size(), 1u);
    EXPECT_EQ(m.PreviewList().Size(), 1u);
}

TEST_F(FragFile, PartlyReadPictureLoadsAndIsNamedByTheFile) {
    ASSERT_TRUE(SavePicture(GradientBitmap(40, 20), dir / "sign.bmp", "BMP"));
    const std::string bmp = ReadFileBytes(dir / "sign.bmp");
    ManagS m;
    // A BMP starts with its headers, so the first half still gives the picture's size and part of
    // its rows: enough to load it, but not whole.
    const auto file = HandMade(FragObject("p*1"), {{"p*1", bmp.substr(0, bmp.size() / 2)}});
    m.ReadXml(file.string());
    EXPECT_EQ(host.Messages(), std::vector<std::string>{"Рисунок прочитан не полностью.\n" + file.string()});
    ASSERT_EQ(m.list1.Size(), 1u);
    EXPECT_TRUE(dynamic_cast<BmpRectFrag*>(m.list1.Front())->IsPartlyRead());
}

TEST_F(FragFile, NotAFragmentFileIsReported) {
    WriteFileBytes(dir / "text.frag", "plain text");
    ManagS m;
    m.ReadXml((dir / "text.frag").string());
    EXPECT_EQ(host.Messages(), std::vector<std::string>{"Файл «" + (dir / "text.frag").string() +
                                                        "» не является файлом этой программы."});
}

TEST_F(FragFile, FailedWriteKeepsThePreviousFileAndEmptiesTheManager) {
    const auto file = dir / "kept.frag";
    WriteFileBytes(file, "previous bytes");
    ManagS m;
    AddFragment(m);
    // The fragment was loaded while the file existed, yet the save needs the file again. Removing
    // it makes the save fail after the manager has been filled.
    std::filesystem::remove(picture);  // its picture file went away
    m.SaveAs(file.string());
    m.WriteContent();
    EXPECT_EQ(host.Messages(),
              std::vector<std::string>{"Файл «" + picture.string() + "» не найден."});
    // The old content is not even a valid fragment file, so any write to it, however short, would
    // change these bytes.
    EXPECT_EQ(ReadFileBytes(file), "previous bytes");
    EXPECT_TRUE(m.list1.Empty());
    // The picture is gone by now, so kept.frag should be the only entry. Helpers that leave
    // scripts in the folder, such as OlefileStreams, must not be used in this test.
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) entries += e.path() != file;
    EXPECT_EQ(entries, 0) << "a temporary file was left";
}

TEST_F(FragFile, EmptyManagerWritesNoFile) {
    ManagS m;
    m.SaveAs((dir / "none.frag").string());
    m.WriteContent();
    EXPECT_FALSE(std::filesystem::exists(dir / "none.frag"));
    EXPECT_TRUE(host.Messages().empty());
}

TEST_F(FragFile, AnchoredCopyNeedsTheAnchorNode) {
    ManagS m;
    AddFragment(m);
    // A fragment alone gives no anchored copy: the result is null and the user is asked for the
    // point.
    EXPECT_EQ(m.AnchoredFrag(), nullptr);
    EXPECT_EQ(host.Messages(), std::vector<std::string>{"Укажите точку привязки на фрагменте"});

    // A node in list1 next to the fragment serves as its anchor. The copy takes over its position
    // (3, 2), and RemoveAnchor then takes out the node and leaves the fragment.
    auto* node = new MapNode();
    node->SetPosition(3, 2);
    m.list1.Append(node);
    auto copy = m.AnchoredFrag();
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->anchorSet);
    EXPECT_EQ(copy->anchor.drawPoint, PointD(3, 2));
    m.RemoveAnchor();
    EXPECT_EQ(m.list1.Size(), 1u);
}

}  // namespace
