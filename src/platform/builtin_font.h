#pragma once
// The built-in bitmap font: one grid of cells per Latin-1 character. Font drawing enlarges it.
#include <cstdint>

constexpr int builtin_font_columns = 5;
// Two rows for the accents of capitals, seven from the cap line to the baseline, two below it.
constexpr int builtin_font_rows = 11;
constexpr int builtin_font_baseline = 9;

// The cells of a character, one byte per row, bit 4 the leftmost column. False for characters that
// draw nothing and take no room (the control codes 0-31 and 127-159).
bool builtin_font_glyph(unsigned char code, uint8_t rows[builtin_font_rows]);
