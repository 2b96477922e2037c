// levelpreview: draws levels to PNG pictures through the game's own board drawing, so an author or a
// reviewer can look at a level without playing it.
//   levelpreview STAGE_DIR OUT.png N             one level, the whole map, grid numbered
//   levelpreview STAGE_DIR --sheet OUT.png N...  a contact sheet: every level given, scaled down
// STAGE_DIR is the staged game folder (its maps/ and gfx/ are read). The level is drawn as it stands
// before its first creature leaves: tile layers 0 and 1 over the background of the world the level
// is played in, every object in between, the goal panels and the token bar left out.
#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "flow/resets.h"
#include "platform/platform.h"
#include "services/display.h"
#include "services/frame_clock.h"
#include "services/resources.h"
#include "widgets/particles.h"
#include "widgets/text.h"
#include "world/board.h"
#include "world/level_file.h"
#include "world/level_format.h"
#include "world/model.h"
#include "world/update.h"

namespace {

// The picture is drawn in screen-sized pieces: the board drawing skips cells off the screen.
constexpr int piece_w = layout_width;
constexpr int piece_h = 448;
constexpr int max_cells = 64;   // the largest map side drawn

struct Rgb {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;   // R, G, B rows without padding

    Rgb(int w, int h) : width(w), height(h), pixels(size_t(w) * h * 3, 0) {}
    uint8_t* at(int x, int y) { return &pixels[(size_t(y) * width + x) * 3]; }
    const uint8_t* at(int x, int y) const { return &pixels[(size_t(y) * width + x) * 3]; }
};

bool write_png(const Rgb& picture, const std::string& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(picture.width);
    image.height = png_uint_32(picture.height);
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, path.c_str(), 0, picture.pixels.data(), picture.width * 3, nullptr)) {
        std::fprintf(stderr, "levelpreview: %s cannot be written (%s)\n", path.c_str(), image.message);
        png_image_free(&image);
        return false;
    }
    return true;
}

// Copies the back buffer's top-left w x h into the picture at (x, y).
void paste_screen(Rgb& picture, int x, int y, int w, int h) {
    TPixmapRef grab = gfx_grab_screen(0, 0, w, h);
    if (!grab) return;
    for (int row = 0; row < h && y + row < picture.height; ++row) {
        const int n = std::min(w, picture.width - x);
        if (n > 0) std::memcpy(picture.at(x, y + row), &grab->pixels[size_t(row) * grab->pitch], size_t(n) * 3);
    }
}

// The world a level is played in: the change happens on entering levels 9, 19, 29 and so on.
int world_of_level(int n) { return ((n + 1) / 10) % 10; }

void set_background(int world) {
    rt_handle_release(background_image);
    background_image = rt_handle_acquire(img_load("gfx/world_" + std::to_string(world) + ".png", -1));
    if (!background_image) background_image = rt_handle_acquire(img_load("gfx/world_0.png", -1));
}

// The grid: thin lines and every cell's "x,y" in its top-left corner.
void draw_grid() {
    gfx_set_blend(3);
    gfx_set_alpha(0.35);
    gfx_set_color(0, 0, 0);
    for (int x = 0; x < map_width; ++x)
        gfx_fill_rect(x * 64 + scroll_x, scroll_y, 1, map_height * 64);
    for (int y = 0; y < map_height; ++y)
        gfx_fill_rect(scroll_x, y * 64 + scroll_y, map_width * 64, 1);
    gfx_set_alpha(1);
    gfx_set_color(255, 255, 255);
    gfx_set_scale(0.6, 0.6);
    for (int x = 0; x < map_width; ++x)
        for (int y = 0; y < map_height; ++y) {
            const int sx = x * 64 + scroll_x, sy = y * 64 + scroll_y;
            if (sx < -64 || sy < -64 || sx > piece_w || sy > piece_h) continue;
            draw_text(std::to_string(x) + "," + std::to_string(y), sx + 3, sy + 2, 0, 1);
        }
    gfx_set_scale(1, 1);
}

// Loads level n and draws its whole map; null when the level cannot be loaded.
std::unique_ptr<Rgb> draw_level(int n, bool grid) {
    reset_level();
    current_level = n;
    if (load_level(n) != 0 || !map_loaded()) {
        std::fprintf(stderr, "levelpreview: level %d cannot be loaded\n", n);
        return nullptr;
    }
    set_background(world_of_level(n));
    const int w = std::min(map_width, max_cells) * 64;
    const int h = std::min(map_height, max_cells) * 64;
    auto picture = std::make_unique<Rgb>(w, h);
    // Every object drawn once where it stands. The generators are stopped first: a creature made
    // now could step on a plate at once and open a hint box that waits for a click.
    for (TListCursor<tentity> cur(*generator_list); auto generator = cur.next();) generator->state = 2;
    frame_clock_fixed_step(0);
    for (int py = 0; py < h; py += piece_h)
        for (int px = 0; px < w; px += piece_w) {
            scroll_x = -px;
            scroll_y = -py;
            gfx_set_clear_color(0, 0, 0);
            gfx_clear();
            draw_play_background();
            draw_map_layer(0);
            frame_clock_fixed_step(0);
            update_entities();
            draw_map_layer(1);
            if (grid) draw_grid();
            paste_screen(*picture, px, py, std::min(piece_w, w - px), std::min(piece_h, h - py));
        }
    scroll_x = scroll_y = 0;
    return picture;
}

// A text line drawn by the game's font, w x h.
Rgb label(const std::string& text, int w, int h) {
    gfx_set_clear_color(24, 24, 32);
    gfx_clear();
    gfx_set_blend(3);
    gfx_set_color(255, 255, 255);
    gfx_set_scale(1, 1);
    draw_text(text, 6, 3, 0, 0);
    Rgb strip(w, h);
    paste_screen(strip, 0, 0, w, h);
    return strip;
}

// Box-filtered copy of `from` into the rectangle (x, y, w, h) of `to`, keeping the aspect ratio.
void paste_scaled(Rgb& to, const Rgb& from, int x, int y, int w, int h) {
    const double scale = std::min(double(w) / from.width, double(h) / from.height);
    const int tw = std::max(1, int(from.width * scale)), th = std::max(1, int(from.height * scale));
    for (int ty = 0; ty < th; ++ty)
        for (int tx = 0; tx < tw; ++tx) {
            const int x0 = int(tx / scale), x1 = std::max(x0 + 1, int((tx + 1) / scale));
            const int y0 = int(ty / scale), y1 = std::max(y0 + 1, int((ty + 1) / scale));
            long sum[3] = {0, 0, 0}, count = 0;
            for (int sy = y0; sy < y1 && sy < from.height; ++sy)
                for (int sx = x0; sx < x1 && sx < from.width; ++sx, ++count)
                    for (int c = 0; c < 3; ++c) sum[c] += from.at(sx, sy)[c];
            if (count == 0) continue;
            uint8_t* out = to.at(x + tx, y + ty);
            for (int c = 0; c < 3; ++c) out[c] = uint8_t(sum[c] / count);
        }
}

bool start_game_parts() {
    create_world_lists();
    create_direction_tables();
    create_tlimit_table();
    particle_list = list_new<tparticle>();
    create_minimap_image();
    if (!gfx_open(640, 480, 0, 60, 0)) {
        std::fprintf(stderr, "levelpreview: no display (set SDL_VIDEODRIVER=dummy)\n");
        return false;
    }
    load_graphics();
    load_fonts();
    return true;
}

int usage() {
    std::fprintf(stderr, "usage: levelpreview STAGE_DIR OUT.png N\n"
                         "       levelpreview STAGE_DIR --sheet OUT.png N...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return usage();
    const bool sheet = std::strcmp(argv[2], "--sheet") == 0;
    if (sheet && argc < 5) return usage();
    const std::string out = std::filesystem::absolute(argv[sheet ? 3 : 2]).string();
    std::vector<int> levels;
    for (int i = sheet ? 4 : 3; i < argc; ++i) levels.push_back(std::atoi(argv[i]));
    if (!sheet && levels.size() != 1) return usage();

    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::error_code ec;
    std::filesystem::current_path(argv[1], ec);
    if (ec) {
        std::fprintf(stderr, "levelpreview: %s: %s\n", argv[1], ec.message().c_str());
        return 1;
    }
    platform_init();
    if (!start_game_parts()) return 1;

    if (!sheet) {
        auto picture = draw_level(levels[0], true);
        return picture && write_png(*picture, out) ? 0 : 1;
    }

    // The sheet: five levels a row, each in a 320 x 224 box under its label.
    constexpr int columns = 5, box_w = 320, box_h = 224, label_h = 26, gap = 8;
    const int rows = int(levels.size() + columns - 1) / columns;
    Rgb page(columns * (box_w + gap) + gap, rows * (box_h + label_h + gap) + gap);
    int failed = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        const int x = gap + int(i % columns) * (box_w + gap);
        const int y = gap + int(i / columns) * (box_h + label_h + gap);
        auto picture = draw_level(levels[i], false);
        std::string text = "Level " + std::to_string(levels[i]);
        if (picture)
            text += "   " + tileset_name + "  " + std::to_string(map_width) + "x" + std::to_string(map_height) +
                    "  world " + std::to_string(world_of_level(levels[i]));
        else
            text += "   cannot be loaded", ++failed;
        const Rgb strip = label(text, box_w, label_h);
        for (int row = 0; row < label_h; ++row) std::memcpy(page.at(x, y + row), strip.at(0, row), box_w * 3);
        if (picture) paste_scaled(page, *picture, x, y + label_h, box_w, box_h);
    }
    return write_png(page, out) && failed == 0 ? 0 : 1;
}
