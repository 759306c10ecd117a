// Picture keys: name, "*" and modification seconds, made safe as a stream name and cut
// to 31 characters from the front; collision suffixes stay within 31 characters.
#include <gtest/gtest.h>

#include <set>
#include <sys/time.h>

#include "common/FileBytes.h"
#include "common/TempFolder.h"
#include "model/picture/PictureKey.h"
#include "platform/storage/StreamName.h"
#include "platform/text/Codepage.h"

TEST(PictureKey, BuiltFromNameAndSeconds) {
    struct Case {
        std::string path;
        std::int64_t seconds;
        std::string key;
    } cases[] = {
        // 12 + 1 + 10 = 23 characters: not cut.
        {"photo_01.jpg", 1700000000, "photo_01.jpg*1700000000"},
        {"C:\\Снимки\\photo_01.jpg", 1700000000, "photo_01.jpg*1700000000"},
        {"/home/user/Снимки/photo_01.jpg", 1700000000, "photo_01.jpg*1700000000"},
        {"/mixed\\sep/x.png", 5, "x.png*5"},
        // 29 + 1 + 10 = 40 characters: the last 31 stay.
        {"abcdefghijklmnopqrstuvwxy.jpg", 1700000000, "jklmnopqrstuvwxy.jpg*1700000000"},
        // Cyrillic counts in characters, not in UTF-8 bytes (26 + 1 + 10 = 37).
        {"Фотография_номер_один.jpeg", 1234567890, "афия_номер_один.jpeg*1234567890"},
        // Characters a stream name cannot hold, or windows-1251 lacks, become '_'.
        {"a:b!c.jpg", 1, "a_b_c.jpg*1"},
        {"写真.jpg", 2, "__.jpg*2"},
        {"\xF0\x9F\x93\xB7.jpg", 3, "_.jpg*3"},
        {"bad\xFFutf8.jpg", 4, "bad_utf8.jpg*4"},
        {"№ 1 «снимок».jpg", 0, "№ 1 «снимок».jpg*0"},
    };
    // Both '/' and '\' end the folder part, even mixed in one path. A single character gives a
    // single '_' however many UTF-8 bytes it takes, and so does a lone invalid byte.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string key = MakePictureKey(c.path, c.seconds);
        EXPECT_EQ(key, c.key);
        EXPECT_LE(Utf8Length(key), 31u);
        EXPECT_NO_THROW(CheckStreamName(key));
    }
    EXPECT_EQ(Utf8Length(MakePictureKey("photo_01.jpg", 1700000000)), 23u);
    // Of 37 characters the first six, "Фотогр", are dropped. The 31 that stay take 44 bytes, so a
    // limit counted in bytes would cut more.
    EXPECT_EQ(Utf8Length(MakePictureKey("Фотография_номер_один.jpeg", 1234567890)), 31u);
}

TEST(PictureKey, FileKeyUsesModificationTime) {
    TempFolder dir("zkv-key");
    const auto file = dir / "снимок.jpg";
    WriteFileBytes(file, "x");
    // Access time first, modification time second; they differ so that a key built from the wrong
    // one fails. They are set after the write, which itself updates the modification time.
    const timeval times[2] = {{1600000000, 0}, {1700000123, 0}};
    ASSERT_EQ(::utimes(file.c_str(), times), 0);
    EXPECT_EQ(PictureKeyForFile(file), "снимок.jpg*1700000123");
    // A missing file yields 0 seconds and no exception.
    EXPECT_EQ(FileModifiedSeconds(dir / "missing.jpg"), 0);
}

TEST(PictureKey, CollisionsGetSuffixWithinLimit) {
    // isTaken captures this set by reference, so each assignment to it below changes what the next
    // call sees as taken.
    std::set<std::string> taken;
    auto isTaken = [&](const std::string& k) {
        for (const std::string& t : taken)
            if (SameStreamName(t, k)) return true;
        return false;
    };
    EXPECT_EQ(UniquePictureKey("a.jpg*1", isTaken), "a.jpg*1");
    taken = {"a.jpg*1", "A.JPG*1~2"};
    // Numbering starts at ~2, and "A.JPG*1~2" already blocks that one because stream names are
    // compared without regard to case; hence ~3.
    EXPECT_EQ(UniquePictureKey("a.jpg*1", isTaken), "a.jpg*1~3");

    const std::string full = MakePictureKey("abcdefghijklmnopqrstuvwxy.jpg", 1700000000);
    taken = {full};
    const std::string next = UniquePictureKey(full, isTaken);
    // The key was already 31 characters long, so "~2" costs two from the front: "jk" goes, and the
    // seconds at the end stay intact.
    EXPECT_EQ(next, "lmnopqrstuvwxy.jpg*1700000000~2");
    EXPECT_EQ(Utf8Length(next), 31u);

    const std::string cyrillic = MakePictureKey("Фотография_номер_один.jpeg", 1234567890);
    taken = {cyrillic};
    const std::string renamed = UniquePictureKey(cyrillic, isTaken);
    // Again two characters go, "аф", which are four bytes; cutting by bytes would miss the limit
    // or split a letter.
    EXPECT_EQ(renamed, "ия_номер_один.jpeg*1234567890~2");
    EXPECT_NO_THROW(CheckStreamName(renamed));
}
