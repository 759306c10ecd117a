// XML value writers and number text: how each value type becomes the text of a value
// element, and the number formatting shown to the user. Free functions over XmlDoc;
// every number is written in the C conventions whatever the process locale.
#pragma once

#include "model/xml/XmlDoc.h"

#include <cstdint>
#include <string>

// Text of a value: double (and float, widened) in the "%g" form with 6 significant
// digits, integers in decimal, bool as 1 or 0, strings unchanged.
template <typename T>
std::string ToStr(const T& value);
template <> std::string ToStr<double>(const double& value);
template <> std::string ToStr<float>(const float& value);
template <> std::string ToStr<int>(const int& value);
template <> std::string ToStr<unsigned>(const unsigned& value);
template <> std::string ToStr<bool>(const bool& value);
template <> std::string ToStr<std::string>(const std::string& value);
template <> std::string ToStr<std::int64_t>(const std::int64_t& value);

// Fixed notation with exactly `decimals` digits after '.'.
std::string ToStrFixed(double value, int decimals);

// Numbers for the user: fixed notation with `decimals` digits, no '.' for 0 decimals,
// never an exponent ("-0.00" keeps its sign). FormatInt ignores `decimals`.
std::string FormatDouble(double value, int decimals);
std::string FormatInt(int value, int decimals);
std::wstring IntToWStr(int value);

// The value-element line '<key>text</key>' with the text escaped.
std::string XmlValueLine(const std::string& key, const std::string& text);

// Each writer inserts one value-element line before `pos`, so values added in turn
// before an element's closing line come out inside it in call order.
template <typename T>
void XmlAddValue(XmlDoc& doc, XmlDoc::Position pos, const std::string& key, const T& value) {
    doc.InsertLine(pos, XmlValueLine(key, ToStr<T>(value)));
}
void XmlAddFixed(XmlDoc& doc, XmlDoc::Position pos, const std::string& key, double value, int decimals);
void XmlAddString(XmlDoc& doc, XmlDoc::Position pos, const std::string& key, const std::string& value);
