// The XML element "DimPoint": what is written (page3 only for a photograph number) and
// what is read back from elements with missing, fractional or out-of-range values.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/shape/DimPoint.h"

namespace {

// Loads "<Object>" + body + "</Object>" and reads its DimPoint.
DimPoint ReadFrom(const std::string& body) {
    // The document lives only inside this function, which is enough because the point is returned
    // by value.
    XmlDoc doc;
    doc.LoadStream("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<Object>\n" + body + "</Object>\n");
    return ReadDimPoint(doc, doc.Lines());
}

std::string Wrap(const std::string& values) { return "<DimPoint>\n" + values + "</DimPoint>\n"; }

// page3 counts only from 1 to 149, and the fraction is cut off before that check: 149.9 becomes
// 149 and is accepted, while 150 is unset. The other integers have no such range; 1e30 is clamped
// to 2147483647.
TEST(DimPointXml, ReadingTable) {
    struct Case {
        const char* what;
        std::string body;
        DimPoint expected;
    };
    const Case cases[] = {
        {"no element gives the default point", "<other>\n</other>\n", DimPoint()},
        {"only x and y: z 0 and every integer unset",
         Wrap("<x>1.5</x>\n<y>-2</y>\n"), DimPoint(1.5, -2, 0, kNotSet, kNotSet, kNotSet, kNotSet)},
        {"integers truncate toward zero",
         Wrap("<nodeNumber>3.9</nodeNumber>\n<page1>-2.5</page1>\n<page2>2</page2>\n"),
         DimPoint(0, 0, 0, 3, -2, 2, kNotSet)},
        {"page3 of a photograph", Wrap("<page3>7</page3>\n"), DimPoint(0, 0, 0, kNotSet, kNotSet, kNotSet, 7)},
        {"page3 0 is unset", Wrap("<page3>0</page3>\n"), DimPoint()},
        {"page3 150 is unset", Wrap("<page3>150</page3>\n"), DimPoint()},
        {"page3 149.9 truncates into range", Wrap("<page3>149.9</page3>\n"), DimPoint(0, 0, 0, kNotSet, kNotSet, kNotSet, 149)},
        {"huge integers clamp instead of overflowing", Wrap("<nodeNumber>1e30</nodeNumber>\n"),
         DimPoint(0, 0, 0, 2147483647, kNotSet, kNotSet, kNotSet)},
        {"an integer that is no number keeps the default", Wrap("<page1>?</page1>\n"), DimPoint()},
        {"the first of two elements counts",
         Wrap("<x>1</x>\n") + Wrap("<x>2</x>\n"), DimPoint(1, 0, 0, kNotSet, kNotSet, kNotSet, kNotSet)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadFrom(c.body), c.expected) << c.what;
    }
    // A coordinate that holds no finite number is not a number, so that the readers drop
    // the point; it never becomes 0.
    for (const char* text : {"abc", "nan", "inf", "-inf", "1e999"}) {
        // x holds a good number in the same element, so the test also shows that one bad
        // coordinate does not spoil its neighbours. 1e999 is too large for a double and is treated
        // like the texts that are not numbers.
        const DimPoint p = ReadFrom(Wrap(std::string("<x>1</x>\n<y>") + text + "</y>\n"));
        EXPECT_EQ(p.x, 1.0) << text;
        // NaN is not equal even to itself, so it has to be tested with isnan; EXPECT_EQ could not
        // detect it.
        EXPECT_TRUE(std::isnan(p.y)) << text;
        EXPECT_EQ(p.z, 0.0) << "a missing one keeps its default";
    }
}

TEST(DimPointXml, WritesPage3OnlyForAPhotographNumber) {
    struct Case {
        int page3;
        bool written;
    };
    // The cases sit on both sides of each limit: 0 and 1, 149 and 150, together with the unset
    // value.
    for (Case c : {Case{0, false}, Case{kNotSet, false}, Case{150, false}, Case{1, true}, Case{149, true}}) {
        XmlDoc doc;
        XmlDoc::Position root = doc.AddRoot("Object");
        DimPoint(0.5, 2, -3, 4, 5, 6, c.page3).WriteXml(doc, root);
        const std::string text = doc.ToString();
        EXPECT_EQ(text.find("<page3>") != std::string::npos, c.written) << c.page3;

        XmlDoc back;
        back.LoadStream(text);
        DimPoint p = ReadDimPoint(back, back.Lines());
        // A page3 that was not written comes back as kNotSet, so 0 and 150 do not survive the
        // round trip, while the other fields do.
        EXPECT_EQ(p, DimPoint(0.5, 2, -3, 4, 5, 6, c.written ? c.page3 : kNotSet)) << c.page3;
    }
}

TEST(DimPointXml, WrittenLinesInOrder) {
    XmlDoc doc;
    XmlDoc::Position root = doc.AddRoot("Object");
    // Coordinates are written with six significant digits, so 123.45678 becomes 123.457 and 1e7
    // becomes 1e+07. An unset page1 or page2 is still written, as -1000; only page3 is left out
    // when unset.
    DimPoint(1.7, 123.45678, 1e7, -2, kNotSet, kNotSet, 12).WriteXml(doc, root);
    EXPECT_EQ(doc.ToString(),
              "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<Object>\n<DimPoint>\n<x>1.7</x>\n"
              "<y>123.457</y>\n<z>1e+07</z>\n<nodeNumber>-2</nodeNumber>\n<page1>-1000</page1>\n"
              "<page2>-1000</page2>\n<page3>12</page3>\n</DimPoint>\n</Object>\n");
}

TEST(PointDXml, RoundTripAndMissingElement) {
    XmlDoc doc;
    XmlDoc::Position root = doc.AddRoot("vecBeg");
    WritePointD(doc, root, PointD(-0.25, 3e-5));
    XmlDoc back;
    back.LoadStream(doc.ToString());
    // The point starts at 9, 9, so equality afterwards proves that both coordinates were read.
    PointD p(9, 9);
    ASSERT_TRUE(ReadPointD(back, back.Lines(), p));
    EXPECT_EQ(p, PointD(-0.25, 3e-5));

    XmlDoc empty;
    // Here x stands directly under the root and not in a point element of its own. The read
    // returns false and must leave the caller's point untouched, not half filled with the 1.
    empty.LoadStream("<vecBeg>\n<x>1</x>\n</vecBeg>\n");
    PointD q(9, 9);
    EXPECT_FALSE(ReadPointD(empty, empty.Lines(), q));
    EXPECT_EQ(q, PointD(9, 9));
}

}  // namespace
