#include "widgets/text.h"

#include "platform/font.h"
#include "platform/gfx.h"
#include "platform/handles.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/str.h"
#include "platform/sys.h"
#include "services/display.h"
#include "services/frame_clock.h"
#include "services/resources.h"
#include "services/texts.h"

int ok_button_x = 0;
int ok_button_y = 0;
tbox_play_screen box_play_screen;

int draw_text(const std::string& text, int x, int y, int center, int outline) {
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

int show_hint(const std::string& text, int x, int y) {
    if (box_play_screen.under_hint) box_play_screen.under_hint();
    const int start = frame_clock_pause();

    // Keep the box away from the point the hand shows.
    const int top = y > 240 ? 10 : 300;
    img_draw(rt_handle_resolve(hand_image), x, y, 2);

    gfx_set_blend(3);
    gfx_set_color(255, 255, 255);
    img_draw_stretched(rt_handle_resolve(parchment_image), 10, top, 400, 145, 0);

    // Every '|' ends a line; an empty piece still takes its row.
    gfx_set_color(0, 0, 255);
    const std::string pieces = text + "|";
    int line = 1;
    size_t from = 0;
    for (size_t bar = pieces.find('|'); bar != std::string::npos; bar = pieces.find('|', from)) {
        draw_text(pieces.substr(from, bar - from), 75, top + 20 * line, 0, 0);
        ++line;
        from = bar + 1;
    }
    gfx_set_color(40, 40, 40);
    draw_text(lang_text[33], 75, top + 120, 0, 0);

    gfx_flip(-1);
    inp_wait_click();
    // The time the hint was up counts neither for the level nor for the objects.
    if (box_play_screen.hint_closed) box_play_screen.hint_closed(sys_time_ms() - start);
    return 0;
}

int show_message_box(int x, int y, const std::vector<std::string>& lines, int unused_time,
                     int unused_flag) {
    (void)unused_time;
    (void)unused_flag;
    inp_clear_mouse();
    inp_clear_keys();
    inp_move_pointer(screen_center_x, screen_center_y);

    const int n = static_cast<int>(lines.size());
    for (;;) {
        // The board behind the box keeps its own small font: with the large one still selected
        // from the pass before, the token bar's score would run out of its panel.
        font_select(font_small);
        if (box_play_screen.redraw) box_play_screen.redraw();
        font_select(font_large);
        gfx_set_blend(3);
        gfx_set_color(255, 255, 255);
        img_draw_stretched(rt_handle_resolve(parchment_image), x, y - 20, 400, 25 * n + 105, 0);

        gfx_set_alpha(1.0);
        gfx_set_color(255, 255, 255);
        for (int i = 0; i < n; ++i) draw_text(lines[i], x, y + 25 * i, 1, 0);
        const int closed = ok_button(screen_center_x, y + 25 * n + 25);
        gfx_flip(-1);
        if (closed) break;
    }
    font_select(font_small);
    return 0;
}

int ok_button(int cx, int y) {
    ok_button_x = cx;
    ok_button_y = y;
    const TImageRef hand = rt_handle_resolve(hand_image);
    gfx_set_color(255, 255, 255);
    const int px = inp_pointer_x();
    const int py = inp_pointer_y();
    img_draw(hand, cx - 32, y, 3);
    img_draw(hand, px, py, 1);

    // Only the upper half of the 64 x 64 frame is the button.
    const bool inside = cx - 32 < px && px < cx + 32 && y < py && py < y + 32;
    const int clicks = inp_button_clicks(1);
    return clicks != 0 && inside ? 1 : 0;
}

std::string pad_number(int n, int width) {
    const std::string text = std::string(11, ' ') + str_from_int(n);
    if (width <= 0) return "";
    if (static_cast<size_t>(width) >= text.size()) return text;
    return text.substr(text.size() - static_cast<size_t>(width));
}
