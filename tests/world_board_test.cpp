// Board drawing read back from a real (dummy-driver) display: the tile layers at a scroll offset
// with the fixed on-screen bounds, the mini-map picture and its markers, the darkness strips.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/gfx.h"
#include "platform/handles.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/sys.h"
#include "services/frame_clock.h"
#include "services/resources.h"
#include "world/board.h"
#include "world/construct.h"
#include "world/model.h"
#include "world_fixture.h"

namespace {

struct rgb { int r, g, b; };
bool operator==(const rgb& a, const rgb& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
std::ostream& operator<<(std::ostream& o, const rgb& c) { return o << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

rgb pixel_at(int x, int y) {
    TPixmapRef shot = gfx_grab_screen(x, y, 1, 1);
    if (!shot || shot->pixels.size() < 3) return {-1, -1, -1};
    return {shot->pixels[0], shot->pixels[1], shot->pixels[2]};
}

// Close enough for a picture drawn enlarged with filtering.
bool near(const rgb& a, const rgb& b) {
    return std::abs(a.r - b.r) <= 4 && std::abs(a.g - b.g) <= 4 && std::abs(a.b - b.b) <= 4;
}

uint32_t opaque(const rgb& c) { return 0xff000000u | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b); }

// The colour that frame f of the test tileset is filled with.
rgb tile_colour(int f) { return {f * 4, 255 - f * 4, 100}; }

void fill_frame(const TImageRef& image, int frame, int w, int h, uint32_t argb) {
    TPixmapRef pixels = img_lock_pixels(image, frame, false, true);
    ASSERT_TRUE(pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img_put_pixel(pixels, x, y, argb);
    img_unlock_pixels(image, frame);
}

class WorldBoard : public ::testing::Test {
protected:
    // One display for the whole suite: every open and close costs the video driver time.
    static void SetUpTestSuite() {
        if (gfx_width() != 640 || gfx_height() != 480) gfx_open(640, 480, 0, 60, 0);
    }
    static void TearDownTestSuite() { gfx_close(); }

    void SetUp() override {
        fresh_world();
        ASSERT_EQ(gfx_width(), 640) << "no display under the dummy driver";
        gfx_set_blend(1);
        gfx_set_color(255, 255, 255);
        gfx_set_alpha(1);
        gfx_set_scale(1, 1);
        gfx_set_clear_color(10, 20, 30);
        gfx_clear();
    }
    void TearDown() override {
        for (int* handle : {&tileset_image, &minimap_image, &result_image}) {
            rt_handle_release(*handle);
            *handle = 0;
        }
        fresh_world();
    }

    // A tileset of the frames the test draws, each filled with its own colour.
    void make_tileset(std::initializer_list<int> frames) {
        TImageRef tiles = img_create(64, 64, 64, 8);
        for (int f : frames) fill_frame(tiles, f, 64, 64, opaque(tile_colour(f)));
        tileset_image = rt_handle_acquire(tiles);
    }
};

const rgb background{10, 20, 30};

}  // namespace

TEST_F(WorldBoard, MapLayerAtAScrollOffset) {
    make_tileset({1, 2, 3, 4, 7});
    make_floor_map(3, 3);
    map_cell(0, 0, 0).tile = 1;
    map_cell(1, 0, 0).tile = 2;
    map_cell(0, 1, 0).tile = 3;
    map_cell(1, 1, 0).tile = 4;
    map_cell(1, 1, 1).tile = 7;
    scroll_x = -32;
    scroll_y = -16;
    tile_size = 32;
    draw_map_layer(0);
    EXPECT_EQ(tile_size, 64);
    EXPECT_EQ(pixel_at(0, 0), tile_colour(1));
    EXPECT_EQ(pixel_at(31, 47), tile_colour(1));
    EXPECT_EQ(pixel_at(32, 0), tile_colour(2));
    EXPECT_EQ(pixel_at(0, 48), tile_colour(3));
    EXPECT_EQ(pixel_at(32, 48), tile_colour(4));
    EXPECT_EQ(pixel_at(160, 0), background);  // right of the map

    draw_map_layer(1);  // layer 1: only its own non-zero frames show
    EXPECT_EQ(pixel_at(32, 48), tile_colour(7));
    EXPECT_EQ(pixel_at(0, 0), tile_colour(1));
}

TEST_F(WorldBoard, ColumnAtMinus74IsNotDrawnButItsPaintedOverlayIs) {
    make_tileset({1, 2, 56});
    // The handle point moves every frame 80 pixels to the right, so that what is drawn for the
    // column at x = -74 lands on the screen.
    img_set_handle(rt_handle_resolve(tileset_image), -80, 0);
    make_floor_map(2, 1);
    map_cell(0, 0, 0).tile = 1;
    map_cell(1, 0, 0).tile = 2;
    map_cell(0, 0, 0).painted = 1;
    paint_mode = 1;
    paint_tick = 89;  // the call makes it 90: alpha 1.2, drawn as 1
    scroll_x = -74;
    draw_map_layer(0);
    EXPECT_EQ(paint_tick, 90);
    EXPECT_EQ(pixel_at(10, 10), tile_colour(56));  // the overlay of column 0 at -74 + 80
    EXPECT_EQ(pixel_at(75, 10), tile_colour(2));   // column 1 at -10 + 80

    // Without the paint goal the place of column 0 stays empty.
    gfx_clear();
    paint_mode = 0;
    draw_map_layer(0);
    EXPECT_EQ(pixel_at(10, 10), background);
    EXPECT_EQ(pixel_at(75, 10), tile_colour(2));
    paint_mode = 0;
}

TEST_F(WorldBoard, TilesOutsideTheSheetDrawNothing) {
    make_tileset({1});
    make_floor_map(2, 1);
    map_cell(0, 0, 0).tile = 64;
    map_cell(1, 0, 0).tile = -3;
    draw_map_layer(0);
    EXPECT_EQ(pixel_at(10, 10), background);
    EXPECT_EQ(pixel_at(74, 10), background);
}

TEST_F(WorldBoard, NothingIsDrawnBeforeTheFirstLevel) {
    make_tileset({0, 1});
    minimap_image = rt_handle_acquire(img_create(64, 64, 1, 10));
    const int tick = paint_tick;
    draw_map_layer(0);
    EXPECT_EQ(paint_tick, tick + 1);
    build_minimap();
    clear_minimap();
    EXPECT_EQ(pixel_at(10, 10), background);
    TImageRef mini = rt_handle_resolve(minimap_image);
    TPixmapRef pixels = img_lock_pixels(mini, 0, true, false);
    EXPECT_EQ(img_get_pixel(pixels, 0, 0), 0u);
    img_unlock_pixels(mini, 0);
}

TEST_F(WorldBoard, MinimapOfA20By20Map) {
    TImageRef mini = img_create(64, 64, 1, 10);
    minimap_image = rt_handle_acquire(mini);
    make_floor_map(20, 20);
    for (int x = 5; x <= 9; ++x)
        for (int y = 5; y <= 9; ++y) map_cell(x, y, 0).tile = 0;

    {  // a pixel outside the map's area keeps what it held
        TPixmapRef pixels = img_lock_pixels(mini, 0, true, true);
        img_put_pixel(pixels, 20, 3, 0xff123456u);
        img_unlock_pixels(mini, 0);
    }
    build_minimap();
    TPixmapRef pixels = img_lock_pixels(mini, 0, true, false);
    int green = 0, clear = 0;
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 20; ++y) {
            uint32_t p = img_get_pixel(pixels, x, y);
            green += p == 0xff008800u;
            clear += p == 0x00000000u;
        }
    EXPECT_EQ(green, 375);
    EXPECT_EQ(clear, 25);
    EXPECT_EQ(img_get_pixel(pixels, 20, 3), 0xff123456u);
    img_unlock_pixels(mini, 0);

    new_out(15, 2, 2);
    tentity_ref creature = spawn_creature(1, 1, 2, 1);
    creature->pos_x = 100.0f;   // marker at x0 + 12
    creature->pos_y = 330.0f;   // marker at 200 + 41
    draw_minimap();
    const int x0 = 640 - 148;
    EXPECT_TRUE(near(pixel_at(x0 + 4 * 8 + 3, 200 + 2 * 8 + 3), {0, 136, 0})) << pixel_at(x0 + 35, 219);
    EXPECT_TRUE(near(pixel_at(x0 + 7 * 8 + 4, 200 + 7 * 8 + 4), background)) << pixel_at(x0 + 60, 260);
    EXPECT_TRUE(near(pixel_at(639, 210), {0, 136, 0}));   // column 18, the last one on screen
    EXPECT_EQ(pixel_at(x0 + 8 * 15 + 1, 200 + 8 * 2 + 1), (rgb{245, 67, 67}));  // the OUT
    EXPECT_EQ(pixel_at(x0 + 12 + 1, 200 + 41 + 1), (rgb{18, 67, 235}));        // the creature

    clear_minimap();
    pixels = img_lock_pixels(mini, 0, true, false);
    EXPECT_EQ(img_get_pixel(pixels, 7, 7), 0xff000000u);
    EXPECT_EQ(img_get_pixel(pixels, 19, 19), 0xff000000u);
    EXPECT_EQ(img_get_pixel(pixels, 20, 3), 0xff123456u);
    img_unlock_pixels(mini, 0);
}

TEST_F(WorldBoard, MinimapOfAMapLargerThanItsPicture) {
    TImageRef mini = img_create(64, 64, 1, 10);
    minimap_image = rt_handle_acquire(mini);
    make_floor_map(70, 66);
    build_minimap();  // must stay inside the 64 x 64 picture
    TPixmapRef pixels = img_lock_pixels(mini, 0, true, false);
    EXPECT_EQ(img_get_pixel(pixels, 63, 63), 0xff008800u);
    img_unlock_pixels(mini, 0);
}

TEST_F(WorldBoard, DarknessStripsAroundThePointer) {
    // A disc picture whose frame 3 is opaque only in its top-left 8 x 8 corner: drawn centred at
    // scale 2 in black, that corner covers (192, 112) to (207, 127).
    TImageRef disc = img_create(128, 128, 4, 8);
    fill_frame(disc, 3, 8, 8, 0xffffffffu);
    result_image = rt_handle_acquire(disc);
    gfx_set_clear_color(255, 255, 255);
    gfx_clear();
    inp_feed_pointer(320, 240);
    inp_move_pointer(320, 240);
    draw_darkness(1);
    const rgb black{0, 0, 0}, white{255, 255, 255};
    EXPECT_EQ(pixel_at(193, 240), black);   // left strip, 194 wide
    EXPECT_EQ(pixel_at(194, 240), white);
    EXPECT_EQ(pixel_at(445, 240), white);
    EXPECT_EQ(pixel_at(446, 240), black);   // right strip from 446
    EXPECT_EQ(pixel_at(320, 111), black);   // top strip, 112 high from x = 190
    EXPECT_EQ(pixel_at(320, 112), white);
    EXPECT_EQ(pixel_at(320, 365), white);
    EXPECT_EQ(pixel_at(320, 366), black);   // bottom strip from 366
    EXPECT_EQ(pixel_at(200, 120), black);   // the disc's corner
    EXPECT_EQ(pixel_at(210, 130), white);
    int r, g, b;
    gfx_get_color(r, g, b);
    EXPECT_EQ(r + g + b, 3 * 255);
}

TEST_F(WorldBoard, FrozenRedrawMeasuresTheHeldTime) {
    timing_mode = 30;
    frame_divisor = 30.0f;
    last_frame_time = sys_time_ms() - 300;
    draw_play_screen();
    EXPECT_NEAR(frame_step, 10.0f, 1.0f);
    EXPECT_LE(sys_time_ms() - last_frame_time, 100);
    timing_mode = 0;
    draw_play_screen();
    EXPECT_EQ(frame_step, 1.0f);
    timing_mode = 30;
}
