// The staged pictures: every file the game loads is there with the grid its load asks for, and the
// frames the rules give a meaning keep it.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "services/embedded_logo.h"

namespace {

struct Rgba {
    int width = 0, height = 0;
    std::vector<uint8_t> px;                  // 4 bytes per pixel, row after row
    const uint8_t* at(int x, int y) const { return &px[(static_cast<size_t>(y) * width + x) * 4]; }
};

bool decode(png_image& image, Rgba& out) {
    image.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.px.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, out.px.data(), 0, nullptr) != 0;
}

bool load_png(const std::string& path, Rgba& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    return decode(image, out);
}

std::string gfx(const std::string& name) { return std::string(QUILLIMO_STAGE_DIR) + "/gfx/" + name; }

// Visits the pixels of frame k of a sheet cut into cells of cw x ch.
template <typename F>
void each_pixel(const Rgba& sheet, int cw, int ch, int k, F visit) {
    const int columns = sheet.width / cw;
    const int x0 = (k % columns) * cw, y0 = (k / columns) * ch;
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x) visit(x, y, sheet.at(x0 + x, y0 + y));
}

struct PictureFile {
    const char* name;
    int width, height;     // the sheet as we paint it
    int cell_w, cell_h;    // the cut the game loads it with (0 = one whole picture)
    int frames;
};

const PictureFile kPictures[] = {
    {"base2.png", 256, 256, 0, 0, 1},          {"arrived.png", 384, 64, 64, 64, 6},
    {"shapes.png", 256, 128, 32, 32, 29},      {"hand.png", 256, 64, 64, 64, 4},
    {"back_1.png", 512, 512, 64, 64, 64},      {"back_2.png", 512, 512, 64, 64, 64},
    {"back_3.png", 512, 512, 64, 64, 64},      {"back_ice.png", 512, 512, 64, 64, 64},
    {"back_basalt.png", 512, 512, 64, 64, 64}, {"back_candy.png", 512, 512, 64, 64, 64},
    {"back_metal.png", 512, 512, 64, 64, 64},  {"player21.png", 256, 256, 32, 32, 64},
    {"player22.png", 256, 256, 32, 32, 64},    {"comandi.png", 256, 256, 64, 64, 16},
    {"commands_644.png", 320, 320, 64, 64, 25}, {"command_bar_45.png", 640, 80, 0, 0, 1},
    {"teleporter.png", 256, 192, 64, 64, 12},  {"FX_GLOBAL.png", 256, 256, 64, 64, 16},
    {"star.png", 256, 256, 64, 64, 16},        {"accelerator.png", 256, 256, 64, 64, 16},
    {"smoke_1.png", 128, 128, 32, 32, 16},     {"title23.png", 600, 164, 0, 0, 1},
    {"other.png", 128, 128, 128, 64, 2},       {"result.png", 256, 256, 128, 128, 4},
    {"enemy_all.png", 512, 384, 64, 64, 48},   {"bonus_12.png", 256, 256, 32, 64, 32},
    {"pergamena.png", 400, 200, 0, 0, 1},      {"menu1.png", 128, 448, 128, 32, 14},
    {"sfondo.png", 256, 64, 64, 64, 4},        {"tutorial.png", 256, 256, 64, 64, 16},
    {"world_0.png", 640, 480, 0, 0, 1},        {"world_1.png", 640, 480, 0, 0, 1},
    {"world_2.png", 640, 480, 0, 0, 1},        {"world_3.png", 640, 480, 0, 0, 1},
    {"world_4.png", 640, 480, 0, 0, 1},        {"world_5.png", 640, 480, 0, 0, 1},
    {"world_6.png", 640, 480, 0, 0, 1},        {"world_7.png", 640, 480, 0, 0, 1},
    {"world_8.png", 640, 480, 0, 0, 1},        {"world_9.png", 640, 480, 0, 0, 1},
    {"icon.png", 64, 64, 0, 0, 1},
};

const char* const kTilesets[] = {"back_1.png",      "back_2.png",     "back_3.png",    "back_ice.png",
                                 "back_basalt.png", "back_candy.png", "back_metal.png"};

// Relative luminance (sRGB, 0..1) of a pixel.
double luminance(const uint8_t* p) {
    auto linear = [](int c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(p[0]) + 0.7152 * linear(p[1]) + 0.0722 * linear(p[2]);
}

}  // namespace

TEST(DataPictures, EveryFileHasItsSizeAndEnoughCells) {
    for (const PictureFile& p : kPictures) {
        SCOPED_TRACE(p.name);
        Rgba image;
        ASSERT_TRUE(load_png(gfx(p.name), image));
        EXPECT_EQ(image.width, p.width);
        EXPECT_EQ(image.height, p.height);
        if (p.cell_w > 0) {
            // A sheet with fewer cells than its load asks for fails to load as a whole.
            EXPECT_GE((image.width / p.cell_w) * (image.height / p.cell_h), p.frames);
            EXPECT_EQ(image.width % p.cell_w, 0);
            EXPECT_EQ(image.height % p.cell_h, 0);
        }
    }
}


TEST(DataPictures, TilesetsKeepTheFramesTheRulesUse) {
    for (const char* name : kTilesets) {
        SCOPED_TRACE(name);
        Rgba sheet;
        ASSERT_TRUE(load_png(gfx(name), sheet));
        int hole_alpha = 0, bridge_clear = 0, socket_clear = 0, paint_opaque = 0, paint_clear = 0;
        each_pixel(sheet, 64, 64, 0, [&](int, int, const uint8_t* p) { hole_alpha = std::max<int>(hole_alpha, p[3]); });
        each_pixel(sheet, 64, 64, 9, [&](int, int, const uint8_t* p) { bridge_clear += p[3] < 255; });
        each_pixel(sheet, 64, 64, 6, [&](int, int, const uint8_t* p) { socket_clear += p[3] < 255; });
        each_pixel(sheet, 64, 64, 56, [&](int, int, const uint8_t* p) {
            paint_opaque += p[3] == 255;
            paint_clear += p[3] == 0;
        });
        EXPECT_EQ(hole_alpha, 0) << "frame 0 (a hole) must be fully transparent";
        EXPECT_EQ(bridge_clear, 0) << "frame 9 (the bridge) covers the hole it fills";
        EXPECT_EQ(socket_clear, 0) << "frame 6 is floor";
        EXPECT_EQ(paint_opaque, 0) << "frame 56 is a see-through wash";
        EXPECT_EQ(paint_clear, 0) << "frame 56 covers the whole cell";
    }
}

TEST(DataPictures, TilesetFloorsAreOpaque) {
    // Only frame 0 is a hole: any see-through pixel on a floor frame would show the world
    // background through the floor, where a creature walks safely.
    std::vector<int> floors;
    for (int k = 1; k <= 31; ++k) floors.push_back(k);
    for (int k = 48; k <= 55; ++k) floors.push_back(k);
    for (int k = 57; k <= 60; ++k) floors.push_back(k);
    for (const char* name : kTilesets) {
        Rgba sheet;
        ASSERT_TRUE(load_png(gfx(name), sheet));
        for (int k : floors) {
            int clear = 0;
            each_pixel(sheet, 64, 64, k, [&](int, int, const uint8_t* p) { clear += p[3] < 255; });
            EXPECT_EQ(clear, 0) << name << " frame " << k;
        }
    }
}

TEST(DataPictures, LateTilesetsStandOffTheirWorlds) {
    // The floor against the world it is made for: the contrast ratio of their mean luminances
    // ((lighter + 0.05) / (darker + 0.05)), over the plain floor frames 1..5 and the whole
    // background, so the edge of the map and every hole read at a glance.
    const std::pair<const char*, int> pairs[] = {
        {"back_ice.png", 6}, {"back_basalt.png", 7}, {"back_candy.png", 8}, {"back_metal.png", 9}};
    for (auto [name, world] : pairs) {
        SCOPED_TRACE(name);
        Rgba sheet, background;
        ASSERT_TRUE(load_png(gfx(name), sheet));
        ASSERT_TRUE(load_png(gfx("world_" + std::to_string(world) + ".png"), background));
        double floor = 0;
        for (int k = 1; k <= 5; ++k)
            each_pixel(sheet, 64, 64, k, [&](int, int, const uint8_t* p) { floor += luminance(p); });
        floor /= 5 * 64 * 64;
        double sky = 0;
        for (size_t i = 0; i < background.px.size(); i += 4) sky += luminance(&background.px[i]);
        sky /= background.px.size() / 4;
        const double ratio = (std::max(floor, sky) + 0.05) / (std::min(floor, sky) + 0.05);
        EXPECT_GE(ratio, 2.0) << "floor " << floor << " background " << sky;
    }
}

TEST(DataPictures, FramesTheGameTintsArePaintedInGreys) {
    struct Tinted { const char* name; int cw, ch; std::vector<int> frames; };
    const Tinted tinted[] = {
        {"commands_644.png", 64, 64, {12, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}},
        {"shapes.png", 32, 32, {0, 1, 2, 3, 4, 5, 9, 13, 17, 21, 24}},
        {"menu1.png", 128, 32, {0, 1}},
    };
    for (const Tinted& t : tinted) {
        Rgba sheet;
        ASSERT_TRUE(load_png(gfx(t.name), sheet));
        for (int k : t.frames) {
            SCOPED_TRACE(std::string(t.name) + " frame " + std::to_string(k));
            int coloured = 0, bright = 0;
            each_pixel(sheet, t.cw, t.ch, k, [&](int, int, const uint8_t* p) {
                if (p[3] < 128) return;
                const int spread = std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
                coloured += spread > 70;
                bright += p[0] > 200 && p[1] > 200 && p[2] > 200;
            });
            // The menu buttons are pastel on purpose; the object overlays must be grey.
            if (std::string(t.name) != "menu1.png") {
                EXPECT_EQ(coloured, 0);
            }
            EXPECT_GT(bright, 0) << "a tinted frame needs light pixels to show its colour";
        }
    }
}

TEST(DataPictures, CreaturesCarryTheirColours) {
    const int colours[5][3] = {{255, 255, 255}, {18, 67, 235}, {245, 67, 67}, {0, 192, 0}, {255, 255, 0}};
    for (const char* name : {"player21.png", "player22.png"}) {
        Rgba sheet;
        ASSERT_TRUE(load_png(gfx(name), sheet));
        for (int c = 0; c < 5; ++c)
            for (int f = 0; f < 7; ++f) {
                SCOPED_TRACE(std::string(name) + " colour " + std::to_string(c) + " frame " + std::to_string(f));
                int close = 0;
                each_pixel(sheet, 32, 32, c * 8 + f, [&](int, int, const uint8_t* p) {
                        if (p[3] < 255) return;
                    const int distance = std::abs(p[0] - colours[c][0]) + std::abs(p[1] - colours[c][1]) +
                                         std::abs(p[2] - colours[c][2]);
                    close += distance < 40;
                });
                EXPECT_GT(close, 20);
            }
    }
}

TEST(DataPictures, ButtonsSitWhereTheGameTestsForThem) {
    Rgba bar, hand, result;
    ASSERT_TRUE(load_png(gfx("command_bar_45.png"), bar));
    ASSERT_TRUE(load_png(gfx("hand.png"), hand));
    ASSERT_TRUE(load_png(gfx("result.png"), result));
    // The accelerator reacts over bar x 540..569 and the pause button right of x 595, both below
    // y 15: both are painted there, opaque, and unlike the plain bar around them.
    const uint8_t* plain = bar.at(470, 70);
    for (auto [x, y] : {std::pair{555, 56}, std::pair{618, 45}}) {
        const uint8_t* p = bar.at(x, y);
        EXPECT_EQ(p[3], 255);
        EXPECT_GT(std::abs(p[0] - plain[0]) + std::abs(p[1] - plain[1]) + std::abs(p[2] - plain[2]), 100);
    }
    EXPECT_EQ(bar.at(320, 2)[3], 0) << "the board shows above the bar's top edge";
    // The OK button is clicked on its top half, so the whole button is there.
    int top = 0, bottom = 0;
    each_pixel(hand, 64, 64, 3, [&](int, int y, const uint8_t* p) { (y < 32 ? top : bottom) += p[3] > 0; });
    EXPECT_GT(top, 1000);
    EXPECT_EQ(bottom, 0);
    // The pointers' tips are their top-left pixels.
    for (int k : {0, 1}) {
        int x0 = 0, y0 = 0;
        each_pixel(hand, 64, 64, k, [&](int x, int y, const uint8_t* p) {
            if (x < 3 && y < 3 && p[3] > 0) x0 = 1, y0 = 1;
        });
        EXPECT_TRUE(x0 && y0) << "pointer " << k;
    }
    // Pointer frame 1 is drawn with mask blend on some screens, so its edges are hard.
    int soft = 0;
    each_pixel(hand, 64, 64, 1, [&](int, int, const uint8_t* p) { soft += p[3] != 0 && p[3] != 255; });
    EXPECT_EQ(soft, 0);
    // The darkness disc: clear in the middle, solid from radius 64 and in the corners.
    EXPECT_EQ(result.at(128 + 64, 128 + 64)[3], 0);
    EXPECT_EQ(result.at(128 + 64 + 40, 128 + 64)[3], 0);
    EXPECT_EQ(result.at(128, 128)[3], 255);
    EXPECT_EQ(result.at(255, 255)[3], 255);
    EXPECT_EQ(result.at(128 + 64, 128)[3], 255);
}

TEST(DataPictures, ResultPicturesStayBoldWhenZoomed) {
    // The result screen zooms frames 0 (game over), 1 (complete) and 2 (failed) to about seven
    // times their size; by then only the middle of the frame is on the screen, between the rain
    // at the top and the token bar. Soft edges and glows turn into a blurred disc there, so the
    // frames are hard-edged, and that middle alone must tell the three apart.
    Rgba result;
    ASSERT_TRUE(load_png(gfx("result.png"), result));
    double mean[3][3] = {};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        int soft = 0, middle = 0, middle_clear = 0;
        each_pixel(result, 128, 128, k, [&](int x, int y, const uint8_t* p) {
            soft += p[3] != 0 && p[3] != 255;
            if (x < 18 || x >= 110 || y < 30 || y >= 88) return;
            middle += 1;
            middle_clear += p[3] < 255;
            for (int c = 0; c < 3; ++c) mean[k][c] += p[c];
        });
        EXPECT_LT(soft, 128 * 128 / 20) << "half-transparent pixels beyond the antialiased edges";
        EXPECT_LT(middle_clear, middle / 100) << "the middle is the sign, not the board behind it";
        for (double& c : mean[k]) c /= middle;
    }
    for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 3; ++b) {
            const double difference = std::abs(mean[a][0] - mean[b][0]) + std::abs(mean[a][1] - mean[b][1]) +
                                      std::abs(mean[a][2] - mean[b][2]);
            EXPECT_GT(difference, 60) << "frames " << a << " and " << b << " look alike when zoomed";
        }
}

TEST(DataPictures, WorldBackgroundsAreOpaqueAndAllDifferent) {
    std::set<std::vector<uint8_t>> seen;
    for (int w = 0; w < 10; ++w) {
        SCOPED_TRACE(w);
        Rgba world;
        ASSERT_TRUE(load_png(gfx("world_" + std::to_string(w) + ".png"), world));
        int clear = 0;
        for (size_t i = 3; i < world.px.size(); i += 4) clear += world.px[i] < 255;
        EXPECT_EQ(clear, 0);
        EXPECT_TRUE(seen.insert(world.px).second) << "world " << w << " repeats another";
    }
}

TEST(DataPictures, EmbeddedLogoIsFourFramesWithAlpha) {
    ASSERT_GT(embedded_logo_png_size(), 0u) << "the logo was not compiled in";
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, embedded_logo_png(), embedded_logo_png_size()));
    EXPECT_TRUE(image.format & PNG_FORMAT_FLAG_ALPHA);
    Rgba logo;
    ASSERT_TRUE(decode(image, logo));
    EXPECT_EQ(logo.width, 256);
    EXPECT_EQ(logo.height, 256);
    // Frames 0 and 1 are shown: each has a picture in it and see-through corners.
    for (int k : {0, 1}) {
        int solid = 0;
        each_pixel(logo, 128, 128, k, [&](int, int, const uint8_t* p) { solid += p[3] == 255; });
        EXPECT_GT(solid, 128 * 128 / 3);
        EXPECT_EQ(logo.at((k % 2) * 128, 0)[3], 0);
    }
}

// The desktop icon, in every size the desktop entry installs and as the window's icon: still the
// blue creature and the orange arrow at 16 pixels, on see-through corners.
TEST(DataPictures, IconShowsTheCreatureAndTheArrowAtEverySize) {
    const std::string icons = std::string(QUILLIMO_STAGE_DIR) + "/../icons/";
    const std::pair<std::string, int> files[] = {
        {icons + "quillimo_16.png", 16},   {icons + "quillimo_32.png", 32},
        {icons + "quillimo_48.png", 48},   {icons + "quillimo_64.png", 64},
        {icons + "quillimo_128.png", 128}, {icons + "quillimo_256.png", 256},
        {gfx("icon.png"), 64},
    };
    for (const auto& [path, size] : files) {
        SCOPED_TRACE(path);
        Rgba icon;
        ASSERT_TRUE(load_png(path, icon));
        EXPECT_EQ(icon.width, size);
        EXPECT_EQ(icon.height, size);
        int blue = 0, orange = 0;
        each_pixel(icon, size, size, 0, [&](int, int, const uint8_t* p) {
            if (p[3] < 200) return;
            blue += p[2] > 120 && p[0] < 90 && p[1] < 120;
            orange += p[0] > 200 && p[1] > 100 && p[1] < 190 && p[2] < 90;
        });
        // Each fills a good part of the square, not a stray pixel or two.
        EXPECT_GT(blue, size * size / 10);
        EXPECT_GT(orange, size * size / 30);
        EXPECT_EQ(icon.at(0, 0)[3], 0);
        EXPECT_EQ(icon.at(size - 1, 0)[3], 0);
    }
}
