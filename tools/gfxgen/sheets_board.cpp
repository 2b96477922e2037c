// The pictures of the things on the board: commands, tokens, symbols, pads, specials, bonuses.
#include <cmath>

#include "canvas.h"
#include "sheets.h"
#include "things.h"

bool sheet_commands(const std::string& dir) {
    Sheet s(320, 320, 64, 64);
    for (int d = 0; d < 4; ++d) s.cell(d, [&](cairo_t* cr) { draw_arrow_plate(cr, d); });
    s.cell(4, [](cairo_t* cr) { draw_bridge_plate(cr); });
    s.cell(5, [](cairo_t* cr) { draw_generator_base(cr, 1); });
    s.cell(6, [](cairo_t* cr) { draw_generator_base(cr, 0); });
    s.cell(7, [](cairo_t* cr) { draw_trigger(cr, false); });
    s.cell(8, [](cairo_t* cr) { draw_trigger(cr, true); });
    s.cell(9, [](cairo_t* cr) { draw_out_base(cr, 0); });
    s.cell(10, [](cairo_t* cr) { draw_changer_base(cr); });
    s.cell(11, [](cairo_t* cr) { draw_out_base(cr, 1); });
    s.cell(12, [](cairo_t* cr) { draw_out_glow(cr); });
    // Bonus-game clock: its right half overlaps the left end of the timer bar.
    s.cell(13, [](cairo_t* cr) { draw_clock(cr, 30, 29, 22); });
    // Track of a timed command's clock bar: the game fills it from x 4, y 3, 56x5.
    s.cell(14, [](cairo_t* cr) {
        rounded_rect(cr, 2, 1, 60, 9, 4);
        set_colour(cr, pal::ink, 0.85);
        cairo_fill_preserve(cr);
        stroke_with(cr, pal::white, 1.2);
    });
    for (int k = 0; k < 5; ++k) s.cell(15 + k, [&](cairo_t* cr) { draw_changer_swirl(cr, k / 5.0); });
    for (int d = 0; d < 5; ++d) s.cell(20 + d, [&](cairo_t* cr) { draw_generator_mark(cr, d); });
    return s.save(dir + "/commands_644.png");
}

bool sheet_tokens(const std::string& dir) {
    // The bar shows these at half size, so they fill their cells and use heavy lines.
    Sheet s(256, 256, 64, 64);
    for (int d = 0; d < 4; ++d) s.cell(1 + d, [&](cairo_t* cr) { draw_arrow_plate(cr, d, 29); });
    s.cell(5, [](cairo_t* cr) { draw_bridge_plate(cr, 29); });
    // The clock mark of a timed token sits in the top-right corner, over the token's rim.
    s.cell(6, [](cairo_t* cr) { draw_clock(cr, 50, 14, 12.5); });
    // The pause picture of the pause screen.
    s.cell(10, [](cairo_t* cr) {
        circle(cr, 32, 32, 29);
        fill_and_outline(cr, pal::white, 3);
        circle(cr, 32, 32, 24);
        stroke_with(cr, pal::sky, 3);
        for (double x : {24.0, 40.0}) {
            rounded_rect(cr, x - 5, 18, 10, 28, 3);
            fill_and_outline(cr, rgb8(50, 110, 230), 2.5);
        }
    });
    // A socket of the glyph row, where a glyph gem sits once taken.
    s.cell(12, [](cairo_t* cr) {
        regular_polygon(cr, 32, 32, 28, 6, 0);
        set_colour(cr, pal::ink, 0.7);
        cairo_fill_preserve(cr);
        stroke_with(cr, pal::white, 3, 0.9);
        regular_polygon(cr, 32, 32, 21, 6, 0);
        stroke_with(cr, pal::white, 1.5, 0.35);
    });
    return s.save(dir + "/comandi.png");
}

bool sheet_shapes(const std::string& dir) {
    Sheet s(256, 128, 32, 32);
    // Colour symbols: the game draws them at an object's cell + (43, 32), so they sit in the
    // frame's top-left corner and land in the cell's lower-right corner.
    for (int c = 0; c < 5; ++c)
        s.cell(c, [&](cairo_t* cr) {
            colour_symbol_path(cr, c, 10, 10, 7);
            set_colour(cr, pal::white);
            cairo_fill_preserve(cr);
            stroke_with(cr, pal::ink, 1.8);
        });
    // Colour changer, second look: drawn at cell + (22, 18) at 1.4 times, so the frame point
    // (7, 10) is the cell centre. The symbol of the colour pulses and turns.
    for (int c = 0; c < 5; ++c)
        for (int j = 0; j < 4; ++j)
            s.cell(5 + c * 4 + j, [&](cairo_t* cr) {
                // A quarter of the symbol's own symmetry per frame, so the loop joins up.
                const double symmetry[5] = {360, 90, 120, 90, 72};
                const double r = 6.0 + 0.7 * std::sin(j * kPi / 2);
                colour_symbol_path(cr, c, 7.2, 10, r, j * symmetry[c] / 4);
                set_colour(cr, pal::white);
                cairo_fill_preserve(cr);
                stroke_with(cr, pal::ink, 1.4);
            });
    // Teleporter destination marker: a turning dashed ring; frame point (20, 20) lands on the
    // destination cell's centre.
    for (int j = 0; j < 4; ++j)
        s.cell(25 + j, [&](cairo_t* cr) {
            cairo_save(cr);
            cairo_translate(cr, 20, 20);
            cairo_rotate(cr, deg(j * 22.5));
            for (int i = 0; i < 4; ++i) {
                cairo_new_path(cr);
                cairo_arc(cr, 0, 0, 9.5, deg(i * 90 + 10), deg(i * 90 + 70));
                set_colour(cr, pal::ink);
                cairo_set_line_width(cr, 4.5);
                cairo_stroke_preserve(cr);
                set_colour(cr, pal::white);
                cairo_set_line_width(cr, 2.5);
                cairo_stroke(cr);
            }
            cairo_restore(cr);
            circle(cr, 20, 20, 2.5 + 0.5 * (j % 2));
            fill_and_outline(cr, pal::white, 1.2);
        });
    return s.save(dir + "/shapes.png");
}

bool sheet_teleporter(const std::string& dir) {
    Sheet s(256, 192, 64, 64);
    for (int k = 0; k < 11; ++k) s.cell(k, [&](cairo_t* cr) { draw_teleporter(cr, k / 11.0); });
    s.cell(11, [](cairo_t* cr) { draw_teleporter(cr, 0.0); });
    return s.save(dir + "/teleporter.png");
}

bool sheet_accelerator(const std::string& dir) {
    Sheet s(256, 256, 64, 64);
    for (int k = 0; k < 9; ++k) s.cell(k, [&](cairo_t* cr) { draw_accelerator(cr, k / 9.0, 0); });
    // Stills of the second look: 9 and 13 are the ones levels reach; the rest are spares.
    const int styles[7] = {2, 4, 5, 6, 3, 1, 1};
    for (int k = 9; k < 16; ++k) s.cell(k, [&](cairo_t* cr) { draw_accelerator(cr, 0.35, styles[k - 9]); });
    return s.save(dir + "/accelerator.png");
}

bool sheet_specials(const std::string& dir) {
    Sheet s(512, 384, 64, 64);
    for (int k = 0; k < 16; ++k) s.cell(k, [&](cairo_t* cr) { draw_board_arrow(cr, k / 4, k % 4); });
    // Spike trap: deadly in frames 18 to 20, so the spikes are fully out exactly there.
    const double spikes[7] = {0.0, 1.0, 1.0, 0.92, 0.4, 0.18, 0.06};
    for (int k = 0; k < 7; ++k) s.cell(17 + k, [&](cairo_t* cr) { draw_spike_trap(cr, spikes[k]); });
    // Flame trap: 24..28 coming on (28 burns). 29..31 are off and safe: a new trap rests on 29,
    // a trap going out passes 29 and 30 and rests on 31.
    const double flames[5] = {0.2, 0.4, 0.6, 0.8, 1.0};
    for (int k = 0; k < 5; ++k) s.cell(24 + k, [&](cairo_t* cr) { draw_flame_trap(cr, flames[k]); });
    for (int k = 0; k < 3; ++k) s.cell(29 + k, [&](cairo_t* cr) { draw_flame_trap(cr, 0.0, k < 2); });
    for (int g = 1; g <= 8; ++g) s.cell(31 + g, [&](cairo_t* cr) { draw_glyph(cr, g); });
    for (int k = 0; k < 8; ++k) s.cell(40 + k, [&](cairo_t* cr) { draw_wanderer(cr, k / 8.0); });
    return s.save(dir + "/enemy_all.png");
}

// ---------------------------------------------------------------------------------------------
namespace {

enum class Mood { helpful, treasure, neutral, bad, good };

Mood bonus_mood(int type) {
    switch (type) {
        case 8: case 9: return Mood::treasure;
        case 11: case 12: case 13: return Mood::neutral;
        case 16: return Mood::bad;
        case 17: return Mood::good;
        default: return Mood::helpful;
    }
}

// A tall magic card floating in its cell.
void bonus_card(cairo_t* cr, Mood mood) {
    Rgb top = rgb8(140, 120, 255), bottom = rgb8(70, 50, 190);
    if (mood == Mood::treasure) top = rgb8(255, 226, 90), bottom = rgb8(230, 140, 20);
    if (mood == Mood::neutral) top = rgb8(200, 190, 230), bottom = rgb8(130, 120, 170);
    if (mood == Mood::bad) top = rgb8(255, 120, 110), bottom = rgb8(190, 30, 40);
    if (mood == Mood::good) top = rgb8(120, 240, 130), bottom = rgb8(20, 150, 60);
    ellipse(cr, 16, 60, 10, 2.5);
    set_colour(cr, pal::ink, 0.3);
    cairo_fill(cr);
    glow(cr, 16, 31, 17, lighter(top, 0.5), 0.5);
    rounded_rect(cr, 3, 10, 26, 44, 6);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 10, 0, 54);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    stroke_with(cr, pal::ink, 2);
    rounded_rect(cr, 6, 13, 20, 38, 4);
    stroke_with(cr, pal::white, 1.2, 0.7);
    star_path(cr, 24, 10, 4.5, 1.6, 4);
    set_colour(cr, pal::white);
    cairo_fill(cr);
}

void small_creature(cairo_t* cr, double x, double y, double scale, int colour) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    draw_creature_body(cr, 0, colour, 0.0);
    draw_creature_eyes(cr, 0, 0, 0);
    cairo_restore(cr);
}

void plus_badge(cairo_t* cr, double x, double y) {
    circle(cr, x, y, 5);
    fill_and_outline(cr, pal::good, 1.4);
    cairo_move_to(cr, x - 2.8, y);
    cairo_line_to(cr, x + 2.8, y);
    cairo_move_to(cr, x, y - 2.8);
    cairo_line_to(cr, x, y + 2.8);
    stroke_with(cr, pal::white, 1.8);
}

void turn_arrow(cairo_t* cr, double cx, double cy, double r, double from, double to, Rgb c) {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, deg(from), deg(to));
    set_colour(cr, pal::ink);
    cairo_set_line_width(cr, 4.6);
    cairo_stroke_preserve(cr);
    set_colour(cr, c);
    cairo_set_line_width(cr, 2.6);
    cairo_stroke(cr);
    const double a = deg(to);
    const double hx = cx + r * std::cos(a), hy = cy + r * std::sin(a);
    cairo_save(cr);
    cairo_translate(cr, hx, hy);
    cairo_rotate(cr, a + kPi);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -4, 0);
    cairo_line_to(cr, 4, 0);
    cairo_line_to(cr, 0, -5);
    cairo_close_path(cr);
    cairo_restore(cr);
    fill_and_outline(cr, c, 1.2);
}

// The symbol of each bonus type, in the card's middle (about 22x30 around (16, 32)).
void bonus_symbol(cairo_t* cr, int type) {
    switch (type) {
        case 1: {   // everything slower: a snail
            ellipse(cr, 15, 40, 10, 3.5);
            fill_and_outline(cr, rgb8(180, 230, 140), 1.4);
            circle(cr, 14, 33, 7);
            fill_and_outline(cr, rgb8(240, 170, 80), 1.6);
            cairo_new_path(cr);
            for (int i = 0; i <= 24; ++i) {
                const double a = i * 0.5, r = 6 - i * 0.22;
                cairo_line_to(cr, 14 + r * std::cos(a), 33 + r * std::sin(a));
            }
            stroke_with(cr, pal::ink, 1.2);
            cairo_move_to(cr, 23, 38);
            cairo_line_to(cr, 25, 31);
            stroke_with(cr, pal::ink, 1.2);
            circle(cr, 25, 31, 1.4);
            set_colour(cr, pal::ink);
            cairo_fill(cr);
            break;
        }
        case 2:     // one more arrow token
            block_arrow(cr, 15, 33, 18, 0);
            fill_and_outline(cr, pal::orange, 1.8);
            plus_badge(cr, 22, 43);
            break;
        case 3:     // new tokens for the whole bar
            turn_arrow(cr, 16, 32, 8, 200, 340, pal::white);
            turn_arrow(cr, 16, 32, 8, 20, 160, pal::white);
            break;
        case 4:     // every exit takes every colour
            circle(cr, 16, 32, 8);
            set_colour(cr, pal::ink);
            cairo_set_line_width(cr, 6);
            cairo_stroke_preserve(cr);
            set_colour(cr, pal::white);
            cairo_set_line_width(cr, 3.5);
            cairo_stroke(cr);
            for (int c = 1; c < 5; ++c) {
                circle(cr, 16 + 4 * std::cos(deg(c * 90)), 32 + 4 * std::sin(deg(c * 90)), 1.8);
                set_colour(cr, pal::creature[c]);
                cairo_fill(cr);
            }
            break;
        case 5:     // clear the placed arrows
            block_arrow(cr, 16, 32, 18, 1);
            fill_and_outline(cr, pal::orange, 1.6);
            cairo_move_to(cr, 8, 24);
            cairo_line_to(cr, 24, 40);
            cairo_move_to(cr, 24, 24);
            cairo_line_to(cr, 8, 40);
            stroke_with(cr, pal::ink, 5);
            cairo_move_to(cr, 8, 24);
            cairo_line_to(cr, 24, 40);
            cairo_move_to(cr, 24, 24);
            cairo_line_to(cr, 8, 40);
            stroke_with(cr, pal::danger, 3);
            break;
        case 6:     // one more bridge
            for (int i = 0; i < 3; ++i) {
                rounded_rect(cr, 7, 24 + i * 6, 18, 5, 1.5);
                fill_and_outline(cr, pal::wood, 1.2);
            }
            plus_badge(cr, 23, 43);
            break;
        case 7:     // every creature turns round
            turn_arrow(cr, 16, 30, 7, 180, 360, pal::white);
            cairo_move_to(cr, 9, 30);
            cairo_line_to(cr, 9, 42);
            stroke_with(cr, pal::ink, 4.6);
            cairo_move_to(cr, 9, 30);
            cairo_line_to(cr, 9, 42);
            stroke_with(cr, pal::white, 2.6);
            break;
        case 8:     // points: a coin
            circle(cr, 16, 32, 9);
            fill_and_outline(cr, pal::gold, 1.8);
            circle(cr, 16, 32, 6.5);
            stroke_with(cr, rgb8(220, 150, 20), 1.2);
            star_path(cr, 16, 32, 5, 2.2, 5);
            set_colour(cr, rgb8(255, 250, 200));
            cairo_fill(cr);
            break;
        case 9:     // one more life
            heart_path(cr, 16, 33, 18);
            fill_and_outline(cr, pal::danger, 1.8);
            shine(cr, 12, 29, 3, 2, 0.8);
            break;
        case 10:    // everything faster
            bolt_path(cr, 16, 32, 24);
            fill_and_outline(cr, pal::gold, 1.8);
            break;
        case 11:    // a little luck and nothing more
            star_path(cr, 13, 30, 7, 2.5, 4);
            set_colour(cr, pal::white);
            cairo_fill(cr);
            star_path(cr, 21, 39, 4.5, 1.6, 4);
            cairo_fill(cr);
            break;
        case 12: case 13:   // a surprise
            centred_text(cr, "?", 16, 32, 22, pal::white, 1.6);
            break;
        case 14:    // every creature doubled
            small_creature(cr, 2, 22, 0.55, 1);
            small_creature(cr, 12, 27, 0.55, 1);
            break;
        case 15:    // doubled, turned round, in any colour
            small_creature(cr, 2, 20, 0.55, 2);
            small_creature(cr, 12, 28, 0.55, 3);
            turn_arrow(cr, 16, 26, 7, 200, 320, pal::white);
            break;
        case 16: case 17: {   // goal counters down (bad) or up (good)
            for (int i = 0; i < 3; ++i) {
                const double h = type == 16 ? 14 - i * 4 : 6 + i * 4;
                rounded_rect(cr, 6 + i * 7, 42 - h, 5.5, h, 1.5);
                fill_and_outline(cr, pal::white, 1.2);
            }
            block_arrow(cr, 23, 26, 11, type == 16 ? 2 : 0);
            fill_and_outline(cr, type == 16 ? rgb8(255, 230, 60) : pal::white, 1.4);
            break;
        }
        default: break;
    }
}

}  // namespace

bool sheet_bonus(const std::string& dir) {
    Sheet s(256, 256, 32, 64);
    for (int type = 1; type <= 17; ++type)
        s.cell(type, [&](cairo_t* cr) {
            bonus_card(cr, bonus_mood(type));
            bonus_symbol(cr, type);
        });
    return s.save(dir + "/bonus_12.png");
}
