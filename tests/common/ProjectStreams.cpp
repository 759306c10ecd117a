/*
 * Reads and copies project streams through StgFile, and finds keys and values in the XML by plain
 * text search, without parsing it.
 */
#include "common/ProjectStreams.h"

#include <gtest/gtest.h>

#include "model/xml/StgFile.h"

std::string StreamOf(const std::filesystem::path& project, const std::string& name) {
    StgFile in;
    in.Open(project);
    return in.ReadStream(name);
}

std::string PictureKeyOf(const std::filesystem::path& project, int n) {
    const std::string xml = StreamOf(project, "xml" + std::to_string(n));
    // The 6 is the length of "<name>". In "<BmpRect><name>k1</name>" that tag starts at 9, so the
    // key starts at 15 and runs 2 characters.
    const std::size_t at = xml.find("<name>", xml.find("<BmpRect>")) + 6;
    return xml.substr(at, xml.find("</name>", at) - at);
}

void CopyReplacing(const std::filesystem::path& from, const std::filesystem::path& to, const std::string& stream,
                   const std::string& bytes) {
    StgFile in;
    in.Open(from);
    StgFile out;
    out.Create(to);
    bool replaced = false;
    for (const std::string& name : in.StreamNames()) {
        replaced = replaced || name == stream;
        out.WriteStream(name == stream ? bytes : in.ReadStream(name), name);
    }
    if (!replaced) out.WriteStream(bytes, stream);
    out.Commit();
}

std::string WithStoredValue(const std::string& text, const std::string& key, const std::string& value) {
    const std::string open = "<" + key + ">", close = "</" + key + ">";
    const std::size_t at = text.find(open);
    // A missing opening tag leaves `end` at npos too, so one test below covers both tags.
    const std::size_t end = at == std::string::npos ? at : text.find(close, at);
    if (end == std::string::npos) {
        ADD_FAILURE() << "no element " << key;
        return text;
    }
    std::string changed = text;
    // Only the first such element changes: in "<w>12</w>" the 2 characters from position 3 are
    // replaced.
    changed.replace(at + open.size(), end - at - open.size(), value);
    return changed;
}
