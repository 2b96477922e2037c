#include "world/board.h"

#include <cstdint>

#include "platform/gfx.h"
#include "platform/handles.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/sys.h"
#include "services/display.h"
#include "services/frame_clock.h"
#include "services/resources.h"
#include "widgets/particles.h"
#include "widgets/text.h"
#include "world/goals.h"
#include "world/held_time.h"
#include "world/model.h"
#include "world/tokens.h"

int paint_tick = 0;

namespace {

// The tileset holds 64 frames; a tile outside them has no picture and draws nothing.
constexpr int tileset_frames = 64;
constexpr int painted_overlay_frame = 56;

// The mini-map picture has one pixel per cell for at most 64 x 64 cells.
constexpr int minimap_cells = 64;

uint32_t argb(int a, int r, int g, int b) {
    return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

// Sets the marker colour of a colour index; any other index keeps the previous colour.
void set_marker_colour(int colour) {
    static const int rgb[5][3] = {{255, 255, 255}, {18, 67, 235}, {245, 67, 67}, {0, 192, 0}, {255, 255, 0}};
    if (colour < 0 || colour > 4) return;
    gfx_set_color(rgb[colour][0], rgb[colour][1], rgb[colour][2]);
}

// Writes one pixel value over the current map's area of the mini-map picture.
template <class PixelOf>
void paint_minimap(PixelOf pixel_of) {
    if (!map_loaded()) return;
    TImageRef image = rt_handle_resolve(minimap_image);
    if (!image) return;
    TPixmapRef pixels = img_lock_pixels(image, 0, true, true);
    if (!pixels) return;
    for (int x = 0; x < map_width && x < minimap_cells && x < pixels->width; ++x)
        for (int y = 0; y < map_height && y < minimap_cells && y < pixels->height; ++y)
            pixel_of(pixels, x, y);
    img_unlock_pixels(image, 0);
}

// The panels, the upper layer and the bar go over the play field the frame has drawn so far.
void draw_under_hint() {
    draw_goal_bars();
    draw_map_layer(1);
    draw_command_bar();
}

// The text widgets' boxes open over the play screen drawn here.
const bool boxes_over_the_play_screen = [] {
    box_play_screen.redraw = [] { draw_play_screen(); };
    box_play_screen.under_hint = draw_under_hint;
    box_play_screen.hint_closed = [](int ms) { shift_timers(ms); };
    return true;
}();

}  // namespace

int draw_map_layer(int layer) {
    ++paint_tick;
    if (!map_loaded() || layer < 0 || layer >= map_layers) return 0;
    gfx_set_blend(3);
    gfx_set_color(255, 255, 255);
    gfx_set_scale(1, 1);
    tile_size = 64;
    TImageRef tiles = rt_handle_resolve(tileset_image);
    for (int x = 0; x < map_width; ++x) {
        for (int y = 0; y < map_height; ++y) {
            const tmappa& cell = map_cell(x, y, layer);
            const int sx = x * 64 + scroll_x;
            const int sy = y * 64 + scroll_y;
            // Fixed bounds, the same in the 800 x 600 layout.
            if (sx > -74 && sx < 704 && sy > -74 && sy < 544 && cell.tile >= 0 && cell.tile < tileset_frames)
                img_draw(tiles, sx, sy, cell.tile);
            // The painted-cell pulse is drawn without the on-screen test.
            if (paint_mode == 1 && layer == 0 && cell.painted == 1) {
                gfx_set_alpha(0.7 + 0.5 * math_sin_deg(paint_tick));
                img_draw(tiles, sx, sy, painted_overlay_frame);
                gfx_set_alpha(1);
            }
        }
    }
    return 0;
}

int build_minimap() {
    paint_minimap([](const TPixmapRef& pixels, int x, int y) {
        img_put_pixel(pixels, x, y, argb(0, 0, 0, 0));
        if (map_cell(x, y, 0).tile != 0) img_put_pixel(pixels, x, y, argb(255, 0, 136, 0));
    });
    return 0;
}

int clear_minimap() {
    paint_minimap([](const TPixmapRef& pixels, int x, int y) {
        img_put_pixel(pixels, x, y, argb(255, 0, 0, 0));
    });
    return 0;
}

int draw_minimap() {
    TImageRef image = rt_handle_resolve(minimap_image);
    gfx_set_color(255, 255, 255);
    gfx_set_blend(3);
    gfx_set_scale(8, 8);
    // Drawn eight times enlarged from here, the picture runs past the right edge for maps wider
    // than 18 cells; only its left part shows.
    const int x0 = gfx_width() - 2 * img_width(image) - 20;
    img_draw(image, x0, 200, 0);
    gfx_set_scale(1, 1);
    for (TListCursor<tentity> cur(*out_list); auto out = cur.next();) {
        set_marker_colour(out->param_a);
        gfx_fill_rect(x0 + 8 * out->cell_x, 200 + 8 * out->cell_y, 4, 4);
    }
    for (TListCursor<tentity> cur(*creature_list); auto creature = cur.next();) {
        set_marker_colour(creature->param_d);
        gfx_fill_rect(x0 + int(creature->pos_x / 8), 200 + int(creature->pos_y / 8), 4, 4);
    }
    return 0;
}

int draw_darkness(int flag) {
    (void)flag;
    const int px = inp_pointer_x();
    const int py = inp_pointer_y();
    TImageRef disc = rt_handle_resolve(result_image);
    img_center_handle(disc);
    gfx_set_color(0, 0, 0);
    gfx_set_scale(2, 2);
    img_draw(disc, px, py, 3);
    gfx_set_scale(1, 1);
    // Fixed sizes, also in the 800 x 600 layout.
    gfx_fill_rect(0, 0, px - 126, 480);
    gfx_fill_rect(px + 126, 0, 640, 480);
    gfx_fill_rect(px - 130, 0, 258, py - 128);
    gfx_fill_rect(px - 130, py + 126, 640, 480);
    gfx_set_color(255, 255, 255);
    return 0;
}

void draw_play_background() {
    gfx_set_blend(2);
    TImageRef background = rt_handle_resolve(background_image);
    if (big_screen_mode == 0)
        img_tile(background, 0, 0, 0);
    else
        img_draw_stretched(background, 0, 0, screen_width, screen_height, 0);
    gfx_set_blend(3);
}

void draw_glyph_row() {
    if (glyph_mode != 1) return;
    TImageRef slot = rt_handle_resolve(comandi_image);
    TImageRef icons = rt_handle_resolve(enemy_image);
    gfx_set_scale(0.5, 0.5);
    // Icons beyond the right edge would not show; stopping there keeps a damaged glyph count
    // from stalling the frame.
    for (int i = 1; i <= glyph_total && 30 + 32 * i < gfx_width(); ++i) {
        gfx_set_color(255, 255, 255);
        img_draw(slot, 30 + 32 * i, 1, 12);
        if (i <= glyphs_taken)
            gfx_set_color(255, 255, 255);
        else
            gfx_set_color(64, 64, 64);
        img_draw(icons, 30 + 32 * i, 1, 31 + i);
    }
    gfx_set_color(255, 255, 255);
    gfx_set_scale(1, 1);
}

int draw_play_screen() {
    draw_play_background();
    draw_map_layer(0);
    // The time since the last step, so that the hold behind a box never enters the next step.
    frame_clock_step();
    draw_glyph_row();

    update_particles(scroll_x, scroll_y);
    draw_map_layer(1);
    draw_goal_bars();
    TImageRef life = rt_handle_resolve(player_image);
    for (int i = 0; i < lives; ++i) img_draw(life, 20 * i, 0, 60);
    draw_command_bar();
    return 0;
}
