// The game's icon for the desktop (the menu entry, the task bar and the window): a blue creature
// walking after the orange arrow that steers it, the two things a player meets first. It is drawn
// on a 64-unit square and scaled to each size, bold enough to read at 16 pixels.
#include <cairo-svg.h>

#include <cstdio>

#include "canvas.h"
#include "sheets.h"
#include "things.h"

namespace {

// Below 48 pixels the plate goes and the two things grow to fill the square, so that their
// outlines stay a pixel wide.
void draw_icon(cairo_t* cr, bool small) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (!small) {
        // The arrow token's cream plate, round, so the icon keeps one shape at every size.
        circle(cr, 32, 32, 30);
        fill_and_outline(cr, pal::cream, 2.5);
    }
    // The arrow, pointing the way the creature walks.
    if (small)
        block_arrow(cr, 46, 19, 36, 1);
    else
        block_arrow(cr, 44, 25, 28, 1);
    fill_and_outline(cr, pal::orange, small ? 4.0 : 2.5);
    // The creature, its 32-unit frame scaled up, looking where the arrow points.
    cairo_save(cr);
    if (small) {
        cairo_translate(cr, -1, 6);
        cairo_scale(cr, 1.8, 1.8);
    } else {
        cairo_translate(cr, 5, 17);
        cairo_scale(cr, 1.3, 1.3);
    }
    draw_creature_body(cr, 0, 1, 0.0);
    draw_creature_eyes(cr, 0, 1, 0);
    cairo_restore(cr);
}

bool write_png(const std::string& path, int size) {
    Sheet s(size, size, size, size);
    s.whole([&](cairo_t* cr) {
        cairo_scale(cr, size / 64.0, size / 64.0);
        draw_icon(cr, size < 48);
    });
    return s.save(path);
}

bool write_svg(const std::string& path) {
    cairo_surface_t* surface = cairo_svg_surface_create(path.c_str(), 64, 64);
    cairo_t* cr = cairo_create(surface);
    draw_icon(cr, false);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!ok) std::fprintf(stderr, "gfxgen: cannot write %s\n", path.c_str());
    return ok;
}

}  // namespace

bool write_icons(const std::string& dir) {
    bool ok = true;
    for (int size : {16, 32, 48, 64, 128, 256})
        ok &= write_png(dir + "/quillimo_" + std::to_string(size) + ".png", size);
    ok &= write_svg(dir + "/quillimo.svg");
    return ok;
}
