#pragma once
// TrueType fonts through FreeType, rendered into 8-bit coverage glyphs; a small built-in font is
// current when none is selected, after font_select(nullptr) and after a new display.
#include <memory>
#include <string>

struct TGlyphFont;
using TGlyphFontRef = std::shared_ptr<TGlyphFont>;

// style 4 = smooth (anti-aliased). Null when the file is missing or not a font. The pixel size is
// lowered by one until the face accepts it.
TGlyphFontRef font_load(const std::string& path, int pixel_size, int style);
void font_select(const TGlyphFontRef& font);
// One line of Latin-1 text with its top-left at (x, y), in the current colour, alpha, blend, scale.
void font_draw_text(const std::string& text, double x, double y);
int font_text_width(const std::string& text);     // the sum of the glyph advances, unscaled
int font_text_height(const std::string& text);    // the font's line height
