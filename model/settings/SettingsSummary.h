// SettingsSummary: what a settings stream "commonData" says of its project file, read
// without applying anything: whether it holds "Xml3Data", its photograph count and the
// version of the program that wrote it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct SettingsSummary {
    enum class Count { Absent, Usable, Unusable };
    // The root holds "Xml3Data"; without it nothing of the settings is read.
    bool found = false;
    // "ManagCount": absent, a count, or held as no count can be (not a number, negative,
    // beyond the integer range).
    Count count = Count::Absent;
    int countValue = 0;  // the count when usable
    int version = -1;    // "progVersion"; -1 when absent
    // The stream is one element as the program writes it (XmlDoc::Whole); false when it
    // was cut short or damaged, so values after the damage may have been passed over.
    bool whole = true;
    // The names of the values that held no finite number, or text after it, or that were
    // missing (their defaults stand), in document order; filled by a reading that applies the settings.
    std::vector<std::string> unreadableValues;
    // The elements the reading passed over (XmlDoc::UnreadElements); filled likewise.
    std::vector<std::string> unreadElements;
};

// The summary of a settings stream's text. Throws Err "Empty loadList" for a text of
// fewer than two lines.
SettingsSummary SummarizeSettings(std::string_view text);
