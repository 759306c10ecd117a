/*
 * Writes compound files into temporary folders and checks them byte for byte, first with the
 * matching reader and then with the Python olefile module. The other tests cover stream names,
 * saving over an existing file, output that cannot be made, and damaged input. A writer builds its
 * output beside the target under a temporary name, and only Commit puts it in place, so several
 * tests compare the folder's entries as well as the contents. Failures are compared through
 * ErrText, which gives the message of the thrown Err, or an empty text when nothing is thrown.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QString>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "common/ErrText.h"
#include "common/TempFolder.h"
#include "platform/Err.h"
#include "platform/storage/CompoundFileReader.h"
#include "platform/storage/CompoundFileWriter.h"
#include "platform/storage/StorageErrors.h"
#include "platform/storage/StreamName.h"

namespace {

// Bytes that cover every value, zero included, and differ from stream to stream.
std::string SampleBytes(std::size_t size, unsigned seed) {
    // The generator's sequence is fixed by the C++ standard, so the same size and seed give the
    // same bytes on each run and a failure can be repeated.
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (auto& b : bytes) b = static_cast<char>(random() & 0xff);
    return bytes;
}

std::string ReadFile(const std::filesystem::path& path) {
    // Binary mode keeps line ends as they are. A file that cannot be opened gives an empty string,
    // not an error.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    // Replaces the whole file, which lets the damage test below use one path again and again.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::set<std::string> FolderEntries(const std::filesystem::path& folder) {
    std::set<std::string> names;
    // Names without their folder. Entries that begin with a dot are listed too, so a leftover
    // temporary file cannot go unnoticed.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

// Sits exactly at the limit on name length. The limit counts characters, not bytes: the Cyrillic
// letters take two bytes each, yet the name is accepted, and one more letter is refused in
// NameRules.
const std::string kLongName = "ПараметрыСнимка_" + std::string(15, 'x');  // 31 characters, 47 bytes

// The streams of the sample file: the sizes around the small-stream limit, an empty
// stream, and one large enough to need more allocation-table sectors than the header lists.
const std::map<std::string, std::string>& SampleStreams() {
    // Built once and shared, as the large stream is costly to make. Streams under 4096 bytes are
    // kept in the small-stream area, so 4095 and 4096 fall on either side. With 512-byte sectors
    // one table sector maps 64 KiB and the header lists 109 of them, about 6.8 MiB; 9 MiB needs at
    // least 144. The extra 17 bytes leave the last sector partly filled.
    static const std::map<std::string, std::string> streams = {
        {"commonData", SampleBytes(4095, 1)},
        {"Снимок №1", SampleBytes(4096, 2)},
        {"photo*1.jpg", std::string()},
        {kLongName, SampleBytes(9 * 1024 * 1024 + 17, 3)},
        {"info", "текст\r\nзаметок"},
    };
    return streams;
}

void WriteSample(const std::filesystem::path& file) {
    CompoundFileWriter writer(file);
    for (const auto& [name, bytes] : SampleStreams()) writer.WriteStream(name, bytes);
    // Needed for the file to appear: a writer that goes out of scope without Commit leaves the
    // target as it was.
    writer.Commit();
}

TEST(CompoundFile, StreamsRoundTripWithNamesAndBytes) {
    TempFolder dir("zkv-storage");
    const auto file = dir / "project.zkv";
    WriteSample(file);

    CompoundFileReader reader(file);
    // Compared as sets, because the order in which the reader lists streams is not part of the
    // check.
    std::set<std::string> listed(reader.StreamNames().begin(), reader.StreamNames().end());
    std::set<std::string> expected;
    for (const auto& [name, bytes] : SampleStreams()) expected.insert(name);
    EXPECT_EQ(listed, expected);
    for (const auto& [name, bytes] : SampleStreams()) {
        const std::string read = reader.ReadStream(name);
        EXPECT_EQ(read.size(), bytes.size()) << name;
        // Compared inside EXPECT_TRUE so that a failure does not print megabytes of binary data;
        // the size check before it tells a short read from wrong bytes.
        EXPECT_TRUE(read == bytes) << name;
        // Read straight into a block of its size, as picture streams are.
        const ByteBlock block = reader.ReadStreamBytes(name);
        EXPECT_EQ(block.size(), bytes.size()) << name;
        EXPECT_TRUE(block == bytes) << name;
    }
    EXPECT_THROW(reader.ReadStreamBytes("absent"), Err);
    // Only the file itself is left in the folder: no temporary file stays behind.
    EXPECT_EQ(FolderEntries(dir.Path()), std::set<std::string>{"project.zkv"});
}

TEST(CompoundFile, ReadingByNameIgnoresLetterCase) {
    TempFolder dir("zkv-storage");
    const auto file = dir / "case.zkv";
    {
        // The writer lives in its own block, so it is gone before the reader opens the file.
        CompoundFileWriter writer(file);
        writer.WriteStream("commonData", "settings");
        writer.WriteStream("Снимок", "picture");
        writer.Commit();
    }
    CompoundFileReader reader(file);
    EXPECT_EQ(reader.ReadStream("COMMONDATA"), "settings");
    // Case is ignored for Cyrillic letters too, not just for ASCII.
    EXPECT_EQ(reader.ReadStream("сНИМОК"), "picture");
    EXPECT_TRUE(reader.HasStream("CommonData"));
    // A name that merely begins with a stored one is not a match.
    EXPECT_FALSE(reader.HasStream("commonData2"));
    EXPECT_EQ(ErrText([&] { reader.ReadStream("Plan"); }), kStorageNoStream);
}

// The independent reader sees the same names and bytes as we wrote.
TEST(CompoundFile, OlefileReadsWhatWeWrite) {
    TempFolder dir("zkv-storage");
    const auto file = dir / "olefile check.zkv";
    WriteSample(file);

    const auto script = dir / "list.py";
    // Prints one line for each stream: name, length and SHA-256. The name goes out as hex, so
    // neither spaces nor the console's encoding can change it. Nested entries would show up joined
    // by a slash.
    WriteFile(script,
              "import hashlib, sys, olefile\n"
              "ole = olefile.OleFileIO(sys.argv[1])\n"
              "for entry in ole.listdir(streams=True, storages=False):\n"
              "    data = ole.openstream(entry).read()\n"
              "    name = '/'.join(entry)\n"
              "    print(name.encode('utf-8').hex(), len(data), hashlib.sha256(data).hexdigest())\n");
    // The quotes are needed because the file name contains a space. Standard error is merged into
    // the output, so a Python failure appears in the test message.
    const std::string command =
        std::string(ZKV_PYTHON) + " '" + script.string() + "' '" + file.string() + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    // pclose gives the exit status of the command: anything but 0 means the script did not run to
    // its end, and comparing its output would be pointless.
    ASSERT_EQ(::pclose(pipe), 0) << output;

    std::set<std::string> expected;
    for (const auto& [name, bytes] : SampleStreams()) {
        // Qt and Python both write hex in lower case, so the lines can be compared as plain text.
        const QByteArray hexName = QByteArray::fromStdString(name).toHex();
        const QByteArray digest =
            QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256).toHex();
        expected.insert(hexName.toStdString() + " " + std::to_string(bytes.size()) + " " + digest.toStdString());
    }
    std::set<std::string> seen;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) seen.insert(line);
    // Sets again, since olefile may list the entries in another order than the map.
    EXPECT_EQ(seen, expected) << output;
}

TEST(CompoundFile, NameRules) {
    struct Case {
        // A std::string and not a char pointer, so that a case can hold a zero byte; that case
        // passes its length of 3, as the literal would otherwise end at the zero.
        std::string name;
        const char* error;  // nullptr: accepted
    };
    const Case cases[] = {
        {"xml", nullptr},
        {"photo*1.jpg", nullptr},
        {std::string(31, 'a'), nullptr},
        {std::string(32, 'a'), kStorageNameTooLong},
        {kLongName, nullptr},
        {kLongName + "я", kStorageNameTooLong},
        {"", kStorageNameEmpty},
        {"a/b", kStorageNameBadChar},
        {"a\\b", kStorageNameBadChar},
        {"a:b", kStorageNameBadChar},
        {"a!b", kStorageNameBadChar},
        {std::string("a\0b", 3), kStorageNameBadChar},
        {"bad\xff", kStorageNameBadChar},
    };
    for (const auto& c : cases) {
        const std::string text = ErrText([&] { CheckStreamName(c.name); });
        // An accepted name throws nothing, which reads as an empty text.
        EXPECT_EQ(text, c.error ? c.error : "") << c.name;
    }
}

TEST(CompoundFile, RefusedNamesWriteNothingAndTheFileStillCommits) {
    TempFolder dir("zkv-storage");
    const auto file = dir / "names.zkv";
    CompoundFileWriter writer(file);
    writer.WriteStream("Plan", "1");
    writer.WriteStream("Снимок", "2");
    // Names that differ only in letter case count as duplicates, in keeping with the reader, which
    // could not tell them apart.
    EXPECT_EQ(ErrText([&] { writer.WriteStream("PLAN", "x"); }), kStorageNameDuplicate);
    EXPECT_EQ(ErrText([&] { writer.WriteStream("СНИМОК", "x"); }), kStorageNameDuplicate);
    EXPECT_EQ(ErrText([&] { writer.WriteStream(std::string(32, 'n'), "x"); }), kStorageNameTooLong);
    EXPECT_EQ(ErrText([&] { writer.WriteStream("a:b", "x"); }), kStorageNameBadChar);
    EXPECT_TRUE(writer.HasStream("plan"));
    writer.Commit();

    CompoundFileReader reader(file);
    // Two streams only: none of the four refused writes left an entry, and the first contents were
    // not replaced.
    EXPECT_EQ(reader.StreamNames().size(), 2u);
    EXPECT_EQ(reader.ReadStream("Plan"), "1");
    EXPECT_EQ(reader.ReadStream("Снимок"), "2");
}

TEST(CompoundFile, SavingNeverDestroysTheOldFile) {
    TempFolder dir("zkv-storage");
    const auto file = dir / "old.zkv";
    WriteFile(file, "old contents");

    {  // abandoned by leaving the scope, as when a save fails half way
        // The old file is not a compound file, which does not matter: the writer replaces it
        // without reading it as one.
        CompoundFileWriter writer(file);
        writer.WriteStream("commonData", SampleBytes(10000, 4));
    }
    EXPECT_EQ(ReadFile(file), "old contents");
    // The abandoned temporary file is removed along with the writer.
    EXPECT_EQ(FolderEntries(dir.Path()), std::set<std::string>{"old.zkv"});

    {  // a committed save replaces it and keeps its mode
        // The mode is set before the save. The new file takes the old one's place, so it has to be
        // given 0640 explicitly or it would get default rights.
        std::filesystem::permissions(file, std::filesystem::perms(0640));
        CompoundFileWriter writer(file);
        writer.WriteStream("commonData", "new");
        writer.Commit();
        // Commit ends the writer's work: later writes and a second Commit are refused with
        // kStorageClosed.
        EXPECT_FALSE(writer.IsOpen());
        EXPECT_EQ(ErrText([&] { writer.WriteStream("more", "x"); }), kStorageClosed);
        EXPECT_EQ(ErrText([&] { writer.Commit(); }), kStorageClosed);
    }
    EXPECT_EQ(CompoundFileReader(file).ReadStream("commonData"), "new");
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all, std::filesystem::perms(0640));
}

TEST(CompoundFile, OutputThatCannotBeMadeIsReported) {
    TempFolder dir("zkv-storage");
    // A missing parent folder is an error; the writer does not create it.
    EXPECT_EQ(ErrText([&] { CompoundFileWriter(dir / "missing" / "a.zkv"); }), kStorageCannotCreate);
    // Joining an empty name leaves a path that ends in a separator and so names no file.
    EXPECT_EQ(ErrText([&] { CompoundFileWriter(dir.Path() / ""); }), kStorageCannotCreate);

    // The target is a folder: refused before anything is written; the folder stays.
    const auto folder = dir / "taken.zkv";
    std::filesystem::create_directory(folder);
    // The folder is not empty, so the check below can also show that its contents survive.
    WriteFile(folder / "inside", "x");
    EXPECT_EQ(ErrText([&] { CompoundFileWriter writer(folder); }), kStorageCannotCreate);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(FolderEntries(dir.Path()), std::set<std::string>{"taken.zkv"});
    EXPECT_EQ(FolderEntries(folder), std::set<std::string>{"inside"});

    // The temporary goes away while it is written: everything writes, the rename fails
    // and no target appears.
    CompoundFileWriter writer(dir / "gone.zkv");
    writer.WriteStream("xml", "data");
    // The temporary file lies in the target's folder, and its name starts with a dot, the target's
    // name and another dot. FolderEntries returns a finished set, so removing files inside the
    // loop does not disturb it.
    for (const std::string& name : FolderEntries(dir.Path()))
        if (name.starts_with(".gone.zkv.")) std::filesystem::remove(dir / name);
    // On POSIX systems a removed file can still be written through its open descriptor, so the
    // loss comes to light only when the file is to be renamed.
    EXPECT_EQ(ErrText([&] { writer.Commit(); }), kStorageCannotWrite);
    EXPECT_EQ(FolderEntries(dir.Path()), std::set<std::string>{"taken.zkv"});
}

TEST(CompoundFile, FilesThatAreNotCompoundFilesAreRefused) {
    TempFolder dir("zkv-storage");
    WriteFile(dir / "empty.zkv", "");
    WriteFile(dir / "text.zkv", "<?xml version=\"1.0\"?>\n<commonData>\n");
    // Just the eight signature bytes: enough to be recognised as a compound file but without the
    // rest of the header, hence damaged and not foreign.
    WriteFile(dir / "signature only.zkv", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
    struct Case {
        std::filesystem::path path;
        const char* error;
    };
    const Case cases[] = {
        {dir / "absent.zkv", kStorageCannotOpen},
        {dir.Path(), kStorageCannotOpen},
        {dir / "empty.zkv", kStorageNotCompound},
        {dir / "text.zkv", kStorageNotCompound},
        {dir / "signature only.zkv", kStorageDamaged},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrText([&] { CompoundFileReader reader(c.path); }), c.error) << c.path;
}

// Cut or damaged files either read or throw Err; reading never crashes or over-reads
// (the suite runs under AddressSanitizer).
TEST(CompoundFile, TruncatedAndGarbledFilesThrowErr) {
    TempFolder dir("zkv-storage");
    const auto good = dir / "good.zkv";
    {
        CompoundFileWriter writer(good);
        // 700 bytes go to the small-stream area and 20000 to ordinary sectors, so damage can hit
        // both ways of storing data.
        writer.WriteStream("small", SampleBytes(700, 5));
        writer.WriteStream("big", SampleBytes(20000, 6));
        writer.WriteStream("xml", "<a>1</a>\n");
        writer.Commit();
    }
    const std::string bytes = ReadFile(good);
    const auto damaged = dir / "damaged.zkv";

    auto readAll = [&] {
        CompoundFileReader reader(damaged);
        // Opening is not enough: a broken sector chain may come to light only when its stream is
        // read.
        for (const auto& name : reader.StreamNames()) reader.ReadStream(name);
    };
    auto expectErrOrSuccess = [&](const std::string& what) {
        try {
            readAll();
        } catch (const Err& e) {
            // An Err must carry a message; any other exception type fails the test.
            EXPECT_FALSE(e.Message().empty()) << what;
        } catch (...) {
            ADD_FAILURE() << what << ": an exception other than Err";
        }
    };

    int refused = 0;
    // Cuts are dense over the header and first sectors, 0, 97, 194 and so on to 2037, then 2134
    // and every 509 bytes after that. Both steps are odd, so most cuts fall inside a sector.
    for (std::size_t length = 0; length < bytes.size(); length += (length < 2048 ? 97 : 509)) {
        WriteFile(damaged, std::string_view(bytes).substr(0, length));
        // Reads the file once to count refusals; the next call reads it again to check the type of
        // the exception.
        if (!ErrText(readAll).empty()) ++refused;
        expectErrOrSuccess("cut at " + std::to_string(length));
    }
    EXPECT_GT(refused, 0);
    WriteFile(damaged, std::string_view(bytes).substr(0, bytes.size() - 1000));
    EXPECT_FALSE(ErrText(readAll).empty()) << "a file missing its last 1000 bytes reads as whole";

    // The fixed seed makes the round number in a failure message enough to find the same damage
    // again.
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        std::string garbled = bytes;
        // The start lies between 8 and 1543, and the four changed bytes are 61 apart, so the last
        // is at most at 1726. A change may hit an unused byte or write the same value, which is
        // why a successful read is accepted too.
        const std::size_t from = 8 + random() % 1536;  // header and first sectors, signature kept
        for (int k = 0; k < 4; ++k) garbled[(from + k * 61) % garbled.size()] = static_cast<char>(random());
        WriteFile(damaged, garbled);
        expectErrOrSuccess("garbled round " + std::to_string(round));
    }
}

}  // namespace
