// XmlDocFuzz: feeds arbitrary bytes to the XML loader and walks the result the way the
// stream readers do (children by name, texts, numbers, attributes). Any text read back
// is written into a new document and must read back unchanged.
#include "model/xml/XmlDoc.h"
#include "model/xml/XmlValue.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

const char* const kNames[] = {"Object", "DimPoint", "PointD", "x", "name", "multiMo", "type", "Xml3Data", ""};

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

// A text survives writing and reading unless it starts with a line end (the loader
// drops one) or holds CR LF (read as LF).
void CheckRoundTrip(const std::string& text) {
    if (!text.empty() && (text.front() == '\n' || text.front() == '\r')) return;
    if (text.find("\r\n") != std::string::npos) return;
    XmlDoc writer;
    XmlAddValue(writer, writer.AddRoot("r"), "v", text);
    XmlDoc reader;
    reader.LoadStream(writer.ToString());
    std::string back;
    Check(reader.GetText(reader.Lines(), "v", back));
    Check(back == text);
}

void Walk(const XmlDoc& doc, const XmlDoc::LineRange& range, int level, int& budget) {
    const auto& lines = doc.ReadLines();
    Check(range.begin >= lines.begin() && range.begin < range.end && range.end < lines.end());
    if (level > 6 || --budget < 0) return;
    for (const char* name : kNames) {
        std::string text;
        if (doc.GetText(range, name, text)) CheckRoundTrip(text);
        double number = 0;
        doc.GetNumber(range, name, number);
        std::string attr;
        doc.GetAttr(range.begin, name, attr);
        for (const auto& child : doc.FindChildren(range, name)) Walk(doc, child, level + 1, budget);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    XmlDoc doc;
    doc.LoadStream(std::string_view(reinterpret_cast<const char*>(data), size));
    if (doc.ReadLines().size() < 2) return 0;
    int budget = 2000;
    Walk(doc, doc.Lines(), 0, budget);
    return 0;
}
