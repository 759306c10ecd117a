// XmlDoc: the line-based XML document every stored stream and data file goes through.
// It writes one tag or one value element per line and reads text back by cutting it
// after every '>' and numbering the nesting depth of the pieces. Owned inline by its
// user (storage, managers, the camera database, loaders); not copied.
//
// Text inside is UTF-8; the text form on disk is windows-1251 bytes (characters outside
// it become '?'). Values and attribute values are written with &, <, > escaped and read
// back with exactly these three decoded, so a '>' typed by the user cannot cut a line;
// any other '&' (old files hold raw ones) is kept as it stands. CR LF reads as LF.
#pragma once

#include <filesystem>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/xml/UnreadableNumbers.h"

class XmlDoc {
public:
    // A place in the written lines; stays valid while lines are inserted elsewhere.
    using Position = std::list<std::string>::iterator;

    // One piece of a loaded text and its nesting depth.
    struct ReadLine {
        std::string text;
        int depth = -1;
    };
    using LinePos = std::vector<ReadLine>::const_iterator;
    // An element in the read lines: begin is its opening line, end its closing line.
    // Searches look at the lines from begin up to, not including, end.
    struct LineRange {
        LinePos begin;
        LinePos end;
    };

    static constexpr std::string_view kHeader = R"(<?xml version="1.0" encoding="windows-1251"?>)";

    XmlDoc() = default;
    XmlDoc(const XmlDoc&) = delete;
    XmlDoc& operator=(const XmlDoc&) = delete;

    // --- building ---
    // Appends the root's opening and closing tags and returns the closing one. Throws
    // Err "Root already exist" when the document already has written lines.
    Position AddRoot(const std::string& name);
    // The closing line of the root (shapes append their elements before it); valid after
    // AddRoot.
    Position RootEnd() const { return rootEnd_; }
    // Inserts the opening and closing tags of `name` before `pos`; returns the closing one.
    Position AddChild(Position pos, const std::string& name);
    // Adds ` key="value"` to the opening line just before `pos` (the element AddChild has
    // just made), after any attributes it already has. A line without '>' is left as is.
    void AddAttr(Position pos, const std::string& key, const std::string& value);
    // Inserts one finished line before `pos` (the value writers use it).
    void InsertLine(Position pos, std::string line);
    // The text form: header, then every written line, each ending in LF, as cp1251 bytes.
    std::string ToString() const;
    // Removes the written lines (the read lines stay); a new root may then be added.
    void Clear();
    const std::list<std::string>& WrittenLines() const { return written_; }

    // --- loading ---
    // Reads a whole file (cp1251 bytes). False when it cannot be opened; the read lines
    // then stay as they were. An empty file loads (and holds no lines).
    bool LoadFile(const std::filesystem::path& path);
    // Loads a whole text in its on-disk form (cp1251 bytes), replacing the read lines; the
    // tally it notes into (if any) starts afresh.
    void LoadStream(std::string_view bytes);
    const std::vector<ReadLine>& ReadLines() const { return read_; }
    // The loaded text is one element as the writer makes it: every opening tag closed by
    // its own name, each value element's text on the line before its closing tag, nothing
    // after the root's closing tag, the text ending with a '>'. False for an empty text, and
    // for one cut short, damaged or followed by more text: a reader of such a text may have
    // passed over part of it.
    bool Whole() const { return whole_; }
    // From now on the number reads note each value they find unreadable in `tally`, which
    // must outlive the document. Without a tally nothing is noted.
    void NoteUnreadableIn(UnreadableNumbers& tally) { unreadable_ = &tally; }

    // --- reading ---
    // The root element: first to last read line. Throws Err "Empty loadList" when fewer
    // than two lines were read.
    LineRange Lines() const;
    // The child elements of `range` whose lines contain `name`, in document order.
    std::vector<LineRange> FindChildren(const LineRange& range, const std::string& name) const;
    // The text of the child value element named exactly `name`. False (out unchanged)
    // when there is none.
    bool GetText(const LineRange& range, const std::string& name, std::string& out) const;
    // How a number element was found: absent; present but holding no finite number (no
    // number at its start, "nan", "inf", a value beyond the double range); or read.
    enum class NumberFound { Missing, Unreadable, Read };
    // The element's text read as the number at its start (C locale) into out; out is left
    // unchanged unless the result is Read. An unreadable value is noted in the tally handed to
    // NoteUnreadableIn, and so is a number with text after it: the program writes nothing
    // after a number, so that text is damage, though the number at its start is Read.
    // `occurrence` picks a later element of the same name (0: the first), for a value the
    // writer stores more than once.
    NumberFound FindNumber(const LineRange& range, const std::string& name, double& out,
                           std::size_t occurrence = 0) const;
    // FindNumber for a value the object being read needs: a missing one is noted in the
    // tally too (see NoteMissing).
    NumberFound FindNeededNumber(const LineRange& range, const std::string& name, double& out) const;
    // Notes in the tally that `range` lacks the element `name` its reader needs.
    void NoteMissing(const LineRange& range, const std::string& name) const;
    // FindNumber gave Read: a missing and an unreadable value alike leave out unchanged,
    // so the caller's default stands.
    bool GetNumber(const LineRange& range, const std::string& name, double& out) const;
    // The quoted text after the first occurrence of `key` in the line. False (out
    // unchanged) when the key or a non-empty quoted text is missing.
    bool GetAttr(LinePos line, const std::string& key, std::string& out) const;
    // The elements no reading took: each element none of whose values was asked for (by
    // GetText, FindNumber and the searches built on them) while the element holding it had
    // one asked for, by name in document order. Unknown elements, a value repeated after
    // the one read and list entries beyond those read come out here. Nothing when no value
    // of the root was asked for (the reading failed as a whole, and says so). Elements
    // named `countedApart` right under the root are left out: their reader counts them.
    std::vector<std::string> UnreadElements(std::string_view countedApart = {}) const;
    // The element `range` was not taken, and its reader names it so: UnreadElements names
    // nothing inside it.
    void SetAside(const LineRange& range) const;

    // Line tests (containment, as the searches use them).
    static bool LineOpens(const std::string& line, const std::string& name);
    static bool LineCloses(const std::string& line, const std::string& name);
    static bool IsOpenTagOf(const std::string& line, const std::string& name);

    // &, <, > to &amp;, &lt;, &gt; and back; Unescape decodes only these three, in one pass.
    static std::string Escape(std::string_view text);
    static std::string Unescape(std::string_view text);

private:
    void NumberDepths();
    // Whether the read lines form one element (see Whole); `cut` when the text's last piece
    // had no '>' of its own.
    bool FormOneElement(bool cut) const;
    // The read line holding the text of the child value element `name`, if there is one.
    std::optional<LinePos> FindValueLine(const LineRange& range, const std::string& name,
                                         std::size_t occurrence = 0) const;

    std::list<std::string> written_;
    std::vector<ReadLine> read_;
    Position rootEnd_{};
    bool whole_ = false;
    // Where the unreadable number values are noted; not owned, none when nobody asked.
    UnreadableNumbers* unreadable_ = nullptr;
    // Per read line: whether a reader asked for the value of the element it opens, or set
    // the element aside.
    enum class Asked : char { No, Yes, Aside };
    mutable std::vector<Asked> asked_;
};
