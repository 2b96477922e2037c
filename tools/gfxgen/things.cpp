/*
 * Draws the board pieces, traps, creatures and small signs as cairo vector pictures, with nothing
 * kept between calls but the context passed in. The tile pictures are laid out round (32, 32) and
 * the creature round (16, 16), while the clock, colour symbol and scene floor take their position
 * from the caller. Painting runs from back to front, usually shadow, base, details and then marks,
 * so moving a step changes what covers what. Animated pictures take a phase in which 0 and 1 look
 * the same, so a loop leaves out the frame at 1. Shapes are often built under a rotated matrix and
 * painted after cairo_restore, which works because the current path is not part of the state that
 * cairo saves.
 */
#include "things.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "canvas.h"

namespace {

// A round plate with a soft rim, the base of every token.
void cream_plate(cairo_t* cr, double r) {
    circle(cr, 32, 34, r);                       // drop shadow
    set_colour(cr, pal::ink, 0.35);
    cairo_fill(cr);
    circle(cr, 32, 32, r);
    fill_and_outline(cr, pal::cream, 2.5);
    // The inner ring keeps a fixed 4.5 from the edge whatever the plate size: radius 25 puts it at
    // 20.5. A plate much smaller than that loses most of its cream middle to the two rings.
    circle(cr, 32, 32, r - 4.5);
    stroke_with(cr, rgb8(240, 214, 170), 2.0);
    shine(cr, 32, 32 - r * 0.45, r * 0.7, r * 0.4, 0.6);
}

// Light-grey shading for pictures the game tints: the white stays white, the rest goes grey.
void tintable_fill(cairo_t* cr, double x0, double y0, double x1, double y1) {
    // The gradient is fixed by the matrix in force at this call, so callers restore their rotation
    // first; the light then comes from the top whichever way the shape points. Beyond either end
    // cairo carries on the end colour.
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(p, 1, pal::light_grey.r, pal::light_grey.g, pal::light_grey.b);
    cairo_set_source(cr, p);
    // The path is kept because callers stroke the outline straight after. A caller that did not
    // would leave this shape in the path, to be joined by the next one.
    cairo_fill_preserve(cr);
    // cairo_set_source took its own reference, so the pattern lives on as the source after this
    // release. Without the release each call would leak a pattern.
    cairo_pattern_destroy(p);
}

// The shadow is the same circle 3 lower, so only a crescent shows under the disc. The gradient
// spans exactly the disc's height, 5 to 59 for radius 27, so top and bottom are the colours at its
// very edges at any size.
void stone_disc(cairo_t* cr, double r, Rgb top, Rgb bottom) {
    circle(cr, 32, 35, r);
    set_colour(cr, pal::ink, 0.35);
    cairo_fill(cr);
    circle(cr, 32, 32, r);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 32 - r, 0, 32 + r);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    stroke_with(cr, pal::ink, 2.5);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
void draw_arrow_plate(cairo_t* cr, int dir, double plate_radius) {
    cream_plate(cr, plate_radius);
    // The arrow scales with the plate: radius 25 gives a size of 37.5. dir counts quarter turns,
    // clockwise on the screen since y grows downwards.
    block_arrow(cr, 32, 32, plate_radius * 1.5, dir);
    fill_and_outline(cr, pal::orange, 2.5);
    // A lighter stripe down the arrow's shaft gives it some body.
    cairo_save(cr);
    cairo_translate(cr, 32, 32);
    cairo_rotate(cr, dir * kPi / 2);
    // The stripe is built in the arrow's own turned axes, slightly to one side of the middle, so
    // it stays on the same side of the shaft in every direction. For radius 25 it runs from y
    // -11.25 to 13.75 at x -1.25.
    cairo_move_to(cr, -plate_radius * 0.05, -plate_radius * 0.45);
    cairo_line_to(cr, -plate_radius * 0.05, plate_radius * 0.55);
    cairo_restore(cr);
    stroke_with(cr, rgb8(255, 214, 120), plate_radius * 0.12);
}

// Lengths are designed for a plate of radius 25, where s is 1, and shrink or grow with s. The
// plank outlines and grain lines keep fixed widths, so they look heavier on a small plate.
void draw_bridge_plate(cairo_t* cr, double plate_radius) {
    cream_plate(cr, plate_radius);
    const double s = plate_radius / 25.0;
    for (int i = 0; i < 3; ++i) {
        // At scale 1 the planks start at y 16.5, 27.5 and 38.5; each is 9 high, which leaves gaps
        // of 2 with the cream showing through.
        const double y = 32 + (i - 1) * 11 * s - 4.5 * s;
        rounded_rect(cr, 32 - 17 * s, y, 34 * s, 9 * s, 2 * s);
        fill_and_outline(cr, i == 1 ? pal::wood : lighter(pal::wood, 0.12), 2.0);
        cairo_move_to(cr, 32 - 12 * s, y + 4.5 * s);
        cairo_line_to(cr, 32 + 6 * s, y + 4.5 * s);
        stroke_with(cr, pal::wood_dark, 1.2);
    }
    // Rope along both sides.
    for (double x : {32 - 12 * s, 32 + 12 * s}) {
        // The ropes come after the planks so that they cross over them, and reach from y 14 to 50
        // at scale 1, past the first and last plank.
        cairo_move_to(cr, x, 32 - 18 * s);
        cairo_line_to(cr, x, 32 + 18 * s);
        stroke_with(cr, rgb8(236, 220, 160), 2.5 * s);
    }
}

void draw_clock(cairo_t* cr, double cx, double cy, double r) {
    circle(cr, cx, cy, r);
    fill_and_outline(cr, pal::white, std::max(1.5, r * 0.18));
    circle(cr, cx, cy, r * 0.72);
    stroke_with(cr, rgb8(120, 200, 255), r * 0.12);
    // Both hands go into one path and are stroked together; the second move starts a new line at
    // the centre. One points straight up, the other just below the right, and the red hub painted
    // last hides where they meet.
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx, cy - r * 0.6);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + r * 0.45, cy + r * 0.1);
    stroke_with(cr, pal::ink, std::max(1.2, r * 0.16));
    circle(cr, cx, cy, r * 0.1);
    set_colour(cr, pal::danger);
    cairo_fill(cr);
}

// ---------------------------------------------------------------------------------------------
void draw_generator_base(cairo_t* cr, int look) {
    // Look 0 is a round stone disc; any other value gives a hexagon with its own shadow. The
    // stones and burrow below are shared by both shapes.
    if (look == 0) {
        stone_disc(cr, 27, lighter(pal::stone, 0.25), pal::stone_dark);
    } else {
        regular_polygon(cr, 32, 35, 29, 6, 30);
        set_colour(cr, pal::ink, 0.35);
        cairo_fill(cr);
        regular_polygon(cr, 32, 32, 29, 6, 30);
        fill_and_outline(cr, rgb8(190, 170, 150), 2.5);
    }
    // Stones round the rim.
    for (int i = 0; i < 10; ++i) {
        // Ten stones at steps of 36 degrees close the circle evenly, from 8 to 332 degrees. Their
        // centres lie at radius 23 and they reach out to 25.2, inside the disc's radius of 27.
        const double a = deg(i * 36 + 8);
        circle(cr, 32 + 23 * std::cos(a), 32 + 23 * std::sin(a), 2.2);
        set_colour(cr, pal::white, 0.35);
        cairo_fill(cr);
    }
    // The burrow the creatures come out of.
    cairo_pattern_t* p = cairo_pattern_create_radial(32, 30, 2, 32, 32, 13);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.05, 0.02, 0.12);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.25, 0.18, 0.35);
    circle(cr, 32, 32, 13);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    stroke_with(cr, pal::ink, 2);
}

// Directions 0 to 3 give one large pointer up, right, down or left; from 4 on, four small ones and
// a centre dot stand for all directions.
void draw_generator_mark(cairo_t* cr, int dir) {
    // A ring round the burrow: it shows the generator's colour once the game tints it.
    circle(cr, 32, 32, 18.5);
    set_colour(cr, pal::ink);
    // The wide dark stroke covers radius 14.75 to 22.25 and the white one over it 16.25 to 20.75,
    // leaving a dark edge of 1.5 on both sides. The white must come second or it would be buried.
    cairo_set_line_width(cr, 7.5);
    cairo_stroke(cr);
    circle(cr, 32, 32, 18.5);
    set_colour(cr, pal::white);
    cairo_set_line_width(cr, 4.5);
    cairo_stroke(cr);
    auto pointer = [&](int d, double size) {
        cairo_save(cr);
        cairo_translate(cr, 32, 32);
        cairo_rotate(cr, d * kPi / 2);
        cairo_new_sub_path(cr);
        // The tip stays 30 from the centre at any size and only the base moves. Size 9 puts the
        // base 20.55 out, so the pointer grows from the ring; size 5.5 puts it about 24.2 out,
        // clear of the ring.
        cairo_move_to(cr, 0, -30);
        cairo_line_to(cr, size, -30 + size * 1.05);
        cairo_line_to(cr, -size, -30 + size * 1.05);
        cairo_close_path(cr);
        cairo_restore(cr);
        tintable_fill(cr, 0, 0, 0, 64);
        stroke_with(cr, pal::ink, 2);
    };
    if (dir < 4) {
        pointer(dir, 9);
    } else {
        for (int d = 0; d < 4; ++d) pointer(d, 5.5);
        circle(cr, 32, 32, 4);
        fill_and_outline(cr, pal::white, 1.5);
    }
}

void draw_out_base(cairo_t* cr, int look) {
    if (look == 0) {
        // A wide rim of dark warm stone round the glow: the blue-grey stone it had, under a blue
        // glow, vanished into the blue ice.
        stone_disc(cr, 30, rgb8(92, 76, 70), rgb8(40, 32, 36));
    } else {
        rounded_rect(cr, 4, 7, 56, 56, 10);
        set_colour(cr, pal::ink, 0.35);
        cairo_fill(cr);
        rounded_rect(cr, 4, 4, 56, 56, 10);
        fill_and_outline(cr, rgb8(84, 70, 66), 2.5);
    }
    // The deep well in the middle, where saved creatures go home.
    cairo_pattern_t* p = cairo_pattern_create_radial(32, 32, 1, 32, 32, 15);
    // The gradient ends at radius 15 while the circle stops at 14, so the well's edge stays a
    // touch darker than the last colour.
    cairo_pattern_add_color_stop_rgb(p, 0, 0.02, 0.02, 0.1);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.12, 0.14, 0.3);
    circle(cr, 32, 32, 14);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void draw_out_glow(cairo_t* cr) {
    glow(cr, 32, 32, 16, pal::white, 0.9);
    circle(cr, 32, 32, 21);
    set_colour(cr, pal::ink);
    // The dark stroke covers radius 16 to 26 and the white one 18.5 to 23.5, so the white ring has
    // a dark edge of 2.5 on either side.
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    circle(cr, 32, 32, 21);
    set_colour(cr, pal::white);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // Four markers pointing inwards: "walk in here".
    for (int i = 0; i < 4; ++i) {
        cairo_save(cr);
        cairo_translate(cr, 32, 32);
        // The extra eighth of a turn puts the markers on the diagonals. Their tips lie 22 from the
        // centre, on the white band, and their bases 30 out, so they must be drawn after the ring
        // to stay visible.
        cairo_rotate(cr, i * kPi / 2 + kPi / 4);
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 0, -22);
        cairo_line_to(cr, 6, -30);
        cairo_line_to(cr, -6, -30);
        cairo_close_path(cr);
        cairo_restore(cr);
        tintable_fill(cr, 0, 0, 0, 64);
        stroke_with(cr, pal::ink, 1.8);
    }
}

void draw_changer_base(cairo_t* cr) {
    stone_disc(cr, 27, pal::metal, darker(pal::metal, 0.35));
    // The dark face stops at radius 20, which leaves a metal rim up to 27 for the rivets at radius
    // 24.
    circle(cr, 32, 32, 20);
    set_colour(cr, rgb8(60, 64, 84));
    cairo_fill_preserve(cr);
    stroke_with(cr, pal::ink, 2);
    // Rivets.
    for (int i = 0; i < 8; ++i) {
        const double a = deg(i * 45 + 22.5);
        circle(cr, 32 + 24 * std::cos(a), 32 + 24 * std::sin(a), 1.6);
        set_colour(cr, pal::white, 0.7);
        cairo_fill(cr);
    }
}

void draw_changer_swirl(cairo_t* cr, double phase) {
    // Three drops of paint chasing each other; a third of a turn brings the picture back.
    const double turn = phase * 120.0;
    // The drops are alike and 120 degrees apart, so at phase 1 each has reached the place its
    // neighbour held at phase 0. At phase 0.5 they stand at 60, 180 and 300 degrees. Changing the
    // number of drops means changing the turn as well, or the loop jumps.
    for (int i = 0; i < 3; ++i) {
        const double a = deg(turn + i * 120.0);
        const double cx = 32 + 10 * std::cos(a), cy = 32 + 10 * std::sin(a);
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // The drop is drawn with its tip upwards; the added quarter turn aims that tip straight
        // out from the centre. The tip then lies 19 from the middle and the round end 3.
        cairo_rotate(cr, a + kPi / 2);
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 0, -9);
        cairo_curve_to(cr, 6, -3, 7, 5, 0, 7);
        cairo_curve_to(cr, -7, 5, -6, -3, 0, -9);
        cairo_close_path(cr);
        cairo_restore(cr);
        tintable_fill(cr, 0, 18, 0, 46);
        stroke_with(cr, pal::ink, 1.6);
    }
    // The dot has radius 3.5, enough to cover the round ends of the drops where they come close
    // together.
    circle(cr, 32, 32, 3.5);
    fill_and_outline(cr, pal::white, 1.4);
}

void draw_trigger(cairo_t* cr, bool pressed) {
    rounded_rect(cr, 12, 15, 40, 40, 8);
    set_colour(cr, pal::ink, 0.35);
    cairo_fill(cr);
    rounded_rect(cr, 12, 12, 40, 40, 8);
    fill_and_outline(cr, pal::metal, 2.5);
    for (double x : {17.0, 47.0})
        for (double y : {17.0, 47.0}) {
            circle(cr, x, y, 1.6);
            set_colour(cr, pal::ink, 0.6);
            cairo_fill(cr);
        }
    if (!pressed) {
        // The dark ellipse is the side of the raised button: it reaches down to y 46 and the red
        // top only to 43, so a strip of 3 shows below. The pressed button has no side and sits 2
        // lower than the red top.
        ellipse(cr, 32, 35, 12, 11);
        set_colour(cr, darker(pal::danger, 0.45));
        cairo_fill(cr);
        circle(cr, 32, 31, 12);
        fill_and_outline(cr, pal::danger, 2);
        shine(cr, 30, 26, 7, 4, 0.7);
    } else {
        circle(cr, 32, 33, 12);
        fill_and_outline(cr, darker(pal::good, 0.15), 2);
        circle(cr, 32, 33, 7);
        stroke_with(cr, lighter(pal::good, 0.5), 2);
    }
}

void draw_teleporter(cairo_t* cr, double phase) {
    stone_disc(cr, 28, rgb8(150, 110, 220), rgb8(80, 50, 150));
    cairo_pattern_t* p = cairo_pattern_create_radial(32, 32, 2, 32, 32, 22);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.85, 1, 1);
    cairo_pattern_add_color_stop_rgb(p, 0.4, 0.2, 0.8, 0.95);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.25, 0.1, 0.45);
    circle(cr, 32, 32, 22);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Three spiral arms, turned a third of a round over the whole loop.
    cairo_save(cr);
    // cairo_clip can only narrow the clip and uses up the path, so the save and restore round the
    // arms are what bring the full drawing area back for the rim and sparkles.
    circle(cr, 32, 32, 22);
    cairo_clip(cr);
    for (int arm = 0; arm < 3; ++arm) {
        const double base = deg(phase * 120.0 + arm * 120.0);
        cairo_new_path(cr);
        for (int i = 0; i <= 20; ++i) {
            const double t = i / 20.0;
            // An arm sweeps 2.6 radians, about 149 degrees, while its radius grows from 3 to 23.
            // That is 1 past the clip, so the arms run right to the edge, and the dark ring drawn
            // next hides the cut.
            const double a = base + t * 2.6, r = 3 + t * 20;
            cairo_line_to(cr, 32 + r * std::cos(a), 32 + r * std::sin(a));
        }
        stroke_with(cr, pal::white, 3.0, 0.85);
    }
    cairo_restore(cr);
    circle(cr, 32, 32, 22);
    stroke_with(cr, pal::ink, 2);
    // Sparkles on the rim, running round.
    for (int i = 0; i < 4; ++i) {
        // Four sparkles a quarter turn apart need only 90 degrees per loop to land on each other's
        // places, while the three arms need 120.
        const double a = deg(phase * 90.0 + i * 90.0);
        star_path(cr, 32 + 25 * std::cos(a), 32 + 25 * std::sin(a), 4, 1.5, 4);
        set_colour(cr, rgb8(255, 250, 200));
        cairo_fill(cr);
    }
}

void draw_accelerator(cairo_t* cr, double phase, int style) {
    const Rgb rims[7] = {rgb8(255, 170, 40), rgb8(255, 170, 40), rgb8(90, 200, 90), rgb8(70, 160, 255),
                         rgb8(240, 90, 200), rgb8(250, 220, 60), rgb8(255, 110, 70)};
    // The clamp keeps the lookup inside the table, so style 9 takes the last colour. The shape
    // below goes by the unclamped style: even is a disc, odd a rounded square, which is what
    // separates styles 0 and 1, whose colour is the same.
    const Rgb rim = rims[std::clamp(style, 0, 6)];
    if (style % 2 == 0) {
        stone_disc(cr, 28, lighter(rim, 0.2), darker(rim, 0.3));
    } else {
        rounded_rect(cr, 4, 7, 56, 56, 12);
        set_colour(cr, pal::ink, 0.35);
        cairo_fill(cr);
        rounded_rect(cr, 4, 4, 56, 56, 12);
        fill_and_outline(cr, lighter(rim, 0.1), 2.5);
    }
    circle(cr, 32, 32, 21);
    set_colour(cr, rgb8(70, 40, 60));
    cairo_fill(cr);
    // Rings of energy running outwards.
    cairo_save(cr);
    circle(cr, 32, 32, 21);
    cairo_clip(cr);
    for (int i = 0; i < 3; ++i) {
        // The rings are a third of a cycle apart and wrap to the start. At phase 0 they have radii
        // 4, 10 and 16; at phase 1/3 the same set returns, so the pulse runs three times per loop.
        const double t = std::fmod(phase + i / 3.0, 1.0);
        circle(cr, 32, 32, 4 + t * 18);
        // A ring fades from full to a fifth on its way out. At the end its radius nears 22, mostly
        // outside the clip and under the dark border, which hides its jump back to radius 4.
        stroke_with(cr, lighter(rim, 0.3), 3.0, 1.0 - t * 0.8);
    }
    cairo_restore(cr);
    circle(cr, 32, 32, 21);
    stroke_with(cr, pal::ink, 2);
    bolt_path(cr, 32, 32, 28);
    fill_and_outline(cr, pal::gold, 2);
}

// Height runs from 0, spikes down, to 1, spikes fully out. The holes are drawn in any case, so the
// trap stays recognisable when it is down.
void draw_spike_trap(cairo_t* cr, double height) {
    rounded_rect(cr, 6, 9, 52, 52, 8);
    set_colour(cr, pal::ink, 0.35);
    cairo_fill(cr);
    rounded_rect(cr, 6, 6, 52, 52, 8);
    fill_and_outline(cr, rgb8(132, 136, 150), 2.5);
    rounded_rect(cr, 10, 10, 44, 44, 5);
    stroke_with(cr, rgb8(170, 174, 188), 1.5);
    if (height > 0.6) {                          // armed: the plate glows red
        rounded_rect(cr, 10, 10, 44, 44, 5);
        // The glow sets in at once rather than from nothing: just above 0.6 its alpha is already
        // 0.21, and it rises to 0.35 at full height.
        set_colour(cr, pal::danger, 0.35 * height);
        cairo_fill(cr);
    }
    const double xs[3] = {20, 32, 44};
    // Rows go from top to bottom because a full spike is 15 tall and the rows are 12 apart: the
    // middle row's tips reach y 21, over the holes at 24, and have to cover them.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const double x = xs[col], y = xs[row] + 4;
            ellipse(cr, x, y, 4, 2.4);
            set_colour(cr, rgb8(40, 36, 52));
            cairo_fill(cr);
            // At nearly zero height the triangle would be a flat line whose outline still showed
            // as a dark dash across the hole.
            if (height <= 0.02) continue;
            const double h = 15 * height;
            cairo_new_sub_path(cr);
            cairo_move_to(cr, x - 3.5, y);
            cairo_line_to(cr, x, y - h);
            cairo_line_to(cr, x + 3.5, y);
            cairo_close_path(cr);
            cairo_pattern_t* p = cairo_pattern_create_linear(x - 3.5, 0, x + 3.5, 0);
            cairo_pattern_add_color_stop_rgb(p, 0, 0.95, 0.96, 1);
            cairo_pattern_add_color_stop_rgb(p, 1, 0.55, 0.58, 0.68);
            cairo_set_source(cr, p);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(p);
            stroke_with(cr, pal::ink, 1.3);
        }
}

// Flame runs from 0 to 1 and sets both the colour of the burner and the height of the tongues.
// Smoking is independent of it; the smoke is painted first, so flames or embers would lie over it.
void draw_flame_trap(cairo_t* cr, double flame, bool smoking) {
    // The burner: an iron ring with a grate, meant to sit on the trap socket tile.
    circle(cr, 32, 35, 24);
    set_colour(cr, pal::ink, 0.35);
    cairo_fill(cr);
    circle(cr, 32, 32, 24);
    fill_and_outline(cr, rgb8(90, 86, 100), 2.5);
    circle(cr, 32, 32, 17);
    set_colour(cr, flame > 0 ? mix(rgb8(60, 30, 30), rgb8(255, 120, 30), flame) : rgb8(40, 36, 48));
    cairo_fill(cr);
    for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, 32 + i * 8, 16);
        cairo_line_to(cr, 32 + i * 8, 48);
    }
    stroke_with(cr, rgb8(130, 126, 140), 2.5);
    circle(cr, 32, 32, 17);
    stroke_with(cr, pal::ink, 2);
    if (smoking) {
        // Just gone out: a wisp of smoke, clearly not burning.
        for (int i = 0; i < 3; ++i) {
            // The puffs climb to the right as they widen and thin: centres (30, 26), (33, 19) and
            // (36, 12), radii 5, 6.5 and 8, alpha 0.55, 0.43 and 0.31.
            circle(cr, 30 + i * 3, 26 - i * 7, 5 + i * 1.5);
            set_colour(cr, rgb8(200, 200, 210), 0.55 - i * 0.12);
            cairo_fill(cr);
        }
    }
    if (flame <= 0.02) {
        // Embers, so the player sees it is safe now but not forever.
        for (int i = 0; i < 3; ++i) {
            circle(cr, 26 + i * 6, 36 - (i % 2) * 4, 1.8);
            set_colour(cr, rgb8(255, 120, 40), 0.8);
            cairo_fill(cr);
        }
        return;
    }
    // Flames: three tongues, taller as the trap comes on.
    const double h = 10 + 26 * flame;
    const Rgb layers[3] = {rgb8(235, 50, 30), rgb8(255, 150, 30), rgb8(255, 240, 120)};
    for (int layer = 0; layer < 3; ++layer) {
        // Each layer is a smaller copy on the same base line, scaled by 1, 0.72 and 0.44, so red
        // shows round orange and orange round yellow. The side tongues also move inwards by k and
        // reach 0.72 of the middle one's height.
        const double k = 1.0 - layer * 0.28;
        for (int i = -1; i <= 1; ++i) {
            const double x = 32 + i * 9 * k, hh = h * k * (i == 0 ? 1.0 : 0.72);
            cairo_new_sub_path(cr);
            cairo_move_to(cr, x - 7 * k, 40);
            cairo_curve_to(cr, x - 8 * k, 40 - hh * 0.5, x - 1, 40 - hh * 0.7, x, 40 - hh);
            cairo_curve_to(cr, x + 1, 40 - hh * 0.7, x + 8 * k, 40 - hh * 0.5, x + 7 * k, 40);
            cairo_close_path(cr);
        }
        set_colour(cr, layers[layer]);
        // Only the red layer gets an ink line; outlining the inner ones would cut the flame into
        // separate pieces.
        if (layer == 0) {
            cairo_fill_preserve(cr);
            stroke_with(cr, pal::ink, 1.6);
        } else {
            cairo_fill(cr);
        }
    }
}

void draw_glyph(cairo_t* cr, int order) {
    const Rgb gems[8] = {rgb8(255, 80, 80),  rgb8(255, 160, 40), rgb8(250, 220, 40), rgb8(80, 210, 80),
                         rgb8(40, 210, 210), rgb8(70, 130, 255), rgb8(170, 100, 255), rgb8(255, 110, 200)};
    // Order counts from 1 and the colours repeat every eight: order 1 takes entry 0, order 8 entry
    // 7, and order 9 entry 0 again, so beyond eight only the number tells glyphs apart.
    const Rgb c = gems[(order - 1) & 7];
    glow(cr, 32, 32, 30, lighter(c, 0.5), 0.6);
    regular_polygon(cr, 32, 35, 22, 6, 0);
    set_colour(cr, pal::ink, 0.35);
    cairo_fill(cr);
    regular_polygon(cr, 32, 32, 22, 6, 0);
    cairo_pattern_t* p = cairo_pattern_create_linear(16, 12, 48, 52);
    cairo_pattern_add_color_stop_rgb(p, 0, lighter(c, 0.55).r, lighter(c, 0.55).g, lighter(c, 0.55).b);
    cairo_pattern_add_color_stop_rgb(p, 1, darker(c, 0.2).r, darker(c, 0.2).g, darker(c, 0.2).b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    stroke_with(cr, pal::ink, 2.5);
    regular_polygon(cr, 32, 32, 15, 6, 0);
    stroke_with(cr, pal::white, 1.5, 0.6);
    // Facets.
    for (int i = 0; i < 6; ++i) {
        const double a = deg(-90 + i * 60);
        // All six facet lines are collected in one path, from the inner hexagon's radius 15 to the
        // outer 22, and stroked once. The number comes last so that nothing crosses it.
        cairo_move_to(cr, 32 + 15 * std::cos(a), 32 + 15 * std::sin(a));
        cairo_line_to(cr, 32 + 22 * std::cos(a), 32 + 22 * std::sin(a));
    }
    stroke_with(cr, pal::white, 1.2, 0.45);
    centred_text(cr, std::to_string(order), 32, 33, 22, pal::white, 2.0);
}

void draw_board_arrow(cairo_t* cr, int dir, int lit) {
    rounded_rect(cr, 5, 8, 54, 54, 10);
    set_colour(cr, pal::ink, 0.3);
    cairo_fill(cr);
    rounded_rect(cr, 5, 5, 54, 54, 10);
    fill_and_outline(cr, rgb8(30, 110, 120), 2.5);
    rounded_rect(cr, 9, 9, 46, 46, 7);
    stroke_with(cr, rgb8(70, 160, 165), 1.5);
    // Three chevrons along the arrow. The light runs from the back one to the front one, then
    // the loop rests a frame with none lit.
    const int lit_chevron[4] = {2, 1, 0, -1};
    for (int i = 0; i < 3; ++i) {                          // i 0 is the front chevron
        cairo_save(cr);
        cairo_translate(cr, 32, 32);
        cairo_rotate(cr, dir * kPi / 2);
        // Before the turn the chevrons sit at y -10, 2 and 14, with the front one highest. Turning
        // about the centre keeps that order along the arrow in every direction.
        chevron(cr, 0, i * 12.0 - 10, 30, 14, 5.5, 0);
        cairo_restore(cr);
        // The mask wraps any frame number into the table: 0 lights the back chevron, 1 the middle,
        // 2 the front, and 3 gives -1, which no chevron matches; 4 starts again.
        const bool on = i == lit_chevron[lit & 3];
        fill_and_outline(cr, on ? rgb8(200, 255, 120) : rgb8(90, 220, 140), 1.8);
    }
}

void draw_wanderer(cairo_t* cr, double phase) {
    // The stride goes through one cycle per loop but the body rises twice, since the cosine is
    // taken without its sign: at phase 0 and 0.5 it is 1.5 up, at 0.25 and 0.75 it is down with
    // the legs at full swing.
    const double step = std::sin(phase * 2 * kPi);
    const double bob = std::fabs(std::cos(phase * 2 * kPi)) * 1.5;
    // Six little legs, in two alternating sets.
    for (int i = 0; i < 3; ++i)
        for (int side : {-1, 1}) {
            // The middle pair swings against the first and last. The swing is not mirrored by
            // side, so both legs of a pair move the same way on the screen, by up to 3.
            const double swing = ((i % 2 == 0) ? step : -step) * 3;
            const double x = 32 + side * (8 + i * 4);
            cairo_move_to(cr, x, 30);
            cairo_line_to(cr, x + side * 4 + swing, 38);
            stroke_with(cr, pal::ink, 3);
        }
    const double cy = 24 - bob;
    // Horns.
    for (int side : {-1, 1}) {
        cairo_new_sub_path(cr);
        // The horns hang on cy and so bob with the body. They are drawn before the shell, which
        // covers their roots.
        cairo_move_to(cr, 32 + side * 6, cy - 10);
        cairo_curve_to(cr, 32 + side * 10, cy - 18, 32 + side * 15, cy - 18, 32 + side * 17, cy - 20);
        cairo_curve_to(cr, 32 + side * 14, cy - 12, 32 + side * 12, cy - 9, 32 + side * 11, cy - 7);
        cairo_close_path(cr);
        fill_and_outline(cr, rgb8(255, 220, 150), 1.8);
    }
    ellipse(cr, 32, cy, 17, 13);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - 13, 0, cy + 13);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.72, 0.45, 0.98);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.38, 0.16, 0.62);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    stroke_with(cr, pal::ink, 2.2);
    // Spots on the shell.
    for (auto [x, y, r] : {std::tuple{24.0, -3.0, 2.5}, std::tuple{41.0, -2.0, 2.0}, std::tuple{36.0, 7.0, 1.8}}) {
        circle(cr, x, cy + y, r);
        set_colour(cr, rgb8(240, 200, 255), 0.8);
        cairo_fill(cr);
    }
    shine(cr, 28, cy - 7, 9, 4, 0.5);
    // Grumpy eyes.
    for (int side : {-1, 1}) {
        ellipse(cr, 32 + side * 6, cy + 1, 4.2, 4.6);
        fill_and_outline(cr, pal::white, 1.5);
        // Both pupils shift the same way with the stride, by up to 0.8, so the look sways from
        // side to side.
        circle(cr, 32 + side * 6 + step * 0.8, cy + 2, 2);
        set_colour(cr, pal::ink);
        cairo_fill(cr);
        // The brow slopes down from the outer end to the nose, 3 lower there, which makes the
        // scowl.
        cairo_move_to(cr, 32 + side * 11, cy - 5);
        cairo_line_to(cr, 32 + side * 2, cy - 2);
        stroke_with(cr, pal::ink, 2.2);
    }
}

// ---------------------------------------------------------------------------------------------
void colour_symbol_path(cairo_t* cr, int colour, double cx, double cy, double r, double turn_deg) {
    // Only lays the path; the caller paints it. Colours 1 and 3 are both four-sided and differ
    // almost only by a 45 degree turn, so a turn_deg of 45 would swap their looks. The circle
    // ignores the turn, and any colour outside 0 to 3 becomes the star.
    switch (colour) {
        case 0: circle(cr, cx, cy, r * 0.9); break;
        case 1: regular_polygon(cr, cx, cy, r * 1.15, 4, 45 + turn_deg); break;
        case 2: regular_polygon(cr, cx, cy + r * 0.15, r * 1.15, 3, turn_deg); break;
        case 3: regular_polygon(cr, cx, cy, r * 1.1, 4, turn_deg); break;
        default: star_path(cr, cx, cy, r * 1.15, r * 0.5, 5, turn_deg); break;
    }
}

namespace {
// Out-of-range colours take the nearest end of the palette, so 9 is drawn in colour 4.
Rgb body_colour(int colour) { return pal::creature[std::clamp(colour, 0, 4)]; }
// The white creature keeps a cool grey shade so it reads on a light floor.
Rgb body_shade(int colour) { return colour == 0 ? rgb8(190, 196, 220) : darker(body_colour(colour), 0.35); }
}  // namespace

void draw_creature_body(cairo_t* cr, int look, int colour, double phase) {
    const Rgb c = body_colour(colour), shade = body_shade(colour);
    const double swing = std::sin(phase * 2 * kPi) * 3.2;
    const double lift = std::cos(phase * 2 * kPi);
    // Feet, stepping in turn.
    for (int side : {-1, 1}) {
        // The sideways swing is mirrored, so the feet spread and close together by up to 1.28.
        // Only one is off the ground at a time: at phase 0 the right foot is 1.6 up, at 0.5 the
        // left, and at 0.25 both stand.
        const double x = 16 + side * 5.5 + side * swing * 0.4;
        const double y = 28.5 - (side * lift > 0 ? side * lift * 1.6 : 0);
        ellipse(cr, x, y, 4.2, 2.6);
        fill_and_outline(cr, shade, 1.4);
    }
    if (look == 0) {
        // The gumdrop: wide at the bottom, a curl of hair on top.
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 16, 5.5);
        cairo_curve_to(cr, 24, 5.5, 28, 15, 27.5, 21);
        cairo_curve_to(cr, 27, 27, 22, 28, 16, 28);
        cairo_curve_to(cr, 10, 28, 5, 27, 4.5, 21);
        cairo_curve_to(cr, 4, 15, 8, 5.5, 16, 5.5);
        cairo_close_path(cr);
    } else {
        // The fluffball: round, with two ears.
        for (int side : {-1, 1}) {
            ellipse(cr, 16 + side * 7.5, 6.5, 3.2, 4.5);
            fill_and_outline(cr, c, 1.4);
            ellipse(cr, 16 + side * 7.5, 7, 1.6, 2.6);
            set_colour(cr, shade);
            cairo_fill(cr);
        }
        // Both looks must end with the body shape alone as the current path, because the copy, the
        // fill and the final outline all use it. That is why the ears are painted before this
        // ellipse is laid.
        ellipse(cr, 16, 17.5, 11.8, 10.8);
    }
    // The fill uses up the path and the details after it build their own, so the body shape is
    // kept here for the outline. The copy belongs to this function and has to be destroyed at the
    // end.
    cairo_path_t* outline = cairo_copy_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 5, 0, 29);
    cairo_pattern_add_color_stop_rgb(p, 0, lighter(c, 0.35).r, lighter(c, 0.35).g, lighter(c, 0.35).b);
    cairo_pattern_add_color_stop_rgb(p, 0.55, c.r, c.g, c.b);
    cairo_pattern_add_color_stop_rgb(p, 1, shade.r, shade.g, shade.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    shine(cr, 12, 10.5, 5, 3, 0.65);
    if (look == 0) {
        cairo_move_to(cr, 16, 6);
        // The curl's root stays at (16, 6) while the rest sways with the step, by just under 1
        // either way.
        cairo_curve_to(cr, 15 + swing * 0.3, 2, 20 + swing * 0.3, 1.5, 19 + swing * 0.3, 4.5);
        stroke_with(cr, shade, 1.8);
    } else {
        // The colour symbol on the belly, for players who tell colours apart by shape.
        colour_symbol_path(cr, colour, 16, 23.5, 3.6);
        // White cannot be made lighter, so the white creature's symbol gets a darker blue-grey
        // instead of a pale tint of its own colour.
        fill_and_outline(cr, colour == 0 ? rgb8(120, 130, 170) : lighter(c, 0.75), 1.1);
    }
    // The outline goes on last, over the edges of the gloss, the hair root and the symbol.
    // Clearing the path first makes sure nothing but the body is stroked.
    cairo_new_path(cr);
    cairo_append_path(cr, outline);
    stroke_with(cr, pal::ink, 1.6);
    cairo_path_destroy(outline);
}

// Gaze is -1 for left, 0 for ahead and 1 for right; it moves the whole face as well as the pupils.
// With gaze 1 the eyes sit at x 15.2 and 23.2 instead of 11.4 and 20.6, and the one on the far
// left is narrower, as if the head had turned.
void draw_creature_eyes(cairo_t* cr, int look, int gaze, int blink) {
    const double y = look == 0 ? 16.0 : 15.5;
    const double spread = gaze == 0 ? 4.6 : 4.0;
    const double centre = 16 + gaze * 3.2;
    for (int side : {-1, 1}) {
        const double x = centre + side * spread;
        const double rx = gaze == 0 ? 3.1 : (side == gaze ? 3.0 : 2.6);
        ellipse(cr, x, y, rx, 3.8);
        fill_and_outline(cr, pal::white, 1.2);
        // The pupils bob with the steps: up, middle, down.
        const double bob = (blink == 1) ? -0.6 : (blink == 2 ? 0.6 : 0.0);
        // Blink does not close the eyes: 1 lifts the pupils by 0.6, 2 lowers them by 0.6, and any
        // other value leaves them in the middle. The glint takes the same bob so that it stays on
        // the pupil.
        circle(cr, x + gaze * 1.3, y + 0.8 + bob, 1.7);
        set_colour(cr, pal::ink);
        cairo_fill(cr);
        circle(cr, x + gaze * 1.3 - 0.6, y + bob, 0.6);
        set_colour(cr, pal::white);
        cairo_fill(cr);
    }
    // A small smile below the eyes; the fluffball wears its colour symbol there instead.
    if (look == 0) {
        // cairo_arc draws a line from the current point if there is one, so the path is cleared
        // first. With y growing downwards, 30 to 150 degrees passes through the bottom of the
        // circle and curves as a smile.
        cairo_new_path(cr);
        cairo_arc(cr, centre, y + 3.5, 2.6, deg(30), deg(150));
        stroke_with(cr, pal::ink, 1.2);
    }
}

void draw_scene_floor(cairo_t* cr, double x, double y, double size) {
    // The tile is inset by 1 on every side. The outline reaches 0.75 back out, so tiles set side
    // by side keep a gap of 0.5; a size of 32 gives a square of 30 with corners of 3.84.
    rounded_rect(cr, x + 1, y + 1, size - 2, size - 2, size * 0.12);
    set_colour(cr, rgb8(132, 206, 110));
    cairo_fill_preserve(cr);
    stroke_with(cr, rgb8(92, 160, 80), 1.5);
}
