#pragma once
// Strings are std::string holding one Latin-1 character per byte.
#include <string>

// Skips leading white space, takes an optional sign, reads digits up to the first other character;
// no digits give 0; values beyond 32 bits are clamped.
int str_to_int(const std::string& text);
std::string str_from_int(long long n);
std::string str_upper_ascii(const std::string& text);        // only a..z change
int str_find(const std::string& text, const std::string& needle, int start);   // 1-based, 0 if absent
std::string str_latin1_to_utf8(const std::string& latin1);
std::string str_utf8_to_latin1(const std::string& utf8);     // characters past U+00FF become '?'
