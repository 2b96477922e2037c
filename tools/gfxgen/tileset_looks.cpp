// The looks of the later tile sets: ice, basalt, candy and metal. They keep the frames of the
// common layout (tilesets.cpp) and the places of its decorations, so a level drawn for one set
// reads the same in another; only the floor's grain, the cliff faces and some decorations change.
#include <cmath>

#include "canvas.h"
#include "tileset_theme.h"

namespace {

// A fixed pseudo-random value 0..1 for a point of the cell, so that a shape cut by the cell edge
// gets the same shade on both neighbours.
double shade_at(double x, double y, uint32_t salt) {
    uint32_t h = static_cast<uint32_t>(std::lround(x) * 73856093) ^ static_cast<uint32_t>(std::lround(y) * 19349663) ^
                 (salt * 83492791u);
    // The multiplications leave most of the mixing in the high bits, while the result is read from
    // the low 16. The shifts fold the high half down, so that neighbouring points do not get
    // related shades.
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // The low 16 bits run from 0 to 65535, so both 0.0 and 1.0 can come out.
    return (h & 0xffff) / 65535.0;
}

// --- floors ----------------------------------------------------------------------------------

void ice_floor(cairo_t* cr, Rgb c, Rng& rng) {
    // A block of clear ice: a lighter rim, a glossy streak and a sprinkle of frost.
    rounded_rect(cr, 2.5, 2.5, 59, 59, 7);
    // The rim is 2 wide on a box from 2.5 to 61.5, so it ends at 62.5 and leaves the column and
    // row at 63 to 64 free for the faint cell line that the caller strokes afterwards.
    stroke_with(cr, lighter(c, 0.35), 2, 0.6);
    // These ranges keep both streaks inside the cell: the long one ends at most at x 48 and at
    // least at y 12, and the short one starts at most at y 54. The two numbers are drawn before
    // the frost, so a given seed gives the same streak however many specks follow.
    const double x = rng.uniform(10, 30), y = rng.uniform(30, 52);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + 18, y - 18);
    stroke_with(cr, pal::white, 3.5, 0.32);
    cairo_move_to(cr, x + 8, y + 2);
    cairo_line_to(cr, x + 18, y - 8);
    stroke_with(cr, pal::white, 2, 0.25);
    for (int i = 0; i < 9; ++i) {
        circle(cr, rng.uniform(6, 58), rng.uniform(6, 58), rng.uniform(0.7, 1.5));
        set_colour(cr, pal::white, 0.55);
        cairo_fill(cr);
    }
}

// Adds a closed hexagon to the path and leaves the filling to the caller. The first corner is at
// 90 degrees, so it stands on a point, and the factor 1.15 stretches it upright: with r 16.2 it
// reaches about 14 to each side and 18.6 up and down.
void hexagon(cairo_t* cr, double cx, double cy, double r) {
    // Without a current point the first cairo_line_to acts as a move, so no line is dragged in
    // from an earlier shape.
    cairo_new_sub_path(cr);
    for (int i = 0; i < 6; ++i) {
        const double a = deg(90 + i * 60);
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a) * 1.15);
    }
    cairo_close_path(cr);
}

// The dark fill is what remains visible between the hexagons as their joints. It also covers
// whatever the caller painted before.
void basalt_floor(cairo_t* cr, Rgb c) {
    // Column tops in a honeycomb whose half cells meet their neighbours' halves at the cell edge.
    fill_rect(cr, 0, 0, 64, 64, darker(c, 0.42));
    // Centres may lie on or outside the cell edge: those at x 0 and x 64 are the two halves of one
    // column, split between neighbouring cells.
    const double centres[7][2] = {{16, 16}, {48, 16}, {0, 48}, {32, 48}, {64, 48}, {0, -16}, {64, -16}};
    for (const auto& p : centres) {
        // The second pass repeats the centres one cell lower, so (16, 16) also gives (16, 80),
        // whose tip reaches up to about y 61. It turns (0, -16) into (0, 48) a second time; the
        // opaque fill in the same shade covers the first one, so its highlight is not doubled.
        for (double dy : {0.0, 64.0}) {
            const double cx = p[0], cy = p[1] + dy;
            // A column centred at y 112 starts near y 93, well below the cell, so it is skipped.
            if (cy > 90) continue;
            // Both coordinates are wrapped into 0..64 before the shade is looked up, so x 64
            // becomes 0 and y 80 becomes 16, and the halves of a cut column agree. The added 64
            // keeps the -16 row positive, since fmod keeps the sign of its first argument.
            const double s = shade_at(std::fmod(cx, 64.0), std::fmod(cy + 64.0, 64.0), 7);
            hexagon(cr, cx, cy, 16.2);
            set_colour(cr, mix(darker(c, 0.06), lighter(c, 0.1), s));
            cairo_fill(cr);
            cairo_new_path(cr);
            // Angles grow clockwise on the canvas because y points down, so 200 to 290 degrees is
            // the upper left of the column top, just past its highest point.
            cairo_arc(cr, cx, cy, 11, deg(200), deg(290));
            stroke_with(cr, pal::white, 1.6, 0.16);
        }
    }
}

void candy_floor(cairo_t* cr, Rgb c) {
    // Four squares of a chocolate bar, each raised with a lit and a shaded bevel.
    fill_rect(cr, 0, 0, 64, 64, darker(c, 0.3));
    // Integer division gives the row and the remainder the column, so i 3 lands at (32, 32). The 2
    // pixel inset leaves a groove of 4 between squares, and also between the outer squares of two
    // adjoining cells.
    for (int i = 0; i < 4; ++i) {
        const double x = (i % 2) * 32, y = (i / 2) * 32;
        rounded_rect(cr, x + 2, y + 2, 28, 28, 3);
        set_colour(cr, c);
        cairo_fill(cr);
        // Left and top edges are lit here, right and bottom are shaded below, which puts the light
        // at the upper left.
        cairo_move_to(cr, x + 3, y + 28);
        cairo_line_to(cr, x + 3, y + 3);
        cairo_line_to(cr, x + 28, y + 3);
        stroke_with(cr, lighter(c, 0.3), 2);
        cairo_move_to(cr, x + 29, y + 4);
        cairo_line_to(cr, x + 29, y + 29);
        cairo_line_to(cr, x + 4, y + 29);
        stroke_with(cr, darker(c, 0.25), 2);
        rounded_rect(cr, x + 8, y + 8, 16, 16, 3);
        set_colour(cr, lighter(c, 0.06));
        cairo_fill(cr);
    }
}

void metal_floor(cairo_t* cr, Rgb c) {
    // A tread plate: raised diamond dashes between four rivets and a bevelled rim.
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i) {
            const double x = 8 + i * 12, y = 8 + j * 12;
            // The sign flips the slant from one dash to the next like a chessboard: where i + j is
            // odd the dash rises to the right, otherwise it falls.
            const double d = ((i + j) % 2) ? 1 : -1;
            // The dark copy sits one pixel lower and goes first, so it shows as a shadow under the
            // light dash.
            cairo_move_to(cr, x - 3, y + 3 * d + 1);
            cairo_line_to(cr, x + 3, y - 3 * d + 1);
            stroke_with(cr, darker(c, 0.3), 2.4);
            cairo_move_to(cr, x - 3, y + 3 * d);
            cairo_line_to(cr, x + 3, y - 3 * d);
            stroke_with(cr, lighter(c, 0.35), 2.4);
        }
    cairo_move_to(cr, 1.5, 62);
    cairo_line_to(cr, 1.5, 1.5);
    cairo_line_to(cr, 62, 1.5);
    stroke_with(cr, lighter(c, 0.4), 2);
    // The rivets come after the dashes because the corner dashes, centred on 8 and 56, run under
    // them.
    for (double x : {5.0, 59.0})
        for (double y : {5.0, 59.0}) {
            circle(cr, x, y, 2.4);
            fill_and_outline(cr, lighter(c, 0.3), 1, darker(c, 0.45));
        }
}

// --- small things ------------------------------------------------------------------------------

void ice_crystal(cairo_t* cr, const Theme& t, double x, double y, double h) {
    // Three spikes stand on the base line y. With h 20 the middle one is 20 tall and the outer
    // ones 13, their feet 4.4 to each side and their tips 10, so the cluster fans out to 20 wide.
    for (int i = -1; i <= 1; ++i) {
        const double tall = h * (i == 0 ? 1.0 : 0.65), lean = i * h * 0.28;
        cairo_new_sub_path(cr);
        cairo_move_to(cr, x + i * h * 0.22 - h * 0.13, y);
        cairo_line_to(cr, x + i * h * 0.22 + lean, y - tall);
        cairo_line_to(cr, x + i * h * 0.22 + h * 0.13, y);
        cairo_close_path(cr);
        fill_and_outline(cr, i == 0 ? t.flower : lighter(t.flower, 0.4), 1.2, darker(t.cliff, 0.2));
    }
}

void snowflake(cairo_t* cr, double x, double y, double r, Rgb c) {
    for (int k = 0; k < 3; ++k) {
        const double a = deg(k * 60 + 90);
        cairo_move_to(cr, x - r * std::cos(a), y - r * std::sin(a));
        cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
    }
    stroke_with(cr, pal::ink, 3.2);
    for (int k = 0; k < 3; ++k) {
        const double a = deg(k * 60 + 90);
        cairo_move_to(cr, x - r * std::cos(a), y - r * std::sin(a));
        cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
    }
    stroke_with(cr, c, 1.8);
}

void ember(cairo_t* cr, double x, double y, double r) {
    // The glow reaches three times the core's radius and has to lie under it. Both colours are
    // fixed, so an ember looks the same in any theme.
    glow(cr, x, y, r * 3, rgb8(255, 140, 30), 0.6);
    circle(cr, x, y, r);
    set_colour(cr, rgb8(255, 230, 120));
    cairo_fill(cr);
}

// The point (x, y) is near the head, not the foot: the stick runs 14 down from it, and the head,
// centred 2 above it, hides the stick's upper end.
void lollipop(cairo_t* cr, double x, double y, Rgb swirl) {
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x, y + 14);
    stroke_with(cr, pal::ink, 3.5);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x, y + 14);
    stroke_with(cr, pal::white, 2);
    circle(cr, x, y - 2, 7);
    fill_and_outline(cr, pal::white, 1.6);
    cairo_new_path(cr);
    // The radius grows with the angle, giving a spiral of nearly three turns (18 radians) that
    // ends at 6.4, just within the head's radius of 7.
    for (int i = 0; i <= 40; ++i) {
        const double a = i * 0.45, r = i * 0.16;
        cairo_line_to(cr, x + r * std::cos(a), y - 2 + r * std::sin(a));
    }
    stroke_with(cr, swirl, 2);
}

void crate(cairo_t* cr, double x, double y, double s) {
    // Painted blue-grey, so a crate stands off the bare steel it sits on.
    const Rgb paint = rgb8(78, 96, 132);
    // Here s is half the side and (x, y) the centre, so s 11 at (17, 17) covers 6 to 28 both ways.
    rounded_rect(cr, x - s, y - s, 2 * s, 2 * s, 2);
    fill_and_outline(cr, paint, 1.8);
    rounded_rect(cr, x - s + 3, y - s + 3, 2 * s - 6, 2 * s - 6, 1);
    stroke_with(cr, lighter(paint, 0.3), 1.2);
    cairo_move_to(cr, x - s + 3, y - s + 3);
    cairo_line_to(cr, x + s - 3, y + s - 3);
    cairo_move_to(cr, x + s - 3, y - s + 3);
    cairo_line_to(cr, x - s + 3, y + s - 3);
    stroke_with(cr, lighter(paint, 0.3), 1.6);
    fill_rect(cr, x - s + 1, y - s + 1, 2 * s - 2, 2, pal::white, 0.3);
}

void beacon(cairo_t* cr, double x, double y, Rgb light) {
    // The glow goes down first so that the lamp stays crisp on top of it. The point (x, y) is the
    // seam between lamp and foot: the dome rises 4 above it and the foot hangs 5 below.
    glow(cr, x, y - 3, 9, light, 0.7);
    rounded_rect(cr, x - 5, y, 10, 5, 1.5);
    fill_and_outline(cr, rgb8(90, 98, 112), 1.2);
    cairo_new_path(cr);
    // From 180 to 360 degrees the arc passes over the top, and closing it gives the dome its flat
    // underside.
    cairo_arc(cr, x, y, 4, deg(180), deg(360));
    cairo_close_path(cr);
    fill_and_outline(cr, light, 1.2);
}

// --- decorations by look -------------------------------------------------------------------------

bool ice_decoration(cairo_t* cr, const Theme& t, int kind) {
    // The numbers are sheet frames, since draw_tile hands its frame on unchanged. A kind not
    // listed, such as 32, reaches the default and is drawn by decoration() as its common bush, in
    // this theme's pale foliage colour.
    switch (kind) {
        case 34: ice_crystal(cr, t, 14, 58, 20); return true;
        case 35: ice_crystal(cr, t, 50, 58, 20); return true;
        case 38:                                   // icicles along the top edge
            for (int i = 0; i < 6; ++i) {
                // Lengths repeat as 9, 14 and 19. The six icicles stand 11 apart and span x 1 to
                // 64, so none is cut by the cell's side.
                const double x = 5 + i * 11, len = 9 + (i % 3) * 5;
                cairo_new_sub_path(cr);
                cairo_move_to(cr, x - 4, 0);
                cairo_line_to(cr, x, len);
                cairo_line_to(cr, x + 4, 0);
                cairo_close_path(cr);
                fill_and_outline(cr, lighter(t.flower, 0.5), 1.2, t.cliff);
            }
            // The snow strip is drawn after the icicles to cover their flat, outlined tops and
            // join them into one ledge.
            fill_rect(cr, 0, 0, 64, 3, t.foliage);
            return true;
        case 41:                                   // a small snowman
            circle(cr, 14, 54, 7);
            fill_and_outline(cr, t.foliage, 1.6);
            circle(cr, 14, 43, 5);
            fill_and_outline(cr, t.foliage, 1.6);
            circle(cr, 12.5, 42, 0.9);
            circle(cr, 15.5, 42, 0.9);
            set_colour(cr, pal::ink);
            cairo_fill(cr);
            cairo_move_to(cr, 14, 44);
            cairo_line_to(cr, 19, 45);
            stroke_with(cr, pal::orange, 1.6);
            return true;
        case 47: snowflake(cr, 46, 14, 7, pal::white); return true;
        default: return false;
    }
}

bool basalt_decoration(cairo_t* cr, const Theme& t, int kind) {
    switch (kind) {
        case 38:                                   // glowing drips along the top edge
            // The rock strip comes first and the drips start at y 3, one pixel inside it, so no
            // gap can show between them.
            fill_rect(cr, 0, 0, 64, 4, t.cliff);
            for (int i = 0; i < 4; ++i) {
                // The curves end at len + 3, so the tips lie at y 11 and 18 in turn.
                const double x = 8 + i * 16, len = 8 + (i % 2) * 7;
                cairo_new_sub_path(cr);
                cairo_move_to(cr, x - 3, 3);
                cairo_curve_to(cr, x - 3, len * 0.6, x - 3.5, len, x, len + 3);
                cairo_curve_to(cr, x + 3.5, len, x + 3, len * 0.6, x + 3, 3);
                cairo_close_path(cr);
                fill_and_outline(cr, rgb8(255, 150, 40), 1.2, rgb8(140, 40, 20));
            }
            return true;
        case 41:                                   // obsidian shards
            for (int i = 0; i < 3; ++i) {
                // The outer shards are 14 high and the middle one 9, and (i - 1) * 2 tilts the
                // tips to x 6, 14 and 22, away from the middle.
                const double x = 8 + i * 6, h = 14 - (i % 2) * 5;
                cairo_new_sub_path(cr);
                cairo_move_to(cr, x - 3, 58);
                cairo_line_to(cr, x + (i - 1) * 2, 58 - h);
                cairo_line_to(cr, x + 3, 58);
                cairo_close_path(cr);
                fill_and_outline(cr, rgb8(52, 40, 70), 1.3);
                cairo_move_to(cr, x - 1, 56);
                cairo_line_to(cr, x + (i - 1) * 2 - 0.5, 60 - h);
                stroke_with(cr, rgb8(170, 150, 220), 1, 0.7);
            }
            return true;
        case 47:                                   // rising embers
            ember(cr, 42, 18, 1.8);
            ember(cr, 50, 10, 1.4);
            ember(cr, 47, 24, 1.1);
            return true;
        default: return false;
    }
}

bool candy_decoration(cairo_t* cr, const Theme& t, int kind) {
    switch (kind) {
        case 34:
            lollipop(cr, 12, 44, t.flower);
            lollipop(cr, 21, 49, rgb8(90, 190, 255));
            return true;
        case 35:
            lollipop(cr, 46, 49, rgb8(120, 210, 90));
            lollipop(cr, 55, 44, t.flower);
            return true;
        case 36:                                   // icing dripping over the cell's top half
            cairo_new_sub_path(cr);
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, 64, 0);
            cairo_line_to(cr, 64, 14);
            // The outline comes from the top right corner, so the loop counts down to carry on
            // leftwards; counting up would make it cross itself. Drops hang at x 60, 46, 32, 18
            // and 4, reaching y 18 for even i and 26 for odd i.
            for (int i = 4; i >= 0; --i) {
                const double x = i * 14 + 4, drop = 18 + (i % 2) * 8;
                cairo_curve_to(cr, x + 7, 14, x + 5, drop, x, drop);
                cairo_curve_to(cr, x - 5, drop, x - 7, 14, x - 10, 13);
            }
            cairo_line_to(cr, 0, 12);
            cairo_close_path(cr);
            fill_and_outline(cr, rgb8(255, 200, 226), 1.8);
            for (int i = 0; i < 7; ++i) {
                const double x = 5 + i * 9, y = 5 + (i % 2) * 4;
                cairo_move_to(cr, x, y);
                cairo_line_to(cr, x + 3, y + 1.5);
                stroke_with(cr, i % 3 == 0 ? rgb8(90, 190, 255) : i % 3 == 1 ? pal::gold : rgb8(120, 210, 90), 2);
            }
            return true;
        case 39:                                   // a fence of candy canes along the bottom edge
            // A wide ink line under a narrower white one leaves one pixel of outline on each side.
            // It runs the full width of the cell so that fences in adjoining cells join up.
            cairo_move_to(cr, 0, 52);
            cairo_line_to(cr, 64, 52);
            stroke_with(cr, pal::ink, 4.5);
            cairo_move_to(cr, 0, 52);
            cairo_line_to(cr, 64, 52);
            stroke_with(cr, pal::white, 2.5);
            for (int i = 0; i < 2; ++i) {
                // Canes at 16 and 48 are half a cell apart, so the spacing stays even across a row
                // of cells.
                const double x = 16 + i * 32;
                cairo_new_path(cr);
                // The crook ends at (x, 44), exactly where the shaft begins, so arc and line form
                // one stroke with the hook to the left.
                cairo_arc(cr, x - 4, 44, 4, deg(180), deg(360));
                cairo_line_to(cr, x, 64);
                stroke_with(cr, pal::ink, 6);
                cairo_new_path(cr);
                cairo_arc(cr, x - 4, 44, 4, deg(180), deg(360));
                cairo_line_to(cr, x, 64);
                stroke_with(cr, pal::white, 3.6);
                for (int k = 0; k < 4; ++k) {
                    // The stripes span 1.8 to each side, half the white stroke's 3.6, which keeps
                    // the ink outline visible.
                    cairo_move_to(cr, x - 1.8, 48 + k * 4.5);
                    cairo_line_to(cr, x + 1.8, 46 + k * 4.5);
                }
                stroke_with(cr, pal::danger, 2);
            }
            return true;
        case 40:                                   // a gumdrop in the corner
            cairo_new_path(cr);
            cairo_move_to(cr, 41, 60);
            cairo_curve_to(cr, 40, 44, 46, 40, 52, 40);
            cairo_curve_to(cr, 58, 40, 64, 44, 63, 60);
            cairo_close_path(cr);
            fill_and_outline(cr, rgb8(120, 210, 90), 1.8);
            shine(cr, 49, 46, 5, 3, 0.55);
            for (int i = 0; i < 6; ++i) {
                // The remainders scatter the sugar grains without a random generator: x offsets 0,
                // 7, 14, 6, 13, 5 and y offsets 0, 5, 1, 6, 2, 7, all of them within the gumdrop.
                circle(cr, 45 + (i * 7) % 15, 49 + (i * 5) % 9, 0.8);
                set_colour(cr, pal::white, 0.8);
                cairo_fill(cr);
            }
            return true;
        case 63:                                   // sprinkles along the bottom
            for (int i = 0; i < 9; ++i) {
                // Height and colour both follow i % 3, so the rows at y 54, 57 and 60 are blue,
                // gold and the theme's flower colour.
                const double x = 4 + i * 7, y = 54 + (i % 3) * 3;
                const Rgb c = i % 3 == 0 ? rgb8(90, 190, 255) : i % 3 == 1 ? pal::gold : t.flower;
                cairo_move_to(cr, x, y);
                cairo_line_to(cr, x + 3, y + 2 - (i % 2) * 4);
                stroke_with(cr, pal::ink, 3.6);
                cairo_move_to(cr, x, y);
                cairo_line_to(cr, x + 3, y + 2 - (i % 2) * 4);
                stroke_with(cr, c, 2.2);
            }
            return true;
        default: return false;
    }
}

bool metal_decoration(cairo_t* cr, const Theme& t, int kind) {
    switch (kind) {
        // Same centre and nearly the same size as the common bush of this frame, so the map keeps
        // its shape.
        case 32: crate(cr, 17, 17, 11); return true;
        case 33: crate(cr, 47, 17, 11); return true;
        case 34: beacon(cr, 12, 52, rgb8(90, 255, 120)); beacon(cr, 22, 56, t.flower); return true;
        case 35: beacon(cr, 44, 56, pal::danger); beacon(cr, 54, 52, t.flower); return true;
        case 36:                                   // pipes running over the cell's top half
            for (int i = 0; i < 2; ++i) {
                // The upper pipe covers y 1 to 11 and the thinner lower one 13 to 21. Both start
                // at -4 and are 72 long, which puts their rounded ends outside the cell and lets
                // pipes in adjoining cells run on.
                const double y = 6 + i * 11, r = 5 - i;
                rounded_rect(cr, -4, y - r, 72, 2 * r, r);
                fill_and_outline(cr, i ? darker(t.wall, 0.1) : t.wall, 1.8);
                fill_rect(cr, 0, y - r + 1.5, 64, 1.5, pal::white, 0.35);
                for (double x : {14.0, 46.0}) {
                    rounded_rect(cr, x - 2.5, y - r - 1.5, 5, 2 * r + 3, 1);
                    fill_and_outline(cr, darker(t.wall, 0.2), 1.2);
                }
            }
            return true;
        case 39:                                   // a railing along the bottom edge
            for (double y : {48.0, 56.0}) {
                cairo_move_to(cr, 0, y);
                cairo_line_to(cr, 64, y);
                stroke_with(cr, pal::ink, 4.5);
                cairo_move_to(cr, 0, y);
                cairo_line_to(cr, 64, y);
                stroke_with(cr, pal::gold, 2.5);
            }
            for (int i = 0; i < 2; ++i) {
                // The posts are drawn after the rails, so they stand in front of them.
                rounded_rect(cr, 13 + i * 32, 42, 6, 22, 1.5);
                fill_and_outline(cr, t.wall, 1.6);
            }
            return true;
        case 40:                                   // a barrel in the corner
            rounded_rect(cr, 43, 40, 18, 21, 4);
            fill_and_outline(cr, rgb8(214, 120, 50), 1.8);
            for (double y : {46.0, 55.0}) {
                cairo_move_to(cr, 43, y);
                cairo_line_to(cr, 61, y);
            }
            stroke_with(cr, darker(rgb8(214, 120, 50), 0.4), 1.6);
            shine(cr, 48, 44, 3, 2, 0.5);
            return true;
        case 41:                                   // an aerial with a blinking tip
            cairo_move_to(cr, 14, 60);
            cairo_line_to(cr, 14, 40);
            stroke_with(cr, pal::ink, 3);
            cairo_move_to(cr, 14, 60);
            cairo_line_to(cr, 14, 40);
            stroke_with(cr, t.wall, 1.6);
            cairo_new_path(cr);
            cairo_arc(cr, 14, 46, 6, deg(200), deg(340));
            stroke_with(cr, t.wall, 1.6);
            ember(cr, 14, 39, 1.8);
            // The foot comes last and hides the lower end of the mast.
            rounded_rect(cr, 8, 58, 12, 4, 1.5);
            fill_and_outline(cr, darker(t.wall, 0.1), 1.2);
            return true;
        case 47: beacon(cr, 46, 14, t.flower); return true;
        case 61:                                   // warning stripes over the corner
            cairo_save(cr);
            cairo_new_path(cr);
            cairo_move_to(cr, 64, 0);
            cairo_line_to(cr, 34, 0);
            cairo_line_to(cr, 64, 30);
            cairo_close_path(cr);
            // The clip keeps the stripes inside the triangle, and the preserved path is then used
            // for the gold fill. A clip can only be narrowed, so the save and restore around it
            // are what free the context again.
            cairo_clip_preserve(cr);
            set_colour(cr, pal::gold);
            cairo_fill(cr);
            for (int i = 0; i < 5; ++i) {
                // The stripes have the same 45 degree slope as the triangle's long side. The first
                // passes through (34, 0) and so runs along that side; the next ones cross the top
                // edge at 43, 52 and 61.
                cairo_move_to(cr, 30 + i * 9, -4);
                cairo_line_to(cr, 30 + i * 9 + 34, 30);
            }
            stroke_with(cr, rgb8(40, 40, 48), 3.5);
            cairo_restore(cr);
            // The edge is stroked after the restore, since the clip would have cut away half its
            // width.
            cairo_move_to(cr, 34, 0);
            cairo_line_to(cr, 64, 30);
            stroke_with(cr, pal::ink, 1.8);
            return true;
        default: return false;
    }
}

}  // namespace

bool themed_floor_marks(cairo_t* cr, const Theme& t, Rgb colour, uint32_t seed) {
    // The offset gives the marks a different random sequence from the one floor_base starts with
    // the same seed. Ice is the look that draws on it; the other three give the same picture for
    // any seed.
    Rng rng(seed + 900);
    switch (t.look) {
        // Ice and metal leave bare floor between their marks, so the caller must have filled the
        // cell with the colour beforehand. Basalt and candy fill it themselves.
        case FloorLook::ice: ice_floor(cr, colour, rng); return true;
        case FloorLook::basalt: basalt_floor(cr, colour); return true;
        case FloorLook::candy: candy_floor(cr, colour); return true;
        case FloorLook::metal: metal_floor(cr, colour); return true;
        default: return false;
    }
}

bool themed_floor_variant(cairo_t* cr, const Theme& t, int variant) {
    // Both refusals come before anything is drawn, so floor_variant can start on an untouched
    // cell. The other variants still get their themed grain, because floor_base calls
    // themed_floor_marks.
    if (t.look == FloorLook::grass || t.look == FloorLook::slabs) return false;
    if (variant != 3 && variant != 4 && variant != 7) return false;
    fill_rect(cr, 0, 0, 64, 64, t.floor);
    themed_floor_marks(cr, t, t.floor, variant);
    Rng rng(300 + variant);
    if (variant == 7) {                         // cracked: bright seams for ice and basalt
        const bool hot = t.look == FloorLook::basalt;
        const Rgb seam = hot ? rgb8(255, 150, 40) : t.look == FloorLook::ice ? pal::white : darker(t.floor, 0.45);
        const double crack[5][2] = {{12, 8}, {24, 26}, {19, 38}, {34, 52}, {44, 60}};
        // A wide, faint orange stroke goes under the thin seam, so the crack seems to glow from
        // inside.
        if (hot) {
            cairo_new_path(cr);
            for (const auto& p : crack) cairo_line_to(cr, p[0], p[1]);
            stroke_with(cr, rgb8(255, 110, 20), 6, 0.35);
        }
        cairo_new_path(cr);
        for (const auto& p : crack) cairo_line_to(cr, p[0], p[1]);
        // A side crack that branches off at the second point of the main one.
        cairo_move_to(cr, 24, 26);
        cairo_line_to(cr, 42, 20);
        stroke_with(cr, seam, hot ? 2.2 : 1.6, 0.9);
    } else if (variant == 3) {                  // a few loose bits: ice chunks, cinders, sweets, nuts
        for (int i = 0; i < 5; ++i) {
            // With centres from 12 to 52 and a radius of at most 4.5, each piece stays at least
            // 7.5 from the cell edge and is never cut.
            const double x = rng.uniform(12, 52), y = rng.uniform(12, 52), r = rng.uniform(3, 4.5);
            if (t.look == FloorLook::candy) {
                circle(cr, x, y, r);
                const Rgb sweets[3] = {t.flower, rgb8(90, 190, 255), pal::gold};
                fill_and_outline(cr, sweets[i % 3], 1.2);
            } else if (t.look == FloorLook::metal) {
                regular_polygon(cr, x, y, r, 6, 0);
                fill_and_outline(cr, lighter(t.wall, 0.2), 1.2, darker(t.wall, 0.4));
                circle(cr, x, y, r * 0.4);
                set_colour(cr, darker(t.floor, 0.4));
                cairo_fill(cr);
            } else {
                // A five-sided shape looks the same again after 72 degrees, so this range covers
                // all its turns. The extra random number is drawn in this branch alone, so from
                // the second piece on, ice and basalt place theirs differently from candy and
                // metal.
                regular_polygon(cr, x, y, r, 5, rng.uniform(0, 72));
                fill_and_outline(cr, t.look == FloorLook::ice ? lighter(t.floor, 0.55) : darker(t.wall, 0.3), 1.2,
                                 darker(t.floor, 0.4));
            }
        }
    } else {                                    // 4, the flowers of the meadow sets
        for (int i = 0; i < 4; ++i) {
            // No branch below draws further random numbers, so the four spots are the same in all
            // four looks.
            const double x = rng.uniform(12, 52), y = rng.uniform(12, 52);
            switch (t.look) {
                case FloorLook::ice: snowflake(cr, x, y, 4.5, pal::white); break;
                case FloorLook::basalt: ember(cr, x, y, 1.6); break;
                case FloorLook::candy:
                    cairo_move_to(cr, x - 2.5, y);
                    cairo_line_to(cr, x + 2.5, y + (i % 2 ? 2 : -2));
                    stroke_with(cr, i % 2 ? t.flower : pal::white, 2.4);
                    break;
                // Grass and slabs have returned at the top, which leaves metal for the default.
                default: beacon(cr, x, y + 2, i % 2 ? t.flower : rgb8(90, 255, 120)); break;
            }
        }
    }
    // The same faint cell edge as every other floor tile.
    cairo_move_to(cr, 63.5, 0);
    cairo_line_to(cr, 63.5, 64);
    cairo_move_to(cr, 0, 63.5);
    cairo_line_to(cr, 64, 63.5);
    stroke_with(cr, darker(t.floor, 0.25), 1, 0.5);
    return true;
}

void themed_cliff_face(cairo_t* cr, const Theme& t) {
    // edged_floor calls this when the hole is to the south, after painting the face from y 52 down
    // and an ink line over y 51 to 53. The drawings therefore start at 53, below that line. Grass
    // and slabs keep the plain face.
    switch (t.look) {
        case FloorLook::ice:                       // icicles under the rim
            for (int i = 0; i < 8; ++i) {
                // Lengths of 6, 8.5 and 11 put the tips at y 59, 61.5 and 64, so the longest just
                // touch the bottom of the cell.
                const double x = 4 + i * 8, len = 6 + (i % 3) * 2.5;
                cairo_new_sub_path(cr);
                cairo_move_to(cr, x - 3, 53);
                cairo_line_to(cr, x, 53 + len);
                cairo_line_to(cr, x + 3, 53);
                cairo_close_path(cr);
                set_colour(cr, lighter(t.flower, 0.5), 0.9);
                cairo_fill(cr);
            }
            break;
        case FloorLook::basalt:                    // the columns going down, lit from the lava below
            for (int i = 1; i < 8; ++i) {
                cairo_move_to(cr, i * 8 + 0.5, 53);
                cairo_line_to(cr, i * 8 + 0.5, 64);
            }
            stroke_with(cr, t.cliff_dark, 1.2);
            // The lava light is laid over the lines and not under them, so their lower ends are
            // tinted too.
            fill_rect(cr, 0, 61, 64, 3, rgb8(255, 120, 30), 0.75);
            break;
        case FloorLook::candy:                     // chocolate running down the side
            cairo_new_path(cr);
            cairo_move_to(cr, 0, 53);
            for (int i = 0; i < 4; ++i) {
                const double x = i * 16;
                // Each drip is 16 wide: down to y 61 at x + 6, then up to 55 at x + 16, where the
                // next one begins. Four of them fill the 64 pixels exactly.
                cairo_curve_to(cr, x + 4, 53, x + 3, 61, x + 6, 61);
                cairo_curve_to(cr, x + 9, 61, x + 8, 56, x + 16, 55);
            }
            cairo_line_to(cr, 64, 53);
            cairo_close_path(cr);
            set_colour(cr, darker(t.floor, 0.2));
            cairo_fill(cr);
            break;
        case FloorLook::metal:                     // warning stripes on the edge
            cairo_save(cr);
            cairo_rectangle(cr, 0, 53, 64, 11);
            cairo_clip(cr);
            fill_rect(cr, 0, 53, 64, 11, pal::gold);
            // Starting at -1 fills the lower left part, as that stripe enters the face at (3, 53).
            // The step of 8 divides 64, so the pattern runs on unbroken into the next cell.
            for (int i = -1; i < 9; ++i) {
                cairo_move_to(cr, i * 8, 64);
                cairo_line_to(cr, i * 8 + 11, 53);
            }
            stroke_with(cr, rgb8(40, 40, 48), 3.5);
            // The clip must be gone before returning, because edged_floor goes on to draw the
            // other edges over the full height of the cell.
            cairo_restore(cr);
            break;
        default: break;
    }
}

bool themed_decoration(cairo_t* cr, const Theme& t, int kind) {
    // decoration() asks here first and draws nothing more on true, so a case must paint its whole
    // thing before returning it. Kinds 37, 42 to 46 and 62 are handled by none of the four looks
    // and keep their common shape, differing in colour alone.
    switch (t.look) {
        case FloorLook::ice: return ice_decoration(cr, t, kind);
        case FloorLook::basalt: return basalt_decoration(cr, t, kind);
        case FloorLook::candy: return candy_decoration(cr, t, kind);
        case FloorLook::metal: return metal_decoration(cr, t, kind);
        default: return false;
    }
}
