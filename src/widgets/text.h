#pragma once
// One line of text, optionally centred on the display and optionally with a dark outline.
#include <string>

// Draws `text` at (x, y) in the current colour, alpha, blend, scale and font. center 1 ignores x
// and centres the line on the display; outline 1 first draws it in dark grey one pixel to each
// side. Returns 0.
int draw_text(const std::string& text, int x, int y, int center, int outline);
