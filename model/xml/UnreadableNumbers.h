// UnreadableNumbers: the number elements of one loaded XmlDoc that held no finite number,
// or text after their number, where a reader asked for one, and the values a reader needed
// that were missing. Owned beside the document by whoever reports what a
// reading could not use, and handed to it (XmlDoc::NoteUnreadableIn): the readers keep
// reading a const document, and the tally they fill is the owner's, in plain sight.
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class UnreadableNumbers {
public:
    // The value element on read line `line`, asked for under `name`; an element noted
    // before keeps its first name, so asking again adds nothing.
    void Note(std::size_t line, const std::string& name) { byLine_.emplace(std::make_pair(line, 0), name); }
    // The element `name` missing from the element opening on read line `line`; each once.
    void NoteMissing(std::size_t line, const std::string& name) {
        if (missing_.insert({line, name}).second) byLine_.emplace(std::make_pair(line, missing_.size()), name);
    }
    void Clear() {
        byLine_.clear();
        missing_.clear();
    }
    // The names noted, each element once, in document order.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        names.reserve(byLine_.size());
        for (const auto& [line, name] : byLine_) names.push_back(name);
        return names;
    }

private:
    // By read line, then 0 for the element on that line, or the order in which the
    // values missing from it were noted.
    std::map<std::pair<std::size_t, std::size_t>, std::string> byLine_;
    std::set<std::pair<std::size_t, std::string>> missing_;
};
