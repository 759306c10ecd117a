/*
 * Checks a line-based XML store in both directions: building a document from a root, children,
 * attributes and values, and loading text into lines with depths that are then searched. Many
 * tests write with one XmlDoc and read the text with another, so nothing can be carried over in
 * memory. Loading cuts the text after each '>', and the searches work on ranges of those lines,
 * starting from the range of the root that Lines gives. An independent parser checks written text
 * in several tests, because the reader accepts input that is not proper XML.
 */
#include "model/xml/XmlDoc.h"

#include "common/XmlCheck.h"
#include "model/xml/XmlValue.h"
#include "platform/Err.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace {

// Ends in a line feed, unlike XmlDoc::kHeader, so it is 46 bytes long and not 45.
const std::string kHeaderLine = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n";

void ExpectWellFormed(const std::string& bytes) {
    std::string error;
    EXPECT_TRUE(IsWellFormedXml(bytes, error)) << error << "\n" << bytes;
}

// Returns a fixed text when nothing is thrown, so a missing error shows up as a failed comparison.
// Exceptions other than Err pass through.
std::string ThrownMessage(const std::function<void()>& f) {
    try {
        f();
    } catch (const Err& e) {
        return e.Message();
    }
    return "(nothing thrown)";
}

std::vector<std::pair<std::string, int>> TextsAndDepths(const XmlDoc& doc) {
    std::vector<std::pair<std::string, int>> out;
    for (const auto& line : doc.ReadLines()) out.emplace_back(line.text, line.depth);
    return out;
}

}  // namespace

TEST(XmlDoc, WritesTheExactSixLines) {
    XmlDoc doc;
    auto root = doc.AddRoot("name");
    auto data = doc.AddChild(root, "Xml3Data");
    XmlAddValue(doc, data, "ManagCount", 2);
    const std::string text = doc.ToString();
    EXPECT_EQ(XmlDoc::kHeader.size(), 45u);
    EXPECT_EQ(text, kHeaderLine + "<name>\n<Xml3Data>\n<ManagCount>2</ManagCount>\n</Xml3Data>\n</name>\n");
    ExpectWellFormed(text);
    std::string error;
    // Shows that the checker can fail. If it accepted everything, the other well-formedness checks
    // would prove nothing.
    EXPECT_FALSE(IsWellFormedXml(kHeaderLine + "<a>\n<b>a<b</b>\n</a>\n", error)) << "the checker must see faults";
}

TEST(XmlDoc, LoadsDepthsAndFindsValues) {
    XmlDoc writer;
    auto data = writer.AddChild(writer.AddRoot("name"), "Xml3Data");
    XmlAddValue(writer, data, "ManagCount", 2);
    XmlAddValue(writer, data, "dABi", 1.7);

    XmlDoc doc;
    doc.LoadStream(writer.ToString());
    // The header line is gone, and each value shares a line with its closing tag, because the cut
    // comes after '>'. A closing line has the same depth as its opening line.
    const std::vector<std::pair<std::string, int>> expected = {
        {"<name>", 0},        {"<Xml3Data>", 1}, {"<ManagCount>", 2}, {"2</ManagCount>", 2},
        {"<dABi>", 2},        {"1.7</dABi>", 2}, {"</Xml3Data>", 1},  {"</name>", 0},
    };
    EXPECT_EQ(TextsAndDepths(doc), expected);

    auto children = doc.FindChildren(doc.Lines(), "Xml3Data");
    ASSERT_EQ(children.size(), 1u);
    double count = 0, ab = 0;
    EXPECT_TRUE(doc.GetNumber(children[0], "ManagCount", count));
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(doc.GetNumber(children[0], "dABi", ab));
    EXPECT_EQ(ab, 1.7);
    // Values one level down are not children of the root.
    EXPECT_FALSE(doc.GetNumber(doc.Lines(), "ManagCount", count));
}

TEST(XmlDoc, RootOnlyOnceUntilCleared) {
    XmlDoc doc;
    doc.AddRoot("a");
    EXPECT_EQ(ThrownMessage([&] { doc.AddRoot("b"); }), "Root already exist");
    // The two lines are the opening and closing tag of "a", so the refused root has added nothing.
    EXPECT_EQ(doc.WrittenLines().size(), 2u);
    doc.Clear();
    doc.AddRoot("b");
    EXPECT_EQ(doc.ToString(), kHeaderLine + "<b>\n</b>\n");
}

TEST(XmlDoc, AttributesGoInsideTheOpeningTag) {
    XmlDoc doc;
    auto object = doc.AddChild(doc.AddRoot("list"), "Object");
    doc.AddAttr(object, "type", "Sline");
    doc.AddAttr(object, "note", "a<b>&c");
    // The value is added after the attributes, so the handle must still point at the object once
    // its opening line has grown.
    XmlAddValue(doc, object, "iWidth", -1);
    EXPECT_EQ(doc.ToString(), kHeaderLine +
                                  "<list>\n<Object type=\"Sline\" note=\"a&lt;b&gt;&amp;c\">\n"
                                  "<iWidth>-1</iWidth>\n</Object>\n</list>\n");
    ExpectWellFormed(doc.ToString());

    XmlDoc read;
    read.LoadStream(doc.ToString());
    auto objects = read.FindChildren(read.Lines(), "Object");
    ASSERT_EQ(objects.size(), 1u);
    // GetAttr leaves the output alone when the attribute is missing. The preset text makes a stray
    // write visible.
    std::string type, note, missing = "kept";
    EXPECT_TRUE(read.GetAttr(objects[0].begin, "type", type));
    EXPECT_EQ(type, "Sline");
    EXPECT_TRUE(read.GetAttr(objects[0].begin, "note", note));
    EXPECT_EQ(note, "a<b>&c");
    EXPECT_FALSE(read.GetAttr(objects[0].begin, "colour", missing));
    EXPECT_EQ(missing, "kept");
}

TEST(XmlDoc, AttributeNeedsAQuotedNonEmptyValue) {
    XmlDoc doc;
    // Loading gives four opening lines and the closing one, so the objects are at positions 1 to
    // 3. Their attributes have no quotes, nothing between the quotes, and no closing quote.
    doc.LoadStream("<r>\n<Object type=>\n<Object kind=\"\">\n<Object name=\"x>\n</r>\n");
    const auto& lines = doc.ReadLines();
    std::string out = "kept";
    EXPECT_FALSE(doc.GetAttr(lines.begin() + 1, "type", out));
    EXPECT_FALSE(doc.GetAttr(lines.begin() + 2, "kind", out));
    EXPECT_FALSE(doc.GetAttr(lines.begin() + 3, "name", out));  // the second quote was cut off
    EXPECT_EQ(out, "kept");
}

// Every value is written, checked by an independent parser, and read back; a value
// after them proves that nothing shifted the depths.
TEST(XmlDoc, ValuesRoundTrip) {
    // The written and the read text differ in two rows. One line feed directly after the opening
    // tag is taken as the line end and lost, and π and ≈ do not exist in windows-1251 and become
    // question marks.
    struct Case {
        std::string key, written, read;
    };
    const std::vector<Case> cases = {
        {"str", "", ""},
        {"name", "name_of_photo.jpg", "name_of_photo.jpg"},
        {"s1", "</>", "</>"},
        {"s2", "a<b", "a<b"},
        {"s3", "a<b>&c", "a<b>&c"},
        {"label", "Дом №5 -> угол", "Дом №5 -> угол"},
        {"s4", "&amp; stays typed", "&amp; stays typed"},
        {"s5", "\nafter a line feed", "after a line feed"},
        {"s6", "two\nlines", "two\nlines"},
        {"s7", "π ≈ 3", "? ? 3"},
    };
    XmlDoc doc;
    auto object = doc.AddChild(doc.AddRoot("root"), "Object");
    for (const Case& c : cases) XmlAddValue(doc, object, c.key, c.written);
    XmlAddValue(doc, object, "after", 7);
    ExpectWellFormed(doc.ToString());

    XmlDoc read;
    read.LoadStream(doc.ToString());
    auto objects = read.FindChildren(read.Lines(), "Object");
    ASSERT_EQ(objects.size(), 1u);
    for (const Case& c : cases) {
        // Starts with a text that no row contains, so an empty value counts only if it was really
        // read.
        std::string out = "unset";
        EXPECT_TRUE(read.GetText(objects[0], c.key, out)) << c.key;
        EXPECT_EQ(out, c.read) << c.key;
    }
    double after = 0;
    EXPECT_TRUE(read.GetNumber(objects[0], "after", after));
    EXPECT_EQ(after, 7);
    // A raw '<' or '>' in a value would have added lines or changed the nesting. The last line,
    // the root's closing tag, being back at depth 0 shows that this did not happen.
    EXPECT_EQ(read.ReadLines().back().depth, 0);
}

TEST(XmlDoc, StoresWindows1251Bytes) {
    XmlDoc doc;
    XmlAddValue(doc, doc.AddRoot("r"), "label", std::string("Ёж"));
    // The two letters take one byte each, A8 and E6, although the value was given in UTF-8.
    EXPECT_EQ(doc.ToString(), kHeaderLine + "<r>\n<label>\xA8\xE6</label>\n</r>\n");
    ExpectWellFormed(doc.ToString());
    XmlDoc read;
    read.LoadStream(doc.ToString());
    std::string label;
    EXPECT_TRUE(read.GetText(read.Lines(), "label", label));
    EXPECT_EQ(label, "Ёж");
}

TEST(XmlDoc, OldFilesKeepRawAmpersands) {
    XmlDoc doc;
    // Entities are decoded in a single pass: "&lt;" becomes "<", while "&amp;lt;" becomes "&lt;"
    // and is not decoded again. A lone '&', the unknown "&copy;" and "&gt" without its semicolon
    // stay as they are, so old unescaped text keeps its meaning.
    doc.LoadStream("<r>\n<s>Tom & Jerry &copy; &lt;&amp;lt;&gt</s>\n</r>\n");
    std::string s;
    EXPECT_TRUE(doc.GetText(doc.Lines(), "s", s));
    EXPECT_EQ(s, "Tom & Jerry &copy; <&lt;&gt");
}

TEST(XmlDoc, CrLfReadsAsLf) {
    const std::string lf = kHeaderLine + "<r>\n<a>1</a>\n<b>\nx</b>\n</r>\n";
    std::string crlf;
    // Builds the same text with CR LF at every line end, so the two loads can differ only in how
    // they treat the CR.
    for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    XmlDoc fromLf, fromCrLf;
    fromLf.LoadStream(lf);
    fromCrLf.LoadStream(crlf);
    EXPECT_EQ(TextsAndDepths(fromCrLf), TextsAndDepths(fromLf));
    std::string b;
    EXPECT_TRUE(fromCrLf.GetText(fromCrLf.Lines(), "b", b));
    // The CR must go along with the line feed after the opening tag, otherwise the value would
    // begin with it.
    EXPECT_EQ(b, "x");
}

TEST(XmlDoc, LoadingEdgeCases) {
    // The expected lines show the raw result of the split. In "<r>>>text" the empty pieces between
    // the brackets give no lines, and the unfinished rest gets a '>' added and counts as content
    // of r at depth 1.
    struct Case {
        std::string text;
        std::vector<std::pair<std::string, int>> lines;
    };
    const std::vector<Case> cases = {
        // A first line that only mentions "version" goes; any other first line stays.
        {"<info version=\"2\">\n<r>\n</r>\n", {{"<r>", 0}, {"</r>", 0}}},
        {"<r>\n</r>\n", {{"<r>", 0}, {"</r>", 0}}},
        // Blank lines and indentation stay in the lines (one leading LF goes).
        {"<r>\n\n  <a>1</a>\n</r>", {{"<r>", 0}, {"\n  <a>", 1}, {"1</a>", 1}, {"</r>", 0}}},
        // Repeated '>' and a missing final '>'.
        {"<r>>>text", {{"<r>", 0}, {"text>", 1}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        XmlDoc doc;
        doc.LoadStream(c.text);
        EXPECT_EQ(TextsAndDepths(doc), c.lines) << c.text;
    }
}

TEST(XmlDoc, IndentedElementsAreNotFound) {
    XmlDoc doc;
    // The spaces stay in front of the tag, so that line reads "  <a>" and does not match the name,
    // while the unindented b beside it is found.
    doc.LoadStream("<r>\n  <a>1</a>\n<b>2</b>\n</r>\n");
    double a = -1, b = -1;
    EXPECT_FALSE(doc.GetNumber(doc.Lines(), "a", a));
    EXPECT_EQ(a, -1);
    EXPECT_TRUE(doc.GetNumber(doc.Lines(), "b", b));
    EXPECT_EQ(b, 2);
}

TEST(XmlDoc, TooFewLinesIsAnError) {
    XmlDoc doc;
    // Neither an empty document nor one with a single line can hold an opening and a closing root
    // line, so Lines throws and returns no range.
    EXPECT_EQ(ThrownMessage([&] { doc.Lines(); }), "Empty loadList");
    doc.LoadStream("no closing bracket at all");
    ASSERT_EQ(doc.ReadLines().size(), 1u);
    EXPECT_EQ(doc.ReadLines()[0].text, "no closing bracket at all>");
    EXPECT_EQ(ThrownMessage([&] { doc.Lines(); }), "Empty loadList");
}

TEST(XmlDoc, ChildrenMatchByContainmentOneLevelDown) {
    XmlDoc writer;
    auto root = writer.AddRoot("set");
    auto first = writer.AddChild(root, "multiMo1");
    XmlAddValue(writer, first, "i", 1);
    // Shares the prefix with its parent but lies one level deeper, so a search from the root must
    // pass it by, and its value 9 must not be taken for the parent's i.
    auto inner = writer.AddChild(first, "multiMo9");  // two levels down
    XmlAddValue(writer, inner, "i", 9);
    XmlAddValue(writer, writer.AddChild(root, "multiMo2"), "i", 2);
    writer.AddChild(root, "other");

    XmlDoc doc;
    doc.LoadStream(writer.ToString());
    // The given text only has to occur in the tag, so "multiMo" finds both multiMo1 and multiMo2.
    auto found = doc.FindChildren(doc.Lines(), "multiMo");
    ASSERT_EQ(found.size(), 2u);
    double i1 = 0, i2 = 0;
    EXPECT_TRUE(doc.GetNumber(found[0], "i", i1));
    EXPECT_TRUE(doc.GetNumber(found[1], "i", i2));
    EXPECT_EQ(i1, 1);
    EXPECT_EQ(i2, 2);
    EXPECT_EQ(doc.FindChildren(doc.Lines(), "multiMo9").size(), 0u);
    // The same name is found once the search starts from its parent's range, since the depth is
    // judged relative to that range.
    EXPECT_EQ(doc.FindChildren(found[0], "multiMo9").size(), 1u);
}

TEST(XmlDoc, NumbersNeedANumericText) {
    XmlDoc doc;
    // Leading blanks are skipped and text after the number is ignored, so "12abc" gives 12 and "
    // -4.5e1" gives -45. Without a number at the start the call returns false and the 99 stays.
    doc.LoadStream("<r>\n<a>abc</a>\n<b>12abc</b>\n<c></c>\n<d>  -4.5e1</d>\n</r>\n");
    struct Case {
        const char* name;
        bool found;
        double value;
    };
    const Case cases[] = {{"a", false, 99}, {"b", true, 12}, {"c", false, 99}, {"d", true, -45}, {"e", false, 99}};
    for (const Case& c : cases) {
        double v = 99;
        EXPECT_EQ(doc.GetNumber(doc.Lines(), c.name, v), c.found) << c.name;
        EXPECT_EQ(v, c.value) << c.name;
    }
}

// A stray closing line before an opening one must not pair up into a backward range.
TEST(XmlDoc, MalformedTextGivesOnlyForwardRanges) {
    XmlDoc doc;
    doc.LoadStream("<r>\n<q>\n</x>\n<x>\n</r>\n<x>\n</x>\n</r>\n");
    // The number of ranges is left open for such input. Each one that is returned must end after
    // it begins, so that a caller can walk it safely from begin to end.
    for (const auto& range : doc.FindChildren(doc.Lines(), "x")) EXPECT_LT(range.begin, range.end);
}

TEST(XmlDoc, LoadsFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::filesystem::path folder = dir.path().toStdString();
    {
        // The header ends in LF and the other lines in CR LF, so the file also covers mixed line
        // ends. The three bytes are "Кам" in windows-1251.
        std::ofstream(folder / "cams.xml", std::ios::binary) << kHeaderLine << "<r>\r\n<marka>\xCA\xE0\xEC</marka>\r\n</r>\r\n";
        std::ofstream(folder / "empty.xml", std::ios::binary);
    }
    XmlDoc doc;
    ASSERT_TRUE(doc.LoadFile(folder / "cams.xml"));
    std::string marka;
    EXPECT_TRUE(doc.GetText(doc.Lines(), "marka", marka));
    EXPECT_EQ(marka, "Кам");

    EXPECT_FALSE(doc.LoadFile(folder / "missing.xml"));
    // A file that cannot be opened leaves the four lines of cams.xml in place. An empty file loads
    // successfully and replaces them with nothing.
    EXPECT_EQ(doc.ReadLines().size(), 4u);  // the earlier load stays
    EXPECT_TRUE(doc.LoadFile(folder / "empty.xml"));
    EXPECT_TRUE(doc.ReadLines().empty());
}

// A number element that holds no finite number is told apart from a missing one, leaves
// the caller's value as it was, and is noted once however often it is asked for.
TEST(XmlDoc, NumbersThatAreNotFiniteAreUnreadableAndNoted) {
    // 1e999 and -1e999 are proper number texts, but they are beyond the range of a double and
    // become infinite, so they are treated like "inf" and "nan".
    const struct {
        const char* text;
        XmlDoc::NumberFound found;
    } cases[] = {
        {"2.5", XmlDoc::NumberFound::Read},   {"-7e3 ", XmlDoc::NumberFound::Read},
        {"nan", XmlDoc::NumberFound::Unreadable}, {"inf", XmlDoc::NumberFound::Unreadable},
        {"-inf", XmlDoc::NumberFound::Unreadable}, {"1e999", XmlDoc::NumberFound::Unreadable},
        {"-1e999", XmlDoc::NumberFound::Unreadable}, {"NaN", XmlDoc::NumberFound::Unreadable},
        {"abc", XmlDoc::NumberFound::Unreadable}, {"", XmlDoc::NumberFound::Unreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        // Declared before doc and so destroyed after it, because doc writes to this list in later
        // calls.
        UnreadableNumbers unreadable;
        XmlDoc doc;
        doc.NoteUnreadableIn(unreadable);
        doc.LoadStream(std::string("<name>\n<v>") + c.text + "</v>\n<w>1</w>\n</name>\n");
        double out = 42.0;
        EXPECT_EQ(doc.FindNumber(doc.Lines(), "v", out), c.found);
        // Asks for the same element a second time, so the comparison of Names below also shows
        // that repeated requests add no second entry.
        EXPECT_EQ(doc.GetNumber(doc.Lines(), "v", out), c.found == XmlDoc::NumberFound::Read);
        if (c.found != XmlDoc::NumberFound::Read) EXPECT_EQ(out, 42.0) << "the caller's value stands";
        // A missing element is not noted: the list below holds "v" at most.
        EXPECT_EQ(doc.FindNumber(doc.Lines(), "missing", out), XmlDoc::NumberFound::Missing);
        EXPECT_EQ(doc.FindNumber(doc.Lines(), "w", out), XmlDoc::NumberFound::Read);
        EXPECT_EQ(unreadable.Names(),
                  c.found == XmlDoc::NumberFound::Read ? std::vector<std::string>{} : std::vector<std::string>{"v"});
        // The list stays connected to doc over a new load, which clears the names noted for the
        // earlier text.
        doc.LoadStream("<name>\n<v>1</v>\n</name>\n");
        EXPECT_TRUE(unreadable.Names().empty()) << "a new load starts afresh";
    }
}

// A text is whole when it is one element as the writer makes it; any damage that may hide
// part of it from a reader (a tag that does not close, a text cut short, more text after
// the root) is not.
TEST(XmlDoc, WholeOnlyForOneElementAsWritten) {
    // The sample combines what the writer can produce: an escaped attribute, a number, a text over
    // two lines, an empty text and an element without children. All of it has to count as whole.
    XmlDoc writer;
    auto root = writer.AddRoot("name");
    auto object = writer.AddChild(root, "Object");
    writer.AddAttr(object, "type", "Sline <1>");
    XmlAddValue(writer, object, "x", 1.5);
    XmlAddString(writer, object, "text", "две\nстроки & >");
    XmlAddString(writer, object, "empty", "");
    writer.AddChild(root, "Empty");
    const std::string written = writer.ToString();
    // The same document without its header line, which must be accepted too, because the header is
    // not needed for a whole text.
    const std::string body = written.substr(kHeaderLine.size());
    const struct {
        std::string text;
        bool whole;
    } cases[] = {
        {written, true},
        {body, true},
        {written + "\n\n", true},
        {"", false},
        {kHeaderLine, false},
        {written.substr(0, written.size() - 2), false},                 // cut in the root's closing tag
        {written.substr(0, written.find("</Object>")), false},          // cut after a value
        {written + "<name>\n</name>\n", false},                          // a second root
        {written + "tail", false},                                       // text after the root
        {"<?xml vershon=\"1.0\"?>\n" + body, false},                     // a damaged header stays
        {"<name>\n<Obbect type=\"x\">\n</Object>\n</name>\n", false},    // names that differ
        {"<name>\n<Object type=\"x\">\n</Orject>\n</name>\n", false},
        {"<name>\n<x>1</y>\n</name>\n", false},
        {"<name>\n<x>1</x>\n</name>\n", true},
        {"<name>\n<x>\n1</x>\n</name>\n", true},
        {"<name>\n<x>1<x>\n</name>\n", false},                           // a '/' gone
        {"<name>\n<x>1</x>J<y>2</y>\n</name>\n", false},                 // a line end damaged
        {"<name>\n<x/>\n</name>\n", false},
        {"<name>\n<!-- note -->\n</name>\n", false},
        {"<name>\n  <x>1</x>\n</name>\n", false},                        // indented: not found
        {"<name>\n</x>\n</name>\n", false},
        {"<name>\n<a>\n1</a>\n</name>\n", true},
        {"<name>\n<a>\n<b>2</b>\n1</a>\n</name>\n", false},               // a value after a child
    };
    // Some rows cannot be judged from the loaded lines alone. Cutting two characters removes the
    // last '>' and the line feed, but loading adds a '>' again, so the lines look like those of
    // the intact text; Whole must still report the cut. It is also stricter than XML itself:
    // "<x/>", comments and indentation are refused because the writer does not make them.
    for (const auto& c : cases) {
        XmlDoc doc;
        doc.LoadStream(c.text);
        // Collects the lines as they were split, so a failure message shows what Whole had to
        // judge.
        std::string lines;
        for (const auto& l : doc.ReadLines()) lines += "[" + l.text + "]";
        EXPECT_EQ(doc.Whole(), c.whole) << c.text << lines;
    }
}
