// XmlCheck: asks an independent parser (Python's xml.etree) whether bytes are
// well-formed XML, so tests do not judge our writer by our own reader.
#pragma once

#include <string>

// True when ZKV_PYTHON parses the bytes as an XML document; otherwise false with the
// parser's message in `error`.
bool IsWellFormedXml(const std::string& bytes, std::string& error);
