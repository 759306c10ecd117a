// The crater report: its bytes (windows-1251, CR LF, escaped texts, the user's separator
// in the "%g" numbers), its refusals, and an independent read with Python's HTML parser.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "common/TempFolder.h"
#include "crater/ChargeWeight.h"
#include "crater/CraterReport.h"
#include "platform/text/Codepage.h"

namespace {

// One layer with the charge on the surface: h keeps its default, which the report prints as 0.000.
// The computed sizes sit just off the accepted ones, so the expected 2 and 1.5 hold only if the
// report rounds before printing; a bare "%g" would give 2.0004 and 1.4996.
CraterReportInput OneLayer() {
    CraterReportInput in;
    in.number = 1;
    in.computedRadius = 2.0004;
    in.computedDepth = 1.4996;
    in.R = 2;
    in.H = 1.5;
    in.layers = {{0, 1.5, 0.42, false}};
    // V and P follow from R and H alone: pi/3 x 2 x 2 x 1.5 = 6.283 and 2 x pi x 2 = 12.566, the
    // figures the text test expects.
    const ChargeResult r = CalculateCharge({in.R, in.H, 0, in.layers});
    in.C = r.C;
    in.V = r.V;
    in.P = r.P;
    in.photoText = "Maker, Cam, 2024:01:02 10:00:00;  a<b&c.jpg, d.jpg";
    in.dataFolder = "/opt/zkv/source";
    return in;
}

CraterReportInput ThreeLayers() {
    CraterReportInput in = OneLayer();
    in.number = 2;
    in.R = 2.5;
    in.H = 2.5;
    in.layers = {{3, 1.0, 1.08, true}, {8, 1.0, 1.46, false}, {16, 0.5, 6.8, false}};
    in.h = 2.0;
    const ChargeResult r = CalculateCharge({in.R, in.H, in.h, in.layers});
    in.C = r.C;
    in.V = r.V;
    in.P = r.P;
    return in;
}

// A file that cannot be opened reads as an empty string, not as an error, so the tests first
// assert that a report was written.
std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

bool Has(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

}  // namespace

TEST(CraterReport, OneLayerText) {
    const std::string html = CraterReportHtml(OneLayer());
    EXPECT_TRUE(Has(html, "<p align=\"center\"><font size=\"5\">Воронка №1 </font></p>\r\n"));
    EXPECT_TRUE(Has(html, "<img src=\"file:///opt/zkv/source/voronka1.jpg\" width=\"376\" height=\"162\"></p>\r\n"));
    EXPECT_TRUE(Has(html, "расчетный - 2м, принятый- 2м.</font></p>"));
    EXPECT_TRUE(Has(html, "расчетная - 1.5м, принятая - 1.5м.</font></p>"));
    EXPECT_TRUE(Has(html, "<strong>Количество слоев</strong>: 1.</font></p>"));
    EXPECT_TRUE(Has(html, "\r\n<tr> \r\n"));
    EXPECT_TRUE(Has(html, "Вес сосредоточенного заряда C = 60.480 кг при глубине заложения h = 0.000 м."));
    EXPECT_TRUE(Has(html, "Объем выброшенного грунта V = 6.283 м^3."));
    EXPECT_TRUE(Has(html, "Периметр воронки P = 12.566 м."));
    // Outside input is escaped.
    EXPECT_TRUE(Has(html, "Снимки: Maker, Cam, 2024:01:02 10:00:00;  a&lt;b&amp;c.jpg, d.jpg</font>"));
    EXPECT_FALSE(Has(html, "a<b"));
    // Every line ends in CR LF and there is no bare LF.
    for (std::size_t i = html.find('\n'); i != std::string::npos; i = html.find('\n', i + 1))
        ASSERT_EQ(html[i - 1], '\r') << i;
    EXPECT_TRUE(html.ends_with("</html>\r\n"));
}

// The frozen first layer has q = 1.08, shown as 1.08 x 1.5 = 1.62 and, with the comma, as 1,62;
// the last layer is not frozen and keeps its 6.8, shown as 6,8.
TEST(CraterReport, ThreeLayersFrozenRowAndSeparator) {
    CraterReportInput in = ThreeLayers();
    in.decimalSeparator = ",";
    const std::string html = CraterReportHtml(in);
    EXPECT_TRUE(Has(html, "Воронка №2 </font>"));
    EXPECT_TRUE(Has(html, "voronka2.jpg\" width=\"512\" height=\"214\"></p>"));
    EXPECT_TRUE(Has(html, "принятый- 2,5м."));
    EXPECT_TRUE(Has(html, "<strong>Количество слоев</strong>: 3."));
    // Rows 1..3; the frozen one says "да" with q x 1.5 in the user's form.
    EXPECT_TRUE(Has(html, "<tr> \r\n<td><div align=\"center\">1</div></td>\r\n<td><div align=\"center\">1</div></td>\r\n"
                          "<td><div align=\"center\">Суглинок</div></td>\r\n<td><div align=\"center\">да</div></td>\r\n"
                          "<td><div align=\"center\">1,62</div></td>\r\n</tr>"));
    EXPECT_TRUE(Has(html, "<td><div align=\"center\">3</div></td>\r\n<td><div align=\"center\">0,5</div></td>"));
    EXPECT_TRUE(Has(html, "<td><div align=\"center\">нет</div></td>\r\n<td><div align=\"center\">6,8</div></td>"));
    // C, h, V and P keep '.'.
    EXPECT_TRUE(Has(html, "при глубине заложения h = 2.000 м."));
}

TEST(CraterReport, NoSolutionIsStatedInPlaceOfTheWeight) {
    CraterReportInput in = ThreeLayers();
    // An empty C stands for no solution. V and P stay set, since they do not depend on the charge,
    // and V must still be reported.
    in.C.reset();
    in.h = 0.5;
    const std::string html = CraterReportHtml(in);
    EXPECT_TRUE(Has(html, "<p><font size=\"4\">Вес сосредоточенного заряда: решение отсуствует при глубине "
                          "заложения h = 0.500 м.</font></p>\r\n"));
    EXPECT_FALSE(Has(html, "C = "));
    EXPECT_TRUE(Has(html, "Объем выброшенного грунта V = "));
}

TEST(CraterReport, PictureSourceIsAnEncodedUrl) {
    CraterReportInput in = OneLayer();
    // A blank, #, % or ? would break or cut a URL, so they become %20, %23, %25 and %3F, while
    // slashes stay. A Cyrillic letter is encoded as its two UTF-8 bytes: Д gives %D0%94.
    in.dataFolder = "/tmp/a #b%c?d/Данные";
    const std::string html = CraterReportHtml(in);
    EXPECT_TRUE(Has(html, "<img src=\"file:///tmp/a%20%23b%25c%3Fd/%D0%94%D0%B0%D0%BD%D0%BD%D1%8B%D0%B5/voronka1.jpg\""))
        << html;
}

TEST(CraterReport, WrittenAsWindows1251) {
    TempFolder dir;
    const CraterReportWritten w = WriteCraterReport(OneLayer(), dir.Path());
    ASSERT_TRUE(w.path) << w.message;
    EXPECT_EQ(*w.path, dir.Path() / "report.htm");
    const std::string bytes = ReadBytes(*w.path);
    // The literal is split after B9 because a hex escape takes in every hex digit that follows and
    // would swallow the 1.
    EXPECT_NE(bytes.find("\xC2\xEE\xF0\xEE\xED\xEA\xE0 \xB9" "1 "), std::string::npos);  // "Воронка №1 "
    // Decoding the whole file gives the UTF-8 text again, so no character was lost in the
    // conversion and no line end changed in writing.
    EXPECT_EQ(Cp1251ToUtf8(bytes), CraterReportHtml(OneLayer()));
}

TEST(CraterReport, RefusalsWriteNothing) {
    TempFolder dir;
    // Pointers to members let one body zero R and then H, with the rest of the input valid, so
    // either zero alone must bring the refusal.
    for (auto zero : {&CraterReportInput::R, &CraterReportInput::H}) {
        CraterReportInput in = OneLayer();
        in.*zero = 0.0;
        const CraterReportWritten w = WriteCraterReport(in, dir.Path());
        EXPECT_FALSE(w.path);
        EXPECT_EQ(w.message, "Нет данных");
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "report.htm"));
    }
}

TEST(CraterReport, MissingFolderIsToldAndWritesNothing) {
    TempFolder dir;
    const CraterReportWritten w = WriteCraterReport(OneLayer(), dir.Path() / "gone");
    EXPECT_FALSE(w.path);
    EXPECT_EQ(w.message, "Не удается записать файл " + (dir.Path() / "gone" / "report.htm").string() + ".");
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

// Where the report cannot be written, the message says so and an older report stays. Each
// place is one that refuses root as well, save the folder without write permission, which
// only binds other users.
TEST(CraterReport, UnwritableFolderKeepsTheOldReport) {
    TempFolder dir;
    const std::filesystem::path file = dir / "a file", readOnly = dir / "read-only", locked = dir / "locked";
    std::ofstream(file) << "not a folder";
    // Both folders get the one-layer report first. The cases then try the three-layer one, so a
    // replaced report would differ from the old bytes.
    for (const auto& folder : {readOnly, locked}) {
        std::filesystem::create_directory(folder);
        ASSERT_TRUE(WriteCraterReport(OneLayer(), folder).path);
    }
    // Only the file is read-only; its folder stays writable, so the system would allow a rename
    // over the old report. The writer has to respect the file's own mode.
    ASSERT_EQ(::chmod((readOnly / "report.htm").c_str(), 0444), 0);
    const std::string old = ReadBytes(readOnly / "report.htm");
    const struct {
        const char* name;
        std::filesystem::path folder;
        bool oldReport;
    } cases[] = {
        {"a folder path through a regular file", file / "sub", false},
        {"an old report made read-only", readOnly, true},
        {"a folder without write permission", locked, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool lockedFolder = c.folder == locked;
        if (lockedFolder && ::geteuid() == 0) continue;  // root writes into any folder
        if (lockedFolder) ::chmod(locked.c_str(), 0555);
        const CraterReportWritten w = WriteCraterReport(ThreeLayers(), c.folder);
        // Given back right after the attempt, because deleting the report inside needs write
        // permission on the folder.
        if (lockedFolder) ::chmod(locked.c_str(), 0755);
        EXPECT_FALSE(w.path);
        EXPECT_EQ(w.message, "Не удается записать файл " + (c.folder / "report.htm").string() + ".");
        if (c.oldReport) {
            EXPECT_EQ(ReadBytes(c.folder / "report.htm"), old);
        }
    }
    EXPECT_EQ(ReadBytes(file), "not a folder");
    // A default-made directory_iterator is the end mark. The count of 1 is report.htm itself; a
    // temporary file left by the refused write would make it 2.
    const std::filesystem::directory_iterator left(readOnly), end;
    EXPECT_EQ(std::distance(left, end), 1) << "no temporary left";
}

TEST(CraterReport, ParsesAsHtmlInPython) {
    TempFolder dir;
    const CraterReportWritten w = WriteCraterReport(ThreeLayers(), dir.Path());
    ASSERT_TRUE(w.path);
    const std::filesystem::path script = dir.Path() / "check.py";
    // The parser keeps a stack of open tags: a closing tag must match the top, except that a stray
    // closing p is let pass. The four rows are the heading and three layers. The text check undoes
    // the ampersand escape last, so that its result cannot be taken for another escape.
    std::ofstream(script) << R"(import sys
from html.parser import HTMLParser
text = open(sys.argv[1], 'rb').read().decode('cp1251')
class P(HTMLParser):
    def __init__(self):
        super().__init__()
        self.rows = 0; self.imgs = []; self.stack = []; self.title = ''
    def handle_starttag(self, tag, attrs):
        if tag == 'tr': self.rows += 1
        if tag == 'img': self.imgs.append(dict(attrs))
        if tag in ('html', 'head', 'body', 'table', 'tr', 'td', 'div', 'p', 'font', 'title', 'strong'): self.stack.append(tag)
    def handle_endtag(self, tag):
        if self.stack and self.stack[-1] == tag: self.stack.pop()
        elif tag != 'p': raise SystemExit('unbalanced ' + tag)
    def handle_data(self, data):
        if self.stack and self.stack[-1] == 'title': self.title += data
p = P(); p.feed(text); p.close()
assert not p.stack, p.stack
assert p.title == 'Параметры воронки', p.title
assert p.rows == 4, p.rows
assert len(p.imgs) == 1 and p.imgs[0]['width'] == '512' and p.imgs[0]['src'].endswith('voronka2.jpg'), p.imgs
assert 'Снимки: Maker, Cam, 2024:01:02 10:00:00;  a<b&c.jpg, d.jpg' in text.replace('&lt;', '<').replace('&amp;', '&')
print('ok')
)";
    // A failed assert or SystemExit prints to stderr and ends with a nonzero code; 2>&1 brings
    // that message into out, where a failed check shows it.
    const std::string cmd = std::string(ZKV_PYTHON) + " " + script.string() + " " + w.path->string() + " 2>&1";
    FILE* pipe = ::popen(cmd.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string out;
    char buf[256];
    while (std::fgets(buf, sizeof buf, pipe)) out += buf;
    EXPECT_EQ(::pclose(pipe), 0) << out;
    EXPECT_EQ(out, "ok\n");
}

// Compares byte for byte, so a golden file must keep its windows-1251 bytes and CR LF ends; an
// editor or checkout that converts them makes the test fail. The three-layer case takes the comma,
// so both separators are covered.
TEST(CraterReport, MatchesTheGoldenFiles) {
    struct Case {
        const char* file;
        CraterReportInput in;
    };
    CraterReportInput three = ThreeLayers();
    three.decimalSeparator = ",";
    const Case cases[] = {{"report-1-layer.htm", OneLayer()}, {"report-3-layers.htm", three}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TempFolder dir;
        const CraterReportWritten w = WriteCraterReport(c.in, dir.Path());
        ASSERT_TRUE(w.path);
        const std::filesystem::path golden = std::filesystem::path(ZKV_TEST_SOURCE_DIR) / "crater" / "golden" / c.file;
        EXPECT_EQ(ReadBytes(*w.path), ReadBytes(golden));
    }
}
