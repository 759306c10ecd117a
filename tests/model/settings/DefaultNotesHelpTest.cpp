// The default notes read from "report.txt" (windows-1251, line ends, the 255-byte line
// limit, a missing file) and the help page a topic opens.
#include <gtest/gtest.h>

#include "common/FileBytes.h"
#include "common/TempFolder.h"
#include "model/settings/DefaultNotes.h"
#include "model/system/HelpPages.h"
#include "platform/text/Codepage.h"

namespace {

TEST(DefaultNotes, LinesEachEndWithALineFeedAndOneMoreFollows) {
    struct Case {
        std::string bytes, want;
    };
    const Case cases[] = {
        {Utf8ToCp1251("a\r\nб\r\n"), "a\nб\n\n"},
        {"a\nb\n", "a\nb\n\n"},
        {"a\r\n\r\nb", "a\n\nb\n\n"},  // an empty line stays; no line end after the last
        {"", "\n"},
        {std::string(300, 'x') + "\r\nnext\r\n", std::string(255, 'x') + "\n"},  // too long: reading ends
        {std::string(255, 'y') + "\r\nnext\r\n", std::string(255, 'y') + "\nnext\n\n"},
    };
    for (const Case& c : cases) {
        TempFolder dir{"notes"};
        WriteFileBytes(dir / "report.txt", c.bytes);
        EXPECT_EQ(LoadDefaultNotes(dir.Path()), c.want) << c.bytes.substr(0, 20);
    }
    TempFolder empty{"notes"};
    EXPECT_EQ(LoadDefaultNotes(empty.Path()), "");
}

TEST(DefaultNotes, TheInstalledTemplateReads) {
    const std::string notes = LoadDefaultNotes(ZKV_DATA_DIR);
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.find('\r'), std::string::npos);
    EXPECT_EQ(notes.substr(notes.size() - 2), "\n\n");
    EXPECT_TRUE(FitsCp1251(notes));
}

TEST(HelpPages, TopicsNamePagesOfTheHelpFolder) {
    const std::pair<const char*, const char*> names[] = {
        {"", "begin.htm"},
        {"::/begin.htm", "begin.htm"},
        {"ZKV.chm::/text.htm", "text.htm"},
        {"::/../../etc/passwd", "begin.htm"},  // never outside the help folder
        {"::/a\\b.htm", "begin.htm"},
        {"::/..", "begin.htm"},
    };
    for (const auto& [topic, page] : names) EXPECT_EQ(HelpPageName(topic), page) << topic;

    TempFolder dir{"help"};
    EXPECT_FALSE(HelpPageFor(dir.Path(), "::/begin.htm"));  // nothing installed
    std::filesystem::create_directory(dir / "help");
    WriteFileBytes(dir / "help" / "begin.htm", "<html></html>");
    EXPECT_EQ(HelpPageFor(dir.Path(), "::/text.htm"), dir / "help" / "begin.htm");  // no page of its own
    WriteFileBytes(dir / "help" / "text.htm", "<html></html>");
    EXPECT_EQ(HelpPageFor(dir.Path(), "::/text.htm"), dir / "help" / "text.htm");
    EXPECT_EQ(HelpPageFor(dir.Path(), ""), dir / "help" / "begin.htm");
    EXPECT_EQ(HelpPageFor(dir.Path(), "::/../text.htm"), dir / "help" / "begin.htm");
    // The installed help opens its start page for the help command.
    EXPECT_EQ(HelpPageFor(ZKV_DATA_DIR, ""), std::filesystem::path(ZKV_DATA_DIR) / "help" / "begin.htm");
}

}  // namespace
