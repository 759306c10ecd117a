// The project file wrapper: what it stores (checked with an independent reader), the
// names it refuses, the texts of its failures, and that an abandoned write keeps the old file.
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "common/ErrText.h"
#include "common/PictureFixtures.h"
#include "common/TempFolder.h"
#include "model/xml/StgFile.h"
#include "platform/Err.h"
#include "platform/ErrDetailLog.h"

namespace {

// "name size" per stream as olefile lists them, sorted.
std::set<std::string> OlefileStreams(const TempFolder& dir, const std::filesystem::path& file) {
    // The script is put into the test's own temporary folder, so it disappears with it but counts
    // as an entry there until then.
    WriteFileBytes(dir / "list.py",
                   "import sys, olefile\n"
                   "ole = olefile.OleFileIO(sys.argv[1])\n"
                   "for entry in ole.listdir(streams=True, storages=False):\n"
                   "    print('/'.join(entry), len(ole.openstream(entry).read()))\n");
    std::string output;
    // Standard error is merged into the output, so a Python traceback shows up in the failure
    // message below.
    const int status = RunCommand(std::string(ZKV_PYTHON) + " '" + (dir / "list.py").string() + "' '" +
                                      file.string() + "' 2>&1",
                                  output);
    EXPECT_EQ(status, 0) << output;
    std::set<std::string> lines;
    std::size_t start = 0;
    while (start < output.size()) {
        const std::size_t end = output.find('\n', start);
        lines.insert(output.substr(start, end - start));
        // Without this exit, a last line with no line feed would set start to npos + 1, which
        // wraps to 0, and the loop would begin again.
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace

TEST(StgFile, StoresStreamsOnceAndReadsThemBack) {
    TempFolder dir("zkv-stg");
    const auto picture = dir / "photo.jpg";
    // The length is 3 + 5000 + 3 = 5006 bytes, the size expected in the listing below. The zero
    // bytes in the middle show that the copy does not stop at a terminator.
    const std::string pictureBytes = std::string("\xFF\xD8\xFF", 3) + std::string(5000, '\0') + "end";
    WriteFileBytes(picture, pictureBytes);
    const auto file = dir / "project.zkv";

    StgFile stg;
    stg.Create(file);
    stg.WriteStream("settings", "commonData");
    stg.WriteTextStream("Заметки", "info");
    stg.WriteStream("", "empty");
    stg.CopyFileToStream(picture, "photo.jpg*1");
    stg.CopyFileToStream(picture, "PHOTO.JPG*1");  // the same stream by another spelling: nothing happens
    // The Copy calls skip a name that is already stored, so the first content stays and "other" is
    // dropped. WriteStream treats the same situation as an error.
    stg.CopyBytesToStream("other", "photo.jpg*1");
    stg.xml.AddRoot("frag");
    stg.WriteXml();
    // The names come in the order of writing and in the spelling used first.
    EXPECT_EQ(stg.WrittenNames(), (std::vector<std::string>{"commonData", "info", "empty", "photo.jpg*1", "xml"}));
    stg.Commit();
    stg.Close();
    EXPECT_TRUE(stg.xml.WrittenLines().empty()) << "Close drops the written lines";

    // The sizes follow from the content: "Заметки" takes 7 bytes because windows-1251 uses one
    // byte per letter, and xml has 45 + 1 for the header line, 7 for the opening line and 8 for
    // the closing line, 61 in all.
    EXPECT_EQ(OlefileStreams(dir, file),
              (std::set<std::string>{"commonData 8", "info 7", "empty 0", "photo.jpg*1 5006", "xml 61"}));

    stg.Open(file);
    EXPECT_EQ(stg.ReadStream("commonData"), "settings");
    EXPECT_EQ(stg.ReadStream("empty"), "");
    EXPECT_EQ(stg.ReadTextStream("info"), "Заметки");
    EXPECT_EQ(stg.ReadStream("info"), "\xC7\xE0\xEC\xE5\xF2\xEA\xE8") << "stored as windows-1251 bytes";
    // Names are looked up without regard to letter case, so this spelling finds the stream stored
    // as photo.jpg*1.
    EXPECT_EQ(stg.OpenStream("Photo.JPG*1"), pictureBytes);
    EXPECT_EQ(stg.OpenStream("photo.jpg*1"), pictureBytes) << "a second request reads the same bytes";
    stg.Close();

    stg.OpenXml(file);
    EXPECT_EQ(stg.xml.Lines().begin->text, "<frag>");
}

TEST(StgFile, RefusesNamesItCannotStore) {
    // The first rows break the rules for a single name. The last two clash with names written
    // below, so they are refused only because those streams already exist.
    const struct {
        std::string name;
        const char* why;
    } cases[] = {
        {std::string(32, 'a'), "32 characters"},
        {"a/b", "slash"},
        {"a\\b", "backslash"},
        {"a:b", "colon"},
        {"a!b", "exclamation mark"},
        {"", "empty"},
        {"bad\xC3", "invalid UTF-8"},
        {"COMMONDATA", "a name written before, in other letter case"},
        {"ЗАМЕТКИ", "a Cyrillic name written before, in other letter case"},
    };
    TempFolder dir("zkv-stg");
    StgFile stg;
    stg.Create(dir / "names.zkv");
    stg.WriteStream("1", "commonData");
    stg.WriteStream("2", "заметки");
    stg.WriteStream("3", std::string(31, 'a'));
    // This name is accepted although it has 32 bytes, so the limit of 31 has to be counted in
    // UTF-16 units and not in bytes.
    stg.WriteStream("4", "Ж" + std::string(30, 'b'));  // 31 UTF-16 characters, 32 UTF-8 bytes
    for (const auto& c : cases) {
        EXPECT_EQ(ErrText([&] { stg.WriteStream("x", c.name); }), "Failed CreateStream") << c.why;
    }
    // A refused name must not spoil the file: the commit still succeeds, and only the four good
    // names are listed.
    stg.Commit();
    EXPECT_EQ(stg.WrittenNames().size(), 4u);
}

TEST(StgFile, FailuresGiveTheirTexts) {
    TempFolder dir("zkv-stg");
    const auto file = dir / "small.zkv";
    {
        // This file holds commonData alone, so the rows that ask it for xml, Plan, info or a
        // picture all meet a missing stream.
        StgFile stg;
        stg.Create(file);
        stg.WriteStream("x", "commonData");
        stg.Commit();
    }
    const std::string compound = ReadFileBytes(file);
    WriteFileBytes(dir / "random.zkv", std::string(4096, '\x5A'));
    // The cut keeps the beginning of a real project file, which is why the message says damaged.
    // The random and the empty file lack that beginning and are reported as not belonging to this
    // program.
    WriteFileBytes(dir / "truncated.zkv", compound.substr(0, 700));
    WriteFileBytes(dir / "empty.zkv", "");

    // Where the reason is known the user reads it in his words; the fixed text of the
    // failing step goes with it, to the standard error output once the message is shown
    // (nothing is written while the failure is only thrown).
    auto told = [](const std::string& reason, const char* text) { return reason + "|ZKV: " + reason + " (" + text + ")\n"; };
    auto in = [&](const char* name) { return "«" + (dir / name).string() + "»"; };
    // One object serves all rows, so a failed call must leave it usable for the next. Each row
    // first brings it into the state it needs, for example by opening the file or by closing it.
    StgFile stg;
    const struct {
        std::function<void()> call;
        std::string text;
        const char* why;
    } cases[] = {
        {[&] { stg.Open(dir / "random.zkv"); },
         told("Файл " + in("random.zkv") + " не является файлом этой программы.", "Failed StgOpenStorage"),
         "random bytes"},
        {[&] { stg.Open(dir / "truncated.zkv"); }, told("Файл " + in("truncated.zkv") + " поврежден.", "Failed StgOpenStorage"),
         "truncated"},
        {[&] { stg.Open(dir / "empty.zkv"); },
         told("Файл " + in("empty.zkv") + " не является файлом этой программы.", "Failed StgOpenStorage"), "empty file"},
        {[&] { stg.Open(dir / "missing.zkv"); }, told("Файл " + in("missing.zkv") + " не найден.", "Failed StgOpenStorage"),
         "missing file"},
        {[&] { stg.OpenXml(file); }, told("Файл поврежден: в нём нет потока «xml».", "Failed OpenXmlStream"),
         "no stream xml"},
        {[&] { stg.Open(file), stg.ReadStream("Plan"); },
         told("Файл поврежден: в нём нет потока «Plan».", "Failed OpenWXmlStream"), "missing stream"},
        {[&] { stg.Open(file), stg.ReadTextStream("info"); },
         told("Файл поврежден: в нём нет потока «info».", "Failed OpenWCStringStream"), "missing text"},
        {[&] { stg.Open(file), stg.OpenStream("a.jpg*1"); },
         told("Файл поврежден: в нём нет потока «a.jpg*1».", "Failed OpenStream"), "missing picture"},
        {[&] { stg.Create(dir / "no such folder" / "a.zkv"); },
         told("Папка " + in("no such folder") + " не найдена. Сохраните файл в другую папку.", "Failed StgCreateStorageEx"),
         "missing folder"},
        {[&] { stg.Close(), stg.WriteStream("x", "y"); }, "Failed CreateStream", "nothing created"},
        {[&] { stg.Create(dir / "b.zkv"), stg.CopyFileToStream(dir / "gone.jpg", "gone.jpg"); },
         told("Файл " + in("gone.jpg") + " не найден.", "Failed Write to StreamF"), "missing source file"},
    };
    // Standard error is captured twice for a failure: once around the call, where it must stay
    // empty, and once around LogDetailAndGetMessage, which writes the detail. The first capture
    // must be fetched before the second starts, since googletest allows one at a time.
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        std::string text;
        try {
            c.call();
        } catch (const Err& e) {
            text = e.Message();
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.why;
            testing::internal::CaptureStderr();
            EXPECT_EQ(LogDetailAndGetMessage(e), text) << c.why;
        }
        // This ends whichever capture is running. If the call threw nothing, text is still empty
        // and the comparison below fails.
        const std::string written = testing::internal::GetCapturedStderr();
        // A failure without a known reason writes no detail, so its message is compared alone, as
        // in the row that expects just "Failed CreateStream".
        EXPECT_EQ(written.empty() ? text : text + "|" + written, c.text) << c.why;
    }
}

TEST(StgFile, AbandonedWriteKeepsTheOldFile) {
    TempFolder dir("zkv-stg");
    const auto file = dir / "keep.zkv";
    {
        StgFile stg;
        stg.Create(file);
        stg.WriteStream("old", "commonData");
        stg.Commit();
    }
    const std::string before = ReadFileBytes(file);

    {
        StgFile stg;
        stg.Create(file);
        stg.WriteStream("new", "commonData");
        // Even a refused second write of the same name must not bring the half-written file into
        // place.
        EXPECT_EQ(ErrText([&] { stg.WriteStream("again", "commonData"); }), "Failed CreateStream");
        stg.Close();  // no commit
    }
    {
        // Here nothing is closed by hand, so the destructor has to discard the uncommitted write.
        StgFile stg;
        stg.Create(file);
        stg.WriteStream("new", "commonData");
    }  // destroyed without commit
    EXPECT_EQ(ReadFileBytes(file), before);
    std::size_t entries = 0;
    // The folder holds nothing but keep.zkv, so a working file left behind by either abandoned
    // write would raise the count.
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path())) ++entries;
    EXPECT_EQ(entries, 1u) << "no temporary file is left";
}

// A project read from a file can be written over that same file: its pictures were
// copied into memory when read.
TEST(StgFile, SavesOverTheFileItRead) {
    TempFolder dir("zkv-stg");
    const auto file = dir / "self.zkv";
    const std::string picture(20000, '\x7F');
    {
        StgFile stg;
        stg.Create(file);
        stg.WriteStream(picture, "p.jpg*1");
        stg.Commit();
    }
    // The reader stays open until the writer has committed, so the file is replaced while another
    // object still has it open.
    StgFile reader;
    reader.Open(file);
    const ByteBlock held = reader.OpenStream("p.jpg*1");
    StgFile writer;
    writer.Create(file);
    writer.CopyBytesToStream(held, "p.jpg*1");
    writer.Commit();
    reader.Close();

    // A fresh object reads the result, so the bytes come from the new file and not from what the
    // reader holds in memory.
    StgFile check;
    check.Open(file);
    EXPECT_EQ(check.OpenStream("p.jpg*1"), picture);
}

TEST(StgFile, LargeFilesAreCopiedWholeAndAMissingOneWritesNothing) {
    TempFolder dir("zkv-stg");
    // Larger than the copy buffer and not a multiple of it, with every byte value.
    std::string big(std::size_t(5) << 19, '\0');
    // The factor 7 is odd, so 256 neighbouring bytes take all 256 values. The second term shifts
    // the pattern every 4093 bytes; without it every 256-byte block would be equal and a repeated
    // or swapped block would go unnoticed. For example, byte 0 is 0 and byte 4096 is 1.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = char((i * 7 + i / 4093) & 0xFF);
    big += "tail";
    WriteFileBytes(dir / "big.jpg", big);
    const auto file = dir / "big.zkv";

    StgFile stg;
    stg.Create(file);
    // The missing source must be noticed before the stream is created. Otherwise an empty
    // gone.jpg*1 would stay in the project and appear in the listing below.
    EXPECT_EQ(ErrText([&] { stg.CopyFileToStream(dir / "gone.jpg", "gone.jpg*1"); }),
              "Файл «" + (dir / "gone.jpg").string() + "» не найден.");
    EXPECT_FALSE(stg.HasWritten("gone.jpg*1"));
    stg.CopyFileToStream(dir / "big.jpg", "big.jpg*1");
    stg.Commit();
    stg.Close();

    EXPECT_EQ(OlefileStreams(dir, file), (std::set<std::string>{"big.jpg*1 " + std::to_string(big.size())}));
    stg.Open(file);
    EXPECT_EQ(stg.OpenStream("big.jpg*1"), big);
}
