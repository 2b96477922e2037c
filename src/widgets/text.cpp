#include "widgets/text.h"

#include "platform/font.h"
#include "platform/gfx.h"

int draw_text(const std::string& text, int x, int y, int center, int outline)
{
    double sx = 1.0, sy = 1.0;
    gfx_get_scale(sx, sy);
    // Four pixels of slack keep an outlined line inside its measured width.
    const int width = static_cast<int>(font_text_width(text) * sx + 4.0);
    if (center == 1) x = gfx_width() / 2 - width / 2;

    if (outline == 1) {
        int r = 255, g = 255, b = 255;
        gfx_get_color(r, g, b);
        const double alpha = gfx_get_alpha();
        gfx_set_color(12, 12, 12);
        gfx_set_alpha(0.8);
        font_draw_text(text, x + 1, y);
        font_draw_text(text, x - 1, y);
        font_draw_text(text, x, y - 1);
        font_draw_text(text, x, y + 1);
        gfx_set_color(r, g, b);
        gfx_set_alpha(alpha);
    }
    font_draw_text(text, x, y);
    return 0;
}
