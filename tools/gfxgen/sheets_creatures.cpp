// The creature sheets: one row of walk frames per colour, then icons, eyes, shadow, charge, life.
#include "canvas.h"
#include "sheets.h"
#include "things.h"

bool sheet_creatures(const std::string& dir, int look) {
    Sheet s(256, 256, 32, 32);
    // Walk loop of seven frames per colour; the body never turns, the eyes show the way.
    for (int c = 0; c < 5; ++c)
        for (int f = 0; f < 7; ++f)
            s.cell(c * 8 + f, [&](cairo_t* cr) { draw_creature_body(cr, look, c, f / 7.0); });
    // Goal-panel icons: the creature of each colour looking at the player.
    for (int c = 0; c < 5; ++c)
        s.cell(40 + c, [&](cairo_t* cr) {
            draw_creature_body(cr, look, c, 0.0);
            draw_creature_eyes(cr, look, 0, 0);
        });
    // Eyes: left (45..47), ahead (48..50), right (51..53), three phases each.
    for (int gaze = -1; gaze <= 1; ++gaze)
        for (int phase = 0; phase < 3; ++phase)
            s.cell(48 + gaze * 3 + phase, [&](cairo_t* cr) { draw_creature_eyes(cr, look, gaze, phase); });
    // Shadow, drawn at half alpha a little below the body.
    s.cell(56, [](cairo_t* cr) {
        cairo_save(cr);
        cairo_translate(cr, 16, 20);
        cairo_scale(cr, 1.0, 0.4);
        cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 11);
        cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.85);
        cairo_pattern_add_color_stop_rgba(p, 0.7, 0, 0, 0, 0.7);
        cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
        cairo_set_source(cr, p);
        circle(cr, 0, 0, 11);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_restore(cr);
    });
    // One accelerator charge: a bolt about 16 px wide in the frame's top-left corner.
    s.cell(57, [](cairo_t* cr) {
        bolt_path(cr, 8, 8.5, 16);
        fill_and_outline(cr, pal::gold, 1.5);
    });
    // One life: a heart about 18 px wide.
    s.cell(60, [](cairo_t* cr) {
        heart_path(cr, 9.5, 9.5, 17);
        fill_and_outline(cr, pal::danger, 1.6);
        shine(cr, 6, 6.5, 3, 2, 0.8);
    });
    return s.save(dir + (look == 0 ? "/player21.png" : "/player22.png"));
}
