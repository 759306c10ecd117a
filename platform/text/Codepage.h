// Codepage: conversion between the program's internal UTF-8 text and the windows-1251
// bytes of its files, plus character-wise helpers for UTF-8. Free functions, no state.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// windows-1251 bytes to UTF-8. Every byte maps to one character (0x98, unassigned in
// the code page, maps to U+0098), so all 256 bytes round-trip.
std::string Cp1251ToUtf8(std::string_view bytes);

// UTF-8 to windows-1251 bytes. A character outside the code page, and every byte of a
// malformed UTF-8 sequence, becomes `replacement`.
std::string Utf8ToCp1251(std::string_view utf8, char replacement = '?');

// True when every character of the UTF-8 text has a windows-1251 byte.
bool FitsCp1251(std::string_view utf8);
// The characters of the UTF-8 text that windows-1251 lacks, each once, in the order they
// first occur; a malformed byte counts as U+FFFD.
std::u32string CharsOutsideCp1251(std::string_view utf8);
// One character as UTF-8 (U+FFFD for a value that is no character).
std::string CharToUtf8(char32_t c);

// UTF-8 to and from wide text (one wchar_t per code point). Malformed bytes become U+FFFD.
std::wstring Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::wstring_view wide);

// Number of characters (code points) of UTF-8 text; a malformed byte counts as one.
std::size_t Utf8Length(std::string_view utf8);
// The first / last `count` characters of UTF-8 text (the whole text when shorter).
std::string Utf8Left(std::string_view utf8, std::size_t count);
std::string Utf8Right(std::string_view utf8, std::size_t count);
