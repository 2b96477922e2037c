// Particle pictures (all drawn centred on the particle) and the level-result pictures.
#include <cmath>
#include <functional>

#include "canvas.h"
#include "sheets.h"
#include "things.h"

namespace {

void sparkle(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha) {
    glow(cr, cx, cy, r, c, alpha * 0.7);
    star_path(cr, cx, cy, r * 0.8, r * 0.16, 4, 0);
    set_colour(cr, c, alpha);
    cairo_fill(cr);
    star_path(cr, cx, cy, r * 0.45, r * 0.12, 4, 45);
    set_colour(cr, c, alpha * 0.8);
    cairo_fill(cr);
}

void puff(cairo_t* cr, double cx, double cy, double r, double alpha) {
    const double parts[5][3] = {{0, 0, 1.0}, {-0.55, 0.2, 0.7}, {0.55, 0.25, 0.72}, {-0.2, -0.45, 0.66},
                                {0.3, -0.4, 0.6}};
    for (const auto& p : parts) {
        const double x = cx + p[0] * r, y = cy + p[1] * r, rr = p[2] * r * 0.75;
        cairo_pattern_t* g = cairo_pattern_create_radial(x - rr * 0.3, y - rr * 0.3, 0, x, y, rr);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, alpha);
        cairo_pattern_add_color_stop_rgba(g, 0.75, 0.86, 0.86, 0.92, alpha * 0.9);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.8, 0.8, 0.88, 0);
        cairo_set_source(cr, g);
        circle(cr, x, y, rr);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
}

}  // namespace

bool sheet_fx(const std::string& dir) {
    Sheet s(256, 256, 64, 64);
    // 0: a white sparkle that the game colours at random.
    s.cell(0, [](cairo_t* cr) { sparkle(cr, 32, 32, 26, pal::white, 1.0); });
    // 1: a dust puff.
    s.cell(1, [](cairo_t* cr) { puff(cr, 32, 32, 20, 0.85); });
    // 2: a falling tear drop that may spin.
    s.cell(2, [](cairo_t* cr) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 32, 14);
        cairo_curve_to(cr, 38, 26, 44, 32, 44, 39);
        cairo_curve_to(cr, 44, 46, 38, 51, 32, 51);
        cairo_curve_to(cr, 26, 51, 20, 46, 20, 39);
        cairo_curve_to(cr, 20, 32, 26, 26, 32, 14);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(20, 14, 44, 51);
        cairo_pattern_add_color_stop_rgba(p, 0, 0.8, 0.92, 1, 0.95);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.35, 0.6, 0.95, 0.95);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        stroke_with(cr, rgb8(40, 80, 160), 2, 0.8);
        ellipse(cr, 28, 38, 3, 5);
        set_colour(cr, pal::white, 0.8);
        cairo_fill(cr);
    });
    // 11: a white five-pointed star.
    s.cell(11, [](cairo_t* cr) {
        glow(cr, 32, 32, 30, pal::white, 0.6);
        star_path(cr, 32, 33, 22, 9.5, 5);
        set_colour(cr, pal::white);
        cairo_fill_preserve(cr);
        stroke_with(cr, pal::light_grey, 2);
    });
    // 12: a bright ring.
    s.cell(12, [](cairo_t* cr) {
        glow(cr, 32, 32, 31, pal::white, 0.35);
        circle(cr, 32, 32, 22);
        stroke_with(cr, pal::white, 6, 0.95);
        circle(cr, 32, 32, 22);
        stroke_with(cr, rgb8(255, 250, 180), 2.5);
    });
    return s.save(dir + "/FX_GLOBAL.png");
}

bool sheet_star(const std::string& dir) {
    Sheet s(256, 256, 64, 64);
    for (int k = 0; k < 16; ++k)
        s.cell(k, [&](cairo_t* cr) {
            const double t = k / 16.0;
            const double twinkle = 0.85 + 0.15 * std::cos(t * 2 * kPi);
            glow(cr, 32, 32, 30 * twinkle, rgb8(255, 240, 150), 0.55);
            // A five-pointed star turns one point's width over the loop, so it joins up.
            star_path(cr, 32, 32, 23 * twinkle, 10 * twinkle, 5, t * 72.0);
            cairo_pattern_t* p = cairo_pattern_create_radial(29, 28, 1, 32, 32, 24);
            cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 0.8);
            cairo_pattern_add_color_stop_rgb(p, 1, 1, 0.72, 0.1);
            cairo_set_source(cr, p);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(p);
            stroke_with(cr, rgb8(200, 110, 20), 2);
            // A glint that flashes once per loop.
            const double flash = std::max(0.0, std::sin(t * 2 * kPi));
            star_path(cr, 24, 22, 8 * flash + 0.1, 1.2, 4, 0);
            set_colour(cr, pal::white, flash);
            cairo_fill(cr);
        });
    return s.save(dir + "/star.png");
}

bool sheet_smoke(const std::string& dir) {
    Sheet s(128, 128, 32, 32);
    // 0..7: a puff of smoke that swells and thins out (frame 0 is never seen).
    for (int k = 0; k < 8; ++k)
        s.cell(k, [&](cairo_t* cr) { puff(cr, 16, 16, 6 + k * 0.95, 0.95 - k * 0.09); });
    // 8..15: teleport sparkles spreading out and fading.
    for (int k = 0; k < 8; ++k)
        s.cell(8 + k, [&](cairo_t* cr) {
            const double spread = 2 + k * 1.4, fade = 1.0 - k * 0.1;
            glow(cr, 16, 16, 6 + k, rgb8(120, 240, 255), 0.6 * fade);
            for (int i = 0; i < 5; ++i) {
                const double a = deg(i * 72 + k * 12);
                const Rgb c = (i % 2) ? rgb8(210, 160, 255) : rgb8(150, 250, 255);
                star_path(cr, 16 + spread * std::cos(a), 16 + spread * std::sin(a), 4.5 - k * 0.3, 1.2, 4);
                set_colour(cr, c, fade);
                cairo_fill(cr);
            }
        });
    return s.save(dir + "/smoke_1.png");
}

bool sheet_arrived(const std::string& dir) {
    Sheet s(384, 64, 64, 64);
    // A happy ring of light growing out of the exit (frame 0 is never seen).
    for (int k = 0; k < 6; ++k)
        s.cell(k, [&](cairo_t* cr) {
            const double t = k / 5.0, r = 8 + t * 20, fade = 1.0 - t * 0.6;
            glow(cr, 32, 32, r + 4, rgb8(255, 255, 200), 0.5 * fade);
            circle(cr, 32, 32, r);
            stroke_with(cr, rgb8(255, 230, 90), 4 - t * 2, fade);
            for (int i = 0; i < 6; ++i) {
                const double a = deg(i * 60 + k * 10);
                star_path(cr, 32 + r * std::cos(a), 32 + r * std::sin(a), 5 - t * 2, 1.5, 4);
                set_colour(cr, pal::white, fade);
                cairo_fill(cr);
            }
        });
    return s.save(dir + "/arrived.png");
}

// The result screen zooms its picture from a tenth of its size to about seven times it, so
// near the end only the middle, about 90 x 68 of the 128 x 128, is on the screen, magnified.
// Each picture carries its meaning in one bold sign inside that middle: a tick for a completed
// level, a cross for a failed one, a broken heart (no lives left) for game over; no words, since
// the screen shows the picture in every language. Flat colours and thick outlines only, so the
// sign stays sharp when magnified, and no soft glow, which would spread into a blurred disc.
namespace {

// A round badge filling the frame: its rim goes off the screen first, the sign inside stays.
void result_badge(cairo_t* cr, Rgb face, Rgb rim) {
    circle(cr, 64, 64, 61);
    set_colour(cr, pal::ink);
    cairo_fill(cr);
    circle(cr, 64, 64, 55);
    set_colour(cr, rim);
    cairo_fill(cr);
    circle(cr, 64, 64, 47);
    fill_and_outline(cr, face, 3);
}

// A stroked path drawn three times: a dark edge, the colour, and a light line along its top.
void bold_stroke(cairo_t* cr, const std::function<void()>& path, double width, Rgb colour) {
    path();
    stroke_with(cr, pal::ink, width + 8);
    path();
    stroke_with(cr, colour, width);
}

}  // namespace

bool sheet_result(const std::string& dir) {
    Sheet s(256, 256, 128, 128);
    // 0: game over, a broken heart on a dark badge: the lives are gone.
    s.cell(0, [](cairo_t* cr) {
        result_badge(cr, rgb8(70, 52, 96), rgb8(120, 100, 140));
        const double crack[6][2] = {{64, 40}, {56, 55}, {71, 66}, {57, 79}, {67, 90}, {64, 102}};
        for (int side : {-1, 1}) {
            cairo_save(cr);
            // Each half leans out a little from the foot of the crack.
            cairo_translate(cr, 64 + side * 3, 96);
            cairo_rotate(cr, side * deg(9));
            cairo_translate(cr, -64, -96);
            cairo_new_path(cr);
            cairo_move_to(cr, 64 + side * 64, 0);
            cairo_line_to(cr, 64, 0);
            for (const auto& p : crack) cairo_line_to(cr, p[0], p[1]);
            cairo_line_to(cr, 64, 128);
            cairo_line_to(cr, 64 + side * 64, 128);
            cairo_close_path(cr);
            cairo_clip(cr);
            heart_path(cr, 64, 67, 74);
            set_colour(cr, pal::ink);
            cairo_set_line_width(cr, 10);
            cairo_stroke_preserve(cr);
            set_colour(cr, rgb8(232, 62, 86));
            cairo_fill(cr);
            cairo_new_path(cr);
            for (const auto& q : crack) cairo_line_to(cr, q[0], q[1]);
            stroke_with(cr, pal::ink, 5);
            cairo_restore(cr);
        }
        // A flat highlight on the left lobe.
        ellipse(cr, 43, 53, 8, 5);
        set_colour(cr, rgb8(255, 170, 180));
        cairo_fill(cr);
    });
    // 1: level complete, a green tick on a golden badge.
    s.cell(1, [](cairo_t* cr) {
        // A rosette of points round the badge, cut off first as it grows.
        star_path(cr, 64, 64, 63, 53, 16);
        set_colour(cr, pal::ink);
        cairo_fill(cr);
        star_path(cr, 64, 64, 59, 50, 16);
        set_colour(cr, rgb8(255, 178, 40));
        cairo_fill(cr);
        circle(cr, 64, 64, 47);
        fill_and_outline(cr, rgb8(255, 222, 90), 3);
        auto tick = [cr] {
            cairo_new_path(cr);
            cairo_move_to(cr, 38, 66);
            cairo_line_to(cr, 56, 84);
            cairo_line_to(cr, 90, 44);
        };
        bold_stroke(cr, tick, 15, pal::good);
    });
    // 2: level failed, a white cross on a red badge.
    s.cell(2, [](cairo_t* cr) {
        result_badge(cr, rgb8(226, 58, 52), rgb8(255, 150, 110));
        auto cross = [cr] {
            cairo_new_path(cr);
            cairo_move_to(cr, 44, 44);
            cairo_line_to(cr, 84, 84);
            cairo_move_to(cr, 84, 44);
            cairo_line_to(cr, 44, 84);
        };
        bold_stroke(cr, cross, 15, pal::white);
    });
    // 3: the light disc of the darkness: clear in the middle, solid from radius 64 and in the corners.
    s.cell(3, [](cairo_t* cr) {
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_pattern_t* p = cairo_pattern_create_radial(64, 64, 0, 64, 64, 64);
        cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
        // Solid a little inside radius 64, so no light seeps out where the game's black
        // rectangles take over.
        cairo_pattern_add_color_stop_rgba(p, 50.0 / 64, 0, 0, 0, 0);
        cairo_pattern_add_color_stop_rgba(p, 56.0 / 64, 0, 0, 0, 0.55);
        cairo_pattern_add_color_stop_rgba(p, 61.0 / 64, 0, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 1);
        cairo_set_source(cr, p);
        circle(cr, 64, 64, 64);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    });
    return s.save(dir + "/result.png");
}
