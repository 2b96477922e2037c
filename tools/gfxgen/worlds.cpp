// The ten world backgrounds, 640x480 and opaque. They fill the play screen, show through every
// hole and beyond the map, and wrap at their edges.
#include <cmath>
#include <functional>
#include <string>

#include "canvas.h"
#include "sheets.h"

namespace {

// Paints each background with cairo from back to front: a base coat over the whole canvas, then
// scattered or fixed shapes that cover what lies under them. Scatter positions come from an Rng
// built inside each painter with its own number, so the painters share no state and may run in any
// order. Many shapes go through wrapped, which calls a lambda once per visible copy; sizes and
// colours are picked before that call so that the copies match. sheet_worlds runs the painters one
// after another, each on a fresh Sheet, and saves the results as numbered PNG files.
constexpr int W = 640, H = 480;

void vertical_gradient(cairo_t* cr, Rgb top, Rgb bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, H);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    // The context holds its own reference to the source pattern, so this drops only the one taken
    // at creation; without it every call would leak a pattern.
    cairo_pattern_destroy(p);
}

// Draws a thing at (x, y) and again wherever it crosses an edge, so the picture wraps.
void wrapped(double x, double y, double reach, const std::function<void(double, double)>& draw) {
    // One step each way is enough while the centre lies on the canvas and reach stays below H; the
    // largest reach used here is 220.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            const double px = x + dx * W, py = y + dy * H;
            // Skips copies whose square of half-width reach misses the canvas, so reach must cover
            // the whole drawn shape or a sliver goes missing at the far edge. With x = 630 and
            // reach 20, the copy at -10 still touches the left edge and is drawn, while the one at
            // 1270 is skipped.
            if (px + reach < 0 || px - reach > W || py + reach < 0 || py - reach > H) continue;
            draw(px, py);
        }
}

// Builds the cloud from six overlapping discs, given as offset and size in units of s. Each disc
// is filled on its own, so a translucent alpha builds up where they overlap. The widest point is
// 0.9 + 0.75 * 0.75 = about 1.46 s from the centre, which the caller's reach of 2 s must cover.
void cloud(cairo_t* cr, double x, double y, double s, double alpha) {
    const double parts[6][3] = {{0, 0, 1}, {-0.9, 0.25, 0.7}, {0.9, 0.25, 0.75}, {-0.4, -0.45, 0.7},
                                {0.45, -0.35, 0.62}, {0, 0.35, 0.8}};
    for (const auto& p : parts) {
        circle(cr, x + p[0] * s, y + p[1] * s, p[2] * s * 0.75);
        set_colour(cr, pal::white, alpha);
        cairo_fill(cr);
    }
}

void world_sky(cairo_t* cr) {
    vertical_gradient(cr, rgb8(90, 170, 255), rgb8(190, 230, 255));
    Rng rng(10);
    for (int i = 0; i < 14; ++i) {
        // The declarators run left to right, so reordering them hands the random values to
        // different variables and changes the picture.
        const double x = rng.uniform(0, W), y = rng.uniform(0, H), s = rng.uniform(25, 55);
        wrapped(x, y, s * 2, [&](double px, double py) { cloud(cr, px, py, s, 0.85); });
    }
}

void world_sunset(cairo_t* cr) {
    vertical_gradient(cr, rgb8(255, 120, 90), rgb8(255, 210, 120));
    Rng rng(11);
    glow(cr, 320, 300, 260, rgb8(255, 250, 190), 0.8);
    for (int i = 0; i < 9; ++i) {
        const double x = rng.uniform(0, W), y = rng.uniform(0, H), w = rng.uniform(80, 200);
        const double h = rng.uniform(6, 12);
        // The reach w serves both axes, since h is at most 12 and w at least 80.
        wrapped(x, y, w, [&](double px, double py) {
            ellipse(cr, px, py, w, h);
            set_colour(cr, rgb8(255, 170, 160), 0.6);
            cairo_fill(cr);
        });
    }
}

void world_sea(cairo_t* cr) {
    vertical_gradient(cr, rgb8(30, 150, 200), rgb8(10, 50, 120));
    // Light rays from the surface, and bubbles rising.
    for (int i = 0; i < 7; ++i) {
        // The rays start about 91 apart and are 80 wide at the bottom, so neighbours never overlap
        // and the faint white stays even.
        const double x = i * W / 7.0 + 30;
        cairo_move_to(cr, x - 25, 0);
        cairo_line_to(cr, x + 25, 0);
        cairo_line_to(cr, x + 90, H);
        cairo_line_to(cr, x + 10, H);
        cairo_close_path(cr);
        set_colour(cr, pal::white, 0.06);
        cairo_fill(cr);
    }
    Rng rng(12);
    for (int i = 0; i < 70; ++i) {
        const double x = rng.uniform(0, W), y = rng.uniform(0, H), r = rng.uniform(2, 9);
        wrapped(x, y, r, [&](double px, double py) {
            circle(cr, px, py, r);
            stroke_with(cr, rgb8(200, 240, 255), 1.5, 0.55);
            // The highlight ends about 0.75 r from the bubble's centre, so it stays inside the
            // rim.
            circle(cr, px - r * 0.35, py - r * 0.35, r * 0.25);
            set_colour(cr, pal::white, 0.6);
            cairo_fill(cr);
        });
    }
}

void world_night(cairo_t* cr) {
    vertical_gradient(cr, rgb8(14, 18, 60), rgb8(50, 40, 110));
    Rng rng(13);
    for (int i = 0; i < 160; ++i) {
        const double x = rng.uniform(0, W), y = rng.uniform(0, H), r = rng.uniform(0.8, 2.2);
        circle(cr, x, y, r);
        // Takes a fourth random value per star; the larger stars below continue the same sequence,
        // so changing the 160 moves them too.
        set_colour(cr, pal::white, rng.uniform(0.5, 1.0));
        cairo_fill(cr);
    }
    for (int i = 0; i < 10; ++i) {
        const double x = rng.uniform(0, W), y = rng.uniform(0, H);
        wrapped(x, y, 12, [&](double px, double py) {
            star_path(cr, px, py, 7, 1.6, 4);
            set_colour(cr, rgb8(255, 250, 200));
            cairo_fill(cr);
        });
    }
    // The glow goes down before the moon's disc, which then covers its bright middle. Both lie
    // wholly on the canvas and need no wrapped copies.
    glow(cr, 480, 120, 90, rgb8(255, 250, 210), 0.5);
    circle(cr, 480, 120, 38);
    set_colour(cr, rgb8(255, 248, 210));
    cairo_fill(cr);
    circle(cr, 466, 110, 7);
    circle(cr, 492, 132, 5);
    set_colour(cr, rgb8(230, 220, 180));
    cairo_fill(cr);
}

void world_forest(cairo_t* cr) {
    vertical_gradient(cr, rgb8(30, 90, 50), rgb8(16, 50, 30));
    Rng rng(14);
    for (int i = 0; i < 60; ++i) {
        const double x = rng.uniform(0, W), y = rng.uniform(0, H), s = rng.uniform(14, 34);
        const double a = rng.uniform(0, 360);
        const Rgb c = mix(rgb8(50, 140, 60), rgb8(120, 200, 80), rng.uniform(0, 1));
        wrapped(x, y, s, [&](double px, double py) {
            cairo_save(cr);
            cairo_translate(cr, px, py);
            cairo_rotate(cr, deg(a));
            cairo_new_sub_path(cr);
            cairo_move_to(cr, 0, -s);
            cairo_curve_to(cr, s * 0.6, -s * 0.4, s * 0.6, s * 0.4, 0, s);
            cairo_curve_to(cr, -s * 0.6, s * 0.4, -s * 0.6, -s * 0.4, 0, -s);
            cairo_close_path(cr);
            // Cairo stores path points already transformed and does not save the path with the
            // state, so the rotated leaf survives this restore and can be filled after it.
            cairo_restore(cr);
            set_colour(cr, c, 0.6);
            cairo_fill(cr);
        });
    }
    for (int i = 0; i < 30; ++i) {                      // fireflies
        const double x = rng.uniform(0, W), y = rng.uniform(0, H);
        glow(cr, x, y, 9, rgb8(240, 255, 140), 0.8);
    }
}

void world_desert(cairo_t* cr) {
    vertical_gradient(cr, rgb8(255, 220, 140), rgb8(230, 160, 80));
    Rng rng(15);
    // Rows of dunes, each row a wave that repeats across the width.
    for (int row = 0; row < 7; ++row) {
        const double base = row * 75 + 20, amp = 18 + row * 2, phase = rng.uniform(0, 2 * kPi);
        cairo_move_to(cr, 0, base);
        // The sine makes two full turns over W, so the heights at x = 0 and x = 640 agree whatever
        // the phase. W must stay a multiple of the step 8 for the last point to land on the right
        // edge.
        for (int x = 0; x <= W; x += 8)
            cairo_line_to(cr, x, base + amp * std::sin(x * 2 * kPi / W * 2 + phase));
        // The lower edge sits 60 below base, more than the largest amp of 30, so the wave never
        // crosses it.
        cairo_line_to(cr, W, base + 60);
        cairo_line_to(cr, 0, base + 60);
        cairo_close_path(cr);
        set_colour(cr, mix(rgb8(250, 200, 110), rgb8(215, 140, 70), row / 7.0), 0.7);
        cairo_fill(cr);
    }
    glow(cr, 140, 90, 80, rgb8(255, 255, 220), 0.7);
}

void world_ice(cairo_t* cr) {
    vertical_gradient(cr, rgb8(200, 240, 255), rgb8(140, 200, 240));
    Rng rng(16);
    for (int i = 0; i < 40; ++i) {
        const double x = rng.uniform(0, W), y = rng.uniform(0, H), s = rng.uniform(5, 14);
        wrapped(x, y, s, [&](double px, double py) {
            // Three lines through the centre at 0, 60 and 120 degrees give six arms.
            for (int k = 0; k < 3; ++k) {
                const double a = deg(k * 60);
                cairo_move_to(cr, px - s * std::cos(a), py - s * std::sin(a));
                cairo_line_to(cr, px + s * std::cos(a), py + s * std::sin(a));
            }
            stroke_with(cr, pal::white, 2, 0.9);
        });
    }
    for (int i = 0; i < 120; ++i) {
        circle(cr, rng.uniform(0, W), rng.uniform(0, H), rng.uniform(1, 2.5));
        set_colour(cr, pal::white, 0.8);
        cairo_fill(cr);
    }
}

void world_lava(cairo_t* cr) {
    vertical_gradient(cr, rgb8(90, 20, 20), rgb8(40, 10, 16));
    Rng rng(17);
    for (int i = 0; i < 22; ++i) {
        const double x = rng.uniform(0, W), y = rng.uniform(0, H), r = rng.uniform(18, 48);
        // The glow reaches furthest, so its radius sets the reach; the smaller core is filled over
        // it.
        wrapped(x, y, r * 1.5, [&](double px, double py) {
            glow(cr, px, py, r * 1.5, rgb8(255, 120, 30), 0.55);
            ellipse(cr, px, py, r * 0.7, r * 0.45);
            set_colour(cr, rgb8(255, 190, 60), 0.85);
            cairo_fill(cr);
        });
    }
    for (int i = 0; i < 40; ++i) {                      // embers
        circle(cr, rng.uniform(0, W), rng.uniform(0, H), rng.uniform(1, 2.5));
        set_colour(cr, rgb8(255, 220, 120), 0.9);
        cairo_fill(cr);
    }
}

void world_candy(cairo_t* cr) {
    vertical_gradient(cr, rgb8(255, 190, 225), rgb8(250, 150, 200));
    // Diagonal stripes that meet themselves across the edges (period 640 / 10).
    for (int k = -10; k < 20; ++k) {
        cairo_move_to(cr, k * 64.0, 0);
        cairo_line_to(cr, k * 64.0 + 32, 0);
        // The lower end lies H to the left of the upper one, so k must run well past 10 to fill
        // the lower right corner: k = 17 starts at x = 1088 and arrives at 608 to 640.
        cairo_line_to(cr, k * 64.0 + 32 - H, H);
        cairo_line_to(cr, k * 64.0 - H, H);
        cairo_close_path(cr);
        set_colour(cr, pal::white, 0.18);
        cairo_fill(cr);
    }
    Rng rng(18);
    const Rgb dots[4] = {rgb8(120, 220, 255), rgb8(255, 240, 120), rgb8(160, 240, 160), rgb8(255, 255, 255)};
    for (int i = 0; i < 50; ++i) {
        const double x = rng.uniform(0, W), y = rng.uniform(0, H), r = rng.uniform(4, 10);
        // The bounds must match the four entries of dots; change them together.
        const Rgb c = dots[rng.range(0, 3)];
        wrapped(x, y, r, [&](double px, double py) {
            circle(cr, px, py, r);
            set_colour(cr, c, 0.85);
            cairo_fill(cr);
        });
    }
}

void world_space(cairo_t* cr) {
    set_colour(cr, rgb8(20, 8, 40));
    cairo_paint(cr);
    Rng rng(19);
    for (int i = 0; i < 8; ++i) {                       // nebula clouds
        const double x = rng.uniform(0, W), y = rng.uniform(0, H), r = rng.uniform(120, 220);
        // Odd i gives magenta and even i blue, four clouds of each.
        const Rgb c = i % 2 ? rgb8(200, 60, 200) : rgb8(60, 90, 230);
        wrapped(x, y, r, [&](double px, double py) { glow(cr, px, py, r, c, 0.35); });
    }
    for (int i = 0; i < 140; ++i) {
        circle(cr, rng.uniform(0, W), rng.uniform(0, H), rng.uniform(0.7, 1.8));
        set_colour(cr, pal::white, rng.uniform(0.4, 1.0));
        cairo_fill(cr);
    }
    // A ringed planet.
    circle(cr, 150, 330, 44);
    // The gradient runs diagonally through the planet's centre, pale at the upper left and dark at
    // the lower right. Setting a source leaves the current path alone, so the circle is still
    // there to fill.
    cairo_pattern_t* p = cairo_pattern_create_linear(110, 290, 190, 370);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.75, 0.45);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.75, 0.35, 0.3);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Drawn after the planet, so the whole ring passes over the disc.
    ellipse(cr, 150, 330, 78, 16);
    stroke_with(cr, rgb8(255, 230, 180), 5, 0.8);
    circle(cr, 520, 100, 16);
    set_colour(cr, rgb8(120, 230, 210));
    cairo_fill(cr);
}

}  // namespace

bool sheet_worlds(const std::string& dir) {
    // The position in this array becomes the number in the file name: world_sky is world_0.png and
    // world_space is world_9.png. Reordering it swaps the pictures behind the numbers.
    void (*const worlds[10])(cairo_t*) = {world_sky,    world_sunset, world_sea,   world_night, world_forest,
                                          world_desert, world_ice,    world_lava,  world_candy, world_space};
    bool ok = true;
    for (int w = 0; w < 10; ++w) {
        Sheet s(W, H, W, H);
        s.whole(worlds[w]);
        // save stands before && ok so that it runs even after an earlier failure; the other way
        // round, one failed file would stop all later ones from being written.
        ok = s.save(dir + "/world_" + std::to_string(w) + ".png") && ok;
    }
    return ok;
}
