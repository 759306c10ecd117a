// The reference project (ReferenceProject.h) changed one stored value or element at a time,
// as its streams stand: every number of every document stream (each element path once) with
// a stray character after its first digit, left out (the objects' values), and as "nan"; in
// every document stream an unknown element at the top and inside its first element, and a
// value repeated; an unknown stream, and copies of a photograph stream named outside the program's numbering.
// Each copy opens with the one message naming the loss and counts as partly read, and the
// first of each kind of change, opened through "Открыть", asks at its first save.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "PartlyReadSave.h"
#include "ProgramRig.h"
#include "ReferenceProject.h"
#include "common/FileBytes.h"
#include "common/ProjectStreams.h"
#include "model/xml/StgFile.h"

namespace fs = std::filesystem;

namespace {

// One changed copy: the stream, what was done, the stream's new bytes, and the name the
// message must hold (empty: naming the loss is enough).
struct Change {
    std::string kind;  // "stray", "missing", "nan", "unknown", "repeated", "stream"
    std::string stream;
    std::string what;
    std::string bytes;
    std::string named;
};

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + '\n';
    return text;
}

// A value line "<key>text</key>": its key and text.
bool SplitValueLine(const std::string& line, std::string& key, std::string& text) {
    if (line.size() < 7 || line.front() != '<' || line[1] == '/') return false;
    const std::size_t close = line.find('>');
    const std::size_t end = line.rfind("</");
    if (close == std::string::npos || end == std::string::npos || end <= close) return false;
    key = line.substr(1, close - 1);
    if (line.compare(end, std::string::npos, "</" + key + ">") != 0) return false;
    text = line.substr(close + 1, end - close - 1);
    return true;
}

bool IsNumber(const std::string& text) {
    if (text.empty()) return false;
    std::size_t digits = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (std::isdigit(static_cast<unsigned char>(c))) ++digits;
        else if (!(c == '.' || c == 'e' || c == 'E' || ((c == '-' || c == '+') && (i == 0 || text[i - 1] == 'e'))))
            return false;
    }
    return digits > 0;
}

// Values the reference happens to store as digits that the reader takes as text.
const std::set<std::string> kTexts = {"nomer"};

// What the message names for a value: the count of photographs has a sentence of its own.
std::string NameOf(const std::string& key) { return key == "ManagCount" ? "Не прочитано число снимков." : key + " ("; }

bool IsOpeningLine(const std::string& line) {
    return line.size() > 2 && line.front() == '<' && line[1] != '/' && line[1] != '?' &&
           line.find("</") == std::string::npos;
}

// The streams that hold a document the readers take apart: the settings, the plans and the
// photographs' "xml"N.
bool IsDocumentStream(const std::string& name) {
    if (name == "commonData" || name == "Plan") return true;
    if (name.size() < 4 || name.compare(0, 3, "xml") != 0) return false;
    for (std::size_t i = 3; i < name.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

// The number changes of one document stream: the first number at each element path (the
// opening lines above it, with their attributes, and its key) of the stream's kind.
void AddNumberChanges(const std::string& stream, const std::string& text, std::set<std::string>& paths,
                      std::vector<Change>& changes) {
    const std::vector<std::string> lines = LinesOf(text);
    const std::string family = stream.starts_with("xml") ? "xml" : stream;
    std::vector<std::string> open;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        std::string key, value;
        if (SplitValueLine(line, key, value)) {
            std::string path = family;
            for (const std::string& o : open) path += "/" + o;
            path += "/" + key;
            if (!IsNumber(value) || kTexts.contains(key) || !paths.insert(path).second) continue;
            auto with = [&](const std::string& replacement) {
                std::vector<std::string> changed = lines;
                if (replacement.empty()) changed.erase(changed.begin() + static_cast<std::ptrdiff_t>(i));
                else changed[i] = "<" + key + ">" + replacement + "</" + key + ">";
                return Joined(changed);
            };
            const std::size_t digit = value.find_first_of("0123456789");
            const std::string stray = value.substr(0, digit + 1) + "#" + value.substr(digit + 1);
            changes.push_back({"stray", stream, path + " = " + stray, with(stray), NameOf(key)});
            // Settings the stream lacks keep their described defaults (earlier projects store
            // fewer of them), as does the header's change flag: only the objects' values are
            // left out.
            if (family != "commonData" && key != "bOrientChange") changes.push_back({"missing", stream, path + " left out", with(""), ""});
            changes.push_back({"nan", stream, path + " = nan", with("nan"), NameOf(key)});
        } else if (line.starts_with("</")) {
            if (!open.empty()) open.pop_back();
        } else if (IsOpeningLine(line)) {
            open.push_back(line);
        }
    }
}

// An unknown element right under the root and inside the root's first element, and the
// first value repeated after itself.
void AddElementChanges(const std::string& stream, const std::string& text, std::vector<Change>& changes) {
    const std::vector<std::string> lines = LinesOf(text);
    std::size_t root = 0;
    while (root < lines.size() && !IsOpeningLine(lines[root])) ++root;
    ASSERT_LT(root + 1, lines.size()) << stream;
    const std::string spare = "<zkvSpare>1</zkvSpare>";
    std::vector<std::string> top = lines;
    top.insert(top.begin() + static_cast<std::ptrdiff_t>(root) + 1, spare);
    changes.push_back({"unknown", stream, "unknown element under the root", Joined(top), "zkvSpare"});
    for (std::size_t i = root + 1; i < lines.size(); ++i) {
        if (!IsOpeningLine(lines[i])) continue;
        std::vector<std::string> inner = lines;
        inner.insert(inner.begin() + static_cast<std::ptrdiff_t>(i) + 1, spare);
        changes.push_back({"unknown", stream, "unknown element in " + lines[i], Joined(inner), "zkvSpare"});
        break;
    }
    for (std::size_t i = root + 1; i < lines.size(); ++i) {
        std::string key, value;
        if (!SplitValueLine(lines[i], key, value)) continue;
        std::vector<std::string> repeated = lines;
        repeated.insert(repeated.begin() + static_cast<std::ptrdiff_t>(i) + 1, lines[i]);
        changes.push_back({"repeated", stream, key + " repeated", Joined(repeated), key});
        break;
    }
}

std::vector<Change> ChangesOf(const fs::path& reference) {
    std::vector<Change> changes;
    StgFile stg;
    stg.Open(reference);
    const std::vector<std::string> names = stg.StreamNames();
    stg.Close();
    std::set<std::string> paths;
    for (const std::string& name : names) {
        if (!IsDocumentStream(name)) continue;
        const std::string text = StreamOf(reference, name);
        AddNumberChanges(name, text, paths, changes);
        AddElementChanges(name, text, changes);
    }
    changes.push_back({"stream", "zkvSpare", "unknown stream", std::string(4096, 'z'), "zkvSpare"});
    for (const char* name : {"xml0", "xml01", "xml1000001"})
        changes.push_back({"stream", name, "photograph stream out of the numbering", StreamOf(reference, "xml1"), name});
    return changes;
}

}  // namespace

// The copies are dealt out to kShares runs of the test, so the runs can go side by side.
constexpr int kShares = 3;

class StoredValuesTable : public ::testing::TestWithParam<int> {};

TEST_P(StoredValuesTable, EveryValueNotReadWholeIsNamedAndTheFirstSaveAsks) {
    SceneProgram program{"zkv-stored-values-table"};
    const fs::path reference = program.folder / "reference.zkv";
    ASSERT_NO_FATAL_FAILURE(SaveReference(program, reference));
    const fs::path file = program.folder / "changed.zkv";

    // The healthy file, and the same file rewritten by another compound-file writer, open
    // without a word.
    const Outcome healthy = ReadThrough(program, Route::Open, reference);
    ASSERT_TRUE(healthy.messages.empty()) << healthy.messages.front();
    EXPECT_FALSE(healthy.asksOnSave);
    ExpectRewrittenCopyOpensSilently(program, reference, file);

    const std::vector<Change> changes = ChangesOf(reference);
    std::set<std::string> kindsThroughWindow;
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const Change& change = changes[i];
        const bool throughWindow = kindsThroughWindow.insert(change.kind).second;
        if (!throughWindow && static_cast<int>(i % kShares) != GetParam()) continue;
        SCOPED_TRACE(change.stream + ": " + change.what);
        CopyReplacing(reference, file, change.stream, change.bytes);
        const Outcome o = ReadThrough(program, Route::Open, file);
        if (o.messages.empty()) {
            ADD_FAILURE() << "opened without a word";
            continue;
        }
        EXPECT_TRUE(o.NamesLoss()) << o.messages.front();
        if (!change.named.empty())
            EXPECT_NE(o.messages.front().find(change.named), std::string::npos) << o.messages.front();
        EXPECT_TRUE(o.asksOnSave);
        if (!throughWindow || GetParam() != 0) continue;

        // Through "Открыть": the one message, then "Сохранить" over the file asks.
        const std::string original = ReadFileBytes(file);
        ASSERT_NO_FATAL_FAILURE(OpenThroughMenuNamingLoss(program, file));
        ExpectCancelledSaveLeavesFile(program.rig, file, original);
        program.frame.bModified = false;
    }
    program.frame.ResetDocument();
}

INSTANTIATE_TEST_SUITE_P(Shares, StoredValuesTable, ::testing::Range(0, kShares));
