// UnreadableNumbers: the number elements of one loaded XmlDoc that held no finite number
// where a reader asked for one. Owned beside the document by whoever reports what a
// reading could not use, and handed to it (XmlDoc::NoteUnreadableIn): the readers keep
// reading a const document, and the tally they fill is the owner's, in plain sight.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

class UnreadableNumbers {
public:
    // The value element on read line `line`, asked for under `name`; an element noted
    // before keeps its first name, so asking again adds nothing.
    void Note(std::size_t line, const std::string& name) { byLine_.emplace(line, name); }
    void Clear() { byLine_.clear(); }
    // The names noted, each element once, in document order.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        names.reserve(byLine_.size());
        for (const auto& [line, name] : byLine_) names.push_back(name);
        return names;
    }

private:
    std::map<std::size_t, std::string> byLine_;
};
