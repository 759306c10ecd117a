/*
 * Turns typed values into text and wraps that text in one-line value elements for XmlDoc. The
 * writers all build their line with XmlValueLine, so escaping happens in one place, and hand it to
 * InsertLine.
 */
#include "model/xml/XmlValue.h"

#include "platform/text/Numbers.h"

// Six significant digits can lose precision: 1234567 becomes 1.23457e+06. XmlAddFixed is the way
// to choose the number of decimals instead.
template <> std::string ToStr<double>(const double& value) { return FormatG(value); }
template <> std::string ToStr<float>(const float& value) { return FormatG(static_cast<double>(value)); }
template <> std::string ToStr<int>(const int& value) { return std::to_string(value); }
template <> std::string ToStr<unsigned>(const unsigned& value) { return std::to_string(value); }
template <> std::string ToStr<bool>(const bool& value) { return value ? "1" : "0"; }
template <> std::string ToStr<std::string>(const std::string& value) { return value; }
template <> std::string ToStr<std::int64_t>(const std::int64_t& value) { return std::to_string(value); }

std::string ToStrFixed(double value, int decimals) { return FormatFixed(value, decimals); }

// Fixed notation prints no '.' for 0 decimals, which is what the user is shown.
std::string FormatDouble(double value, int decimals) { return FormatFixed(value, decimals); }

std::string FormatInt(int value, int /*decimals*/) { return std::to_string(value); }

std::wstring IntToWStr(int value) { return std::to_wstring(value); }

std::string XmlValueLine(const std::string& key, const std::string& text) {
    // Only the text is escaped; the key goes in as given. "a>b" under k gives <k>a&gt;b</k>, so
    // loading cuts the line only at its tags.
    return "<" + key + ">" + XmlDoc::Escape(text) + "</" + key + ">";
}

void XmlAddFixed(XmlDoc& doc, XmlDoc::Position pos, const std::string& key, double value, int decimals) {
    doc.InsertLine(pos, XmlValueLine(key, ToStrFixed(value, decimals)));
}

void XmlAddString(XmlDoc& doc, XmlDoc::Position pos, const std::string& key, const std::string& value) {
    doc.InsertLine(pos, XmlValueLine(key, value));
}
