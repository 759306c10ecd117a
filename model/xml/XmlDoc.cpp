/*
 * Keeps two separate line stores: a list that the builders grow by inserting before a position and
 * ToString turns into cp1251 bytes, and a vector that LoadStream fills and the searches walk by
 * depth. Loading first cuts the text, then numbers depths, then resets the per-line marks, then
 * judges whether the text is whole; the searches depend on those depths. Value lookups pass
 * through FindValueLine, which marks the opening line as asked for, and UnreadElements later
 * replays the lines with these marks. Ranges and line positions taken from the read lines do not
 * survive the next load.
 */
#include "model/xml/XmlDoc.h"

#include "platform/Err.h"
#include "platform/text/Codepage.h"
#include "platform/text/Numbers.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace {

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// CR LF pairs become LF, so files written with either line end load alike.
std::string WithLfLineEnds(std::string text) {
    std::size_t out = 0;
    // Compacts in place: out never runs ahead of i, so no unread character is overwritten. A CR
    // without an LF after it is kept.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        text[out++] = text[i];
    }
    text.resize(out);
    return text;
}

}  // namespace

XmlDoc::Position XmlDoc::AddRoot(const std::string& name) {
    if (!written_.empty()) throw Err("Root already exist");
    written_.push_back("<" + name + ">");
    written_.push_back("</" + name + ">");
    // Later inserts before the closing tag leave this list iterator valid, so it can be stored
    // once.
    rootEnd_ = std::prev(written_.end());
    return rootEnd_;
}

XmlDoc::Position XmlDoc::AddChild(Position pos, const std::string& name) {
    // Both inserts go before the same pos, so the closing tag lands after the opening one. Passing
    // the returned closing line as pos nests further elements inside this one.
    written_.insert(pos, "<" + name + ">");
    return written_.insert(pos, "</" + name + ">");
}

void XmlDoc::AddAttr(Position pos, const std::string& key, const std::string& value) {
    if (pos == written_.begin()) return;
    std::string& line = *std::prev(pos);
    // Attribute values are escaped, so the first '>' still ends the tag when earlier attributes
    // are present: <a> becomes <a k="v">, and the next attribute follows it.
    std::size_t close = line.find('>');
    if (close == std::string::npos) return;
    line.insert(close, " " + key + "=\"" + Escape(value) + "\"");
}

void XmlDoc::InsertLine(Position pos, std::string line) { written_.insert(pos, std::move(line)); }

std::string XmlDoc::ToString() const {
    std::string text(kHeader);
    text += '\n';
    for (const std::string& line : written_) {
        text += line;
        text += '\n';
    }
    // Conversion runs once over the joined text, so lines stay UTF-8 in memory and the same
    // document can be written again.
    return Utf8ToCp1251(text);
}

void XmlDoc::Clear() {
    written_.clear();
    // Clearing the list invalidates the stored iterator, so it is reset with it.
    rootEnd_ = {};
}

bool XmlDoc::LoadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) return false;
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    LoadStream(bytes);
    return true;
}

void XmlDoc::LoadStream(std::string_view bytes) {
    const std::string text = WithLfLineEnds(Cp1251ToUtf8(bytes));
    read_.clear();
    // The tally is keyed by read line index, which means nothing once the lines are replaced.
    if (unreadable_) unreadable_->Clear();
    // One line per '>': room for all of them at once, so a long stream is not moved line
    // by line each time the list grows.
    read_.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '>')) + 1);
    std::size_t start = 0;
    bool headerPassed = false;
    bool cut = false;
    while (start < text.size()) {
        std::size_t close = text.find('>', start);
        if (close == std::string::npos) {
            // Blank space after the last '>' is no text; anything else was cut short there.
            if (text.find_first_not_of(" \t\r\n", start) == std::string::npos) break;
            // The remainder is still stored below with a '>' added, so this flag is what tells
            // FormOneElement that the text did not end there by itself.
            cut = true;
        }
        std::size_t stop = close == std::string::npos ? text.size() : close;
        std::string_view piece(text.data() + start, stop - start);
        start = close == std::string::npos ? text.size() : close + 1;
        // At most one LF and then one CR are taken off; indentation and further blank lines stay
        // part of the piece.
        if (!piece.empty() && piece.front() == '\n') piece.remove_prefix(1);
        if (!piece.empty() && piece.front() == '\r') piece.remove_prefix(1);
        if (piece.empty()) continue;  // the piece would be a bare ">"
        // The header line is dropped as it is met: erasing it afterwards would move every
        // line of a long stream.
        if (!headerPassed) {
            // Set before the test, so only the first non-empty piece can be dropped as a header
            // and a later line containing "version" is kept.
            headerPassed = true;
            if (Contains(piece, "version")) continue;
        }
        // The '>' that the cut left out is put back: <r><k>5</k></r> is stored as "<r>", "<k>",
        // "5</k>", "</r>". The copy is needed because piece points into the local text.
        read_.push_back({std::string(piece) + '>', -1});
    }
    NumberDepths();
    // Runs parallel to read_, one mark per line, and must be sized anew with it, since the
    // searches index it by line.
    asked_.assign(read_.size(), Asked::No);
    whole_ = FormOneElement(cut);
}

namespace {

// The name of a tag line "<name ...>" or "</name>", from just after `from`.
std::string_view TagName(std::string_view line, std::size_t from) {
    const std::size_t end = line.find_first_of(" >", from);
    return line.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from);
}

}  // namespace

bool XmlDoc::FormOneElement(bool cut) const {
    if (cut || read_.empty()) return false;
    std::vector<std::string_view> open;
    bool valueExpected = false;  // the line before was an opening tag
    for (std::size_t i = 0; i < read_.size(); ++i) {
        const std::string_view line = read_[i].text;
        if (open.empty() && i > 0) return false;  // text after the root's end
        const std::size_t closing = line.find("</");
        // Since a piece ends at its first '>', a line holds at most a value and its closing tag,
        // so "</" alone tells closing lines from opening ones.
        if (closing == std::string_view::npos) {
            // An opening tag: "<name>" or "<name key="value" ...>".
            if (line.size() < 3 || line.front() != '<' || line.find('<', 1) != std::string_view::npos) return false;
            const std::string_view name = TagName(line, 1);
            // Self-closed tags, declarations and comments are refused, because the writer makes
            // none of them.
            if (name.empty() || name.back() == '/' || name.front() == '?' || name.front() == '!') return false;
            open.push_back(name);
            valueExpected = true;
            continue;
        }
        // A closing tag "</name>", or a value's text and its closing tag "text</name>" right
        // after the opening tag of the same name.
        if (closing > 0 && (!valueExpected || line.find('<') != closing)) return false;
        // The length test refuses anything between the name and '>'. For "5</k>" closing is 1, and
        // 1 + 2 + 1 + 1 equals the size of 5.
        if (open.empty() || TagName(line, closing + 2) != open.back() ||
            closing + 2 + open.back().size() + 1 != line.size())
            return false;
        open.pop_back();
        valueExpected = false;
    }
    return open.empty();
}

// An opening line after an opening line goes one level deeper, an opening line after a
// closing line stays; a closing line after an opening line stays, after a closing line
// it goes one level up.
void XmlDoc::NumberDepths() {
    // For "<r>", "<k>", "5</k>", "</r>" the depths come out as 0, 1, 1, 0, so an element's opening
    // and closing lines share one depth. Starting at -1 puts the root at 0.
    int depth = -1;
    bool previousWasClosing = false;
    for (ReadLine& line : read_) {
        if (Contains(line.text, "</")) {
            if (previousWasClosing) --depth;
            previousWasClosing = true;
        } else if (previousWasClosing) {
            previousWasClosing = false;
        } else {
            ++depth;
        }
        line.depth = depth;
    }
}

XmlDoc::LineRange XmlDoc::Lines() const {
    // With fewer than two lines the opening and closing line of the root could not be different
    // lines.
    if (read_.size() < 2) throw Err("Empty loadList");
    return {read_.begin(), std::prev(read_.end())};
}

// A closing line counts only after an opening line of the same search, so a malformed
// text can never yield a range whose end lies before its begin.
std::vector<XmlDoc::LineRange> XmlDoc::FindChildren(const LineRange& range, const std::string& name) const {
    std::vector<LineRange> children;
    const int childDepth = range.begin->depth + 1;
    bool openSeen = false;
    LinePos open{};
    for (LinePos it = range.begin; it < range.end; ++it) {
        // Only lines exactly one level below the range's opening line count, so an element of the
        // same name nested deeper is passed over.
        if (it->depth != childDepth) continue;
        if (LineOpens(it->text, name)) {
            open = it;
            openSeen = true;
        } else if (openSeen && LineCloses(it->text, name)) {
            children.push_back({open, it});
            openSeen = false;
        }
    }
    return children;
}

std::optional<XmlDoc::LinePos> XmlDoc::FindValueLine(const LineRange& range, const std::string& name,
                                                     std::size_t occurrence) const {
    const int childDepth = range.begin->depth + 1;
    for (LinePos it = range.begin; it < range.end; ++it) {
        // The whole tag must match here, unlike in FindChildren, so an opening tag with attributes
        // is not taken as a value element.
        if (it->depth != childDepth || !IsOpenTagOf(it->text, name)) continue;
        if (occurrence > 0) {
            --occurrence;
            continue;
        }
        // Loading cuts after the opening tag, so the value sits on the following line together
        // with its closing tag.
        LinePos next = std::next(it);
        if (next == read_.end()) return std::nullopt;
        Asked& asked = asked_[static_cast<std::size_t>(it - read_.begin())];
        // The mark goes on the opening line, where UnreadElements looks for it. An element already
        // set aside stays so, even if a value lookup reaches it later.
        if (asked == Asked::No) asked = Asked::Yes;
        return next;
    }
    return std::nullopt;
}

bool XmlDoc::GetText(const LineRange& range, const std::string& name, std::string& out) const {
    const std::optional<LinePos> line = FindValueLine(range, name);
    if (!line) return false;
    std::string_view text = (*line)->text;
    const std::string closing = "</" + name + ">";
    // The closing tag comes off before decoding, because a decoded value may itself end in the
    // same characters.
    if (text.ends_with(closing)) text.remove_suffix(closing.size());
    out = Unescape(text);
    return true;
}

XmlDoc::NumberFound XmlDoc::FindNumber(const LineRange& range, const std::string& name, double& out,
                                       std::size_t occurrence) const {
    const std::optional<LinePos> line = FindValueLine(range, name, occurrence);
    if (!line) return NumberFound::Missing;
    std::string_view text = (*line)->text;
    const std::string closing = "</" + name + ">";
    if (text.ends_with(closing)) text.remove_suffix(closing.size());
    // Numbers are written as digits only, so no escape can stand inside one.
    const NumberPrefix number = ReadNumberPrefix(text);
    if (number.length == 0 || !std::isfinite(number.value)) {
        // Noted under the value's own line, so reading the same element again adds no second
        // entry.
        if (unreadable_) unreadable_->Note(static_cast<std::size_t>(*line - read_.begin()), name);
        return NumberFound::Unreadable;
    }
    out = number.value;
    // The value has already been stored and counts as Read; only text other than blanks and tabs
    // after it is noted.
    if (unreadable_ && text.find_first_not_of(" \t", number.length) != std::string_view::npos)
        unreadable_->Note(static_cast<std::size_t>(*line - read_.begin()), name);
    return NumberFound::Read;
}

XmlDoc::NumberFound XmlDoc::FindNeededNumber(const LineRange& range, const std::string& name, double& out) const {
    const NumberFound found = FindNumber(range, name, out);
    // An unreadable value was already noted by FindNumber, so only a missing one is added here.
    if (found == NumberFound::Missing) NoteMissing(range, name);
    return found;
}

void XmlDoc::NoteMissing(const LineRange& range, const std::string& name) const {
    if (unreadable_) unreadable_->NoteMissing(static_cast<std::size_t>(range.begin - read_.begin()), name);
}

void XmlDoc::SetAside(const LineRange& range) const {
    const auto at = static_cast<std::size_t>(range.begin - read_.begin());
    if (at < asked_.size()) asked_[at] = Asked::Aside;
}

std::vector<std::string> XmlDoc::UnreadElements(std::string_view countedApart) const {
    // One frame per open element: whether anything in it was read, and its children that
    // were not, which count once it is known to have been read.
    struct Open {
        std::string_view name;
        bool read = false;
        bool aside = false;
        std::vector<std::string> unread;
    };
    std::vector<Open> open;
    std::vector<std::string> unread;
    // Closes the innermost element. Being read passes up to the parent, so a single value asked
    // for deep inside makes every element around it count as read.
    auto close = [&]() {
        Open done = std::move(open.back());
        open.pop_back();
        if (done.aside) {
            // Counting as read keeps the element's own name out of the result, and clearing the
            // list keeps its children out.
            done.read = true;
            done.unread.clear();
        }
        if (open.empty()) {
            if (!done.read) return;
            // Only names directly under the root arrive here; those from deeper levels were added
            // when their parent closed, so countedApart does not touch them.
            for (std::string& name : done.unread)
                if (name != countedApart) unread.push_back(std::move(name));
            return;
        }
        Open& parent = open.back();
        if (!done.read) {
            // Only the element's own name goes up and its children's names are dropped, so a
            // wholly unread branch is reported once. If just a is asked for in
            // <r><a>1</a><b>2</b></r>, the result is b.
            parent.unread.emplace_back(done.name);
            return;
        }
        parent.read = true;
        for (std::string& name : done.unread) unread.push_back(std::move(name));
    };
    for (std::size_t i = 0; i < read_.size(); ++i) {
        const std::string_view line = read_[i].text;
        const std::size_t closing = line.find("</");
        if (closing == std::string_view::npos) {
            open.push_back({TagName(line, line.starts_with('<') ? 1 : 0), asked_[i] == Asked::Yes,
                            asked_[i] == Asked::Aside, {}});
            continue;
        }
        // Names are not compared, and a closing line with nothing open is ignored, so a damaged
        // text can be walked too.
        if (!open.empty()) close();
    }
    while (!open.empty()) close();
    return unread;
}

bool XmlDoc::GetNumber(const LineRange& range, const std::string& name, double& out) const {
    return FindNumber(range, name, out) == NumberFound::Read;
}

bool XmlDoc::GetAttr(LinePos line, const std::string& key, std::string& out) const {
    const std::string& text = line->text;
    std::size_t at = text.find(key);
    if (at == std::string::npos) return false;
    std::size_t open = text.find('"', at + key.size());
    if (open == std::string::npos) return false;
    std::size_t close = text.find('"', open + 1);
    // An empty quoted text counts as missing. In <p id="7"> the key id is at 3 and the quotes at 6
    // and 8, which gives "7".
    if (close == std::string::npos || close == open + 1) return false;
    out = Unescape(std::string_view(text).substr(open + 1, close - open - 1));
    return true;
}

bool XmlDoc::LineOpens(const std::string& line, const std::string& name) {
    return Contains(line, name) && !Contains(line, "</") && Contains(line, "<") && Contains(line, ">");
}

bool XmlDoc::LineCloses(const std::string& line, const std::string& name) {
    return Contains(line, name) && Contains(line, "</") && Contains(line, ">");
}

bool XmlDoc::IsOpenTagOf(const std::string& line, const std::string& name) {
    return line.size() == name.size() + 2 && line.front() == '<' && line.back() == '>' &&
           line.compare(1, name.size(), name) == 0;
}

std::string XmlDoc::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string XmlDoc::Unescape(std::string_view text) {
    static constexpr std::pair<std::string_view, char> kEntities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}};
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        bool decoded = false;
        if (text[i] == '&') {
            for (const auto& [entity, c] : kEntities) {
                if (text.substr(i).starts_with(entity)) {
                    out += c;
                    // Jumping past the whole entity keeps decoded characters from being read
                    // again: "&amp;lt;" gives "&lt;", not "<".
                    i += entity.size();
                    decoded = true;
                    break;
                }
            }
        }
        if (!decoded) out += text[i++];
    }
    return out;
}
