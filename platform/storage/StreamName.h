// StreamName: the rules for element names inside a compound file (at most 31 UTF-16
// characters, none of / \ : ! or NUL, letter case ignored when names are compared).
#pragma once

#include <string>

// The longest name a compound-file directory entry can hold, in UTF-16 characters.
inline constexpr int kMaxStreamNameLength = 31;

// Throws Err (kStorageNameEmpty, kStorageNameTooLong or kStorageNameBadChar) when the
// UTF-8 name cannot be stored; invalid UTF-8 counts as a forbidden character.
void CheckStreamName(const std::string& name);

// True when two UTF-8 names denote the same element: compound files ignore letter case
// (Latin and Cyrillic alike).
bool SameStreamName(const std::string& a, const std::string& b);
