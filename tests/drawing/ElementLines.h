// ElementLines: the lines inside the first "Object" element of a written document, as the
// line-based writer put them (one element or value per line), for tests of child order.
#pragma once

#include <sstream>
#include <string>
#include <vector>

inline std::vector<std::string> ObjectChildLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!inside) {
            inside = line.rfind("<Object", 0) == 0;
            continue;
        }
        if (line == "</Object>") break;
        lines.push_back(line);
    }
    return lines;
}
