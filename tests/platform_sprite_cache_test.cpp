// Ready-drawn sprites on the software renderer (dummy video driver): a heavy scene of turned, scaled,
// tinted and faded sprites drawn through the entries looks like the same scene drawn directly; no
// sprite moves or goes missing; the entries stay within their bytes, make at most a few new ones a
// frame, follow a picture whose pixels change, and repeat exactly from the same draws.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/gfx.h"
#include "platform/image.h"
#include "platform/sprite_cache.h"

namespace {

// A soft particle like the game's: a round blob fading out to its edge, its colour changing across it.
TImageRef particle_picture(int side) {
    std::vector<std::vector<uint32_t>> frames(2, std::vector<uint32_t>((size_t)side * side));
    for (int f = 0; f < 2; ++f)
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                double dx = (x + 0.5 - side / 2.0) / (side / 2.0), dy = (y + 0.5 - side / 2.0) / (side / 2.0);
                double d = std::sqrt(dx * dx + dy * dy);
                uint32_t a = d >= 1 ? 0 : (uint32_t)std::lround(255 * (1 - d) * (1 - d));
                uint32_t r = (uint32_t)(128 + 120 * dx), g = (uint32_t)(128 + 120 * dy), b = f ? 60u : 220u;
                frames[f][(size_t)y * side + x] = a << 24 | r << 16 | g << 8 | b;
            }
    auto image = img_make(side, side, frames, 3);
    img_center_handle(image);
    return image;
}

struct Sprite {
    double x, y, angle, scale, alpha;
    int frame, blend, r, g, b;
};

// A repeatable spread over the screen: every blend the game turns sprites in, scales from a third to
// twice the size, colours and fades, and positions between pixels.
std::vector<Sprite> heavy_scene(int count) {
    uint32_t state = 99;
    auto next = [&state](int n) {
        state = state * 1664525u + 1013904223u;
        return (int)((state >> 8) % (uint32_t)n);
    };
    std::vector<Sprite> scene;
    for (int i = 0; i < count; ++i) {
        Sprite s;
        s.x = next(64000) / 100.0;
        s.y = next(48000) / 100.0;
        s.angle = next(36000) / 100.0 + 0.5;
        s.scale = 0.33 + next(167) / 100.0;
        s.alpha = 0.15 + next(86) / 100.0;
        s.frame = next(2);
        s.blend = i % 5 == 0 ? 4 : 3;
        bool white = next(2) == 0;
        s.r = white ? 255 : next(256);
        s.g = white ? 255 : next(256);
        s.b = white ? 255 : next(256);
        scene.push_back(s);
    }
    return scene;
}

void draw(const TImageRef& image, const Sprite& s) {
    gfx_set_blend(s.blend);
    gfx_set_color(s.r, s.g, s.b);
    gfx_set_alpha(s.alpha);
    gfx_set_rotation(s.angle);
    gfx_set_scale(s.scale, s.scale);
    img_draw(image, s.x, s.y, s.frame);
}

// A backdrop with something in every channel, so that every blend shows.
void backdrop() {
    gfx_set_rotation(0);
    gfx_set_scale(1, 1);
    gfx_set_alpha(1);
    gfx_set_blend(2);
    for (int band = 0; band < 8; ++band) {
        gfx_set_color(30 * band, 200 - 20 * band, 90);
        gfx_fill_rect(0, band * 60, 640, 60);
    }
}

TPixmapRef capture() { return gfx_grab_screen(0, 0, 640, 480); }

int channel(const TPixmapRef& pm, int x, int y, int c) { return pm->pixels[(size_t)y * pm->pitch + x * 3 + c]; }

// Draws the scene frame after frame through the entries until a frame makes none and goes direct
// nowhere: then every sprite of the capture came from an entry.
TPixmapRef through_entries(const TImageRef& image, const std::vector<Sprite>& scene) {
    sprite_cache_set_enabled(true);
    for (int frame = 0; frame < 200; ++frame) {
        SpriteCacheStats before = sprite_cache_stats();
        backdrop();
        for (const auto& s : scene) draw(image, s);
        SpriteCacheStats after = sprite_cache_stats();
        if (after.fills == before.fills && after.direct == before.direct) return capture();
        gfx_flip(0);
    }
    ADD_FAILURE() << "the scene never came from the entries alone";
    return capture();
}

TPixmapRef directly(const TImageRef& image, const std::vector<Sprite>& scene) {
    sprite_cache_set_enabled(false);
    backdrop();
    for (const auto& s : scene) draw(image, s);
    TPixmapRef pm = capture();
    sprite_cache_set_enabled(true);
    return pm;
}

class SpriteCache : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_TRUE(gfx_open(640, 480, 0, 60, 0)) << "no display under the dummy driver";
        sprite_cache_set_enabled(true);
        sprite_cache_clear();
    }
    void TearDown() override {
        sprite_cache_clear();
        sprite_cache_set_enabled(true);
        gfx_close();
    }
};

// The whole heavy scene: per channel, every pixel within 16 of the direct draw and all but 0.01 % of
// them within 8 (measured: at most 12, and 20 of 921,600 values above 8). The entries stand for steps
// of 1/256 turn and 2^(1/32) of scale with the handle point on a whole pixel, so an edge may lie up
// to about half a pixel away; the sprites moved by one pixel give 19 and 1,648.
TEST_F(SpriteCache, HeavySceneLooksAsDrawnDirectly) {
    auto image = particle_picture(64);
    auto scene = heavy_scene(300);
    TPixmapRef want = directly(image, scene), got = through_entries(image, scene);
    ASSERT_TRUE(want && got);
    EXPECT_GT(sprite_cache_stats().hits, 200);
    long long over_small = 0, values = 0;
    int worst = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            for (int c = 0; c < 3; ++c) {
                int d = std::abs(channel(want, x, y, c) - channel(got, x, y, c));
                worst = std::max(worst, d);
                over_small += d > 8;
                ++values;
            }
    EXPECT_LE(worst, 16);
    EXPECT_LE(over_small, values / 10000) << "of " << values;
}

// Each sprite alone on black: through an entry it covers the same amount of the screen (within 4 %)
// about the same centre (within 0.75 pixel) as drawn directly, for every blend and both texel kinds.
TEST_F(SpriteCache, NoSpriteMovesOrGoesMissing) {
    auto image = particle_picture(64);
    auto scene = heavy_scene(60);
    for (size_t i = 0; i < scene.size(); ++i) {
        Sprite s = scene[i];
        s.x = 320 + (s.x - 320) / 4;   // wholly on the screen
        s.y = 240 + (s.y - 240) / 4;
        if (i % 3 == 0) s.blend = 1;   // the mask blend's hard-edged texels
        std::vector<Sprite> one{s};
        auto measure = [&](const TPixmapRef& pm, double& mass, double& cx, double& cy) {
            mass = cx = cy = 0;
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 640; ++x) {
                    double v = channel(pm, x, y, 0) + channel(pm, x, y, 1) + channel(pm, x, y, 2);
                    mass += v;
                    cx += v * x;
                    cy += v * y;
                }
            if (mass > 0) cx /= mass, cy /= mass;
        };
        auto black = [] {
            gfx_set_clear_color(0, 0, 0);
            gfx_clear();
        };
        sprite_cache_set_enabled(false);
        black();
        draw(image, s);
        double m0, x0, y0;
        measure(capture(), m0, x0, y0);
        sprite_cache_set_enabled(true);
        sprite_cache_clear();
        for (int k = 0; k < 3; ++k) {   // asked for twice, made, then copied
            black();
            draw(image, s);
            gfx_flip(0);
        }
        black();
        long long hits = sprite_cache_stats().hits;
        draw(image, s);
        ASSERT_EQ(sprite_cache_stats().hits, hits + 1) << "sprite " << i << " not from an entry";
        double m1, x1, y1;
        measure(capture(), m1, x1, y1);
        SCOPED_TRACE(testing::Message() << "sprite " << i << " blend " << s.blend << " scale " << s.scale);
        ASSERT_GT(m0, 0);
        EXPECT_NEAR(m1 / m0, 1.0, 0.04);
        EXPECT_NEAR(x1, x0, 0.75);
        EXPECT_NEAR(y1, y0, 0.75);
    }
}

// Many steps of many pictures: the entries never hold more than their bytes, the oldest go first,
// those never copied since they were made keep to a few MB, and one frame makes at most its
// budget of new entries, the rest drawn directly.
TEST_F(SpriteCache, EntriesStayWithinBytesAndBudget) {
    std::vector<TImageRef> pictures;
    for (int i = 0; i < 6; ++i) pictures.push_back(particle_picture(128));
    gfx_set_blend(3);
    gfx_set_alpha(1);
    gfx_set_scale(1, 1);
    long long most_made_in_a_frame = 0;
    for (int frame = 0; frame < 60; ++frame) {
        SpriteCacheStats before = sprite_cache_stats();
        for (int k = 0; k < 40; ++k) {
            gfx_set_rotation((frame * 40 + k) % 256 * (360.0 / 256) + 0.3);
            img_draw(pictures[k % 6], 320, 240, 0);
            img_draw(pictures[k % 6], 320, 240, 0);   // the second ask of a step may make it
            img_draw(pictures[k % 6], 320, 240, 0);   // and the third copy it
        }
        most_made_in_a_frame = std::max(most_made_in_a_frame, sprite_cache_stats().fills - before.fills);
        EXPECT_LE(sprite_cache_stats().bytes, sprite_cache_max_bytes);
        gfx_flip(0);
    }
    SpriteCacheStats st = sprite_cache_stats();
    EXPECT_EQ(most_made_in_a_frame, sprite_cache_fills_per_frame);
    EXPECT_GT(st.direct, 0);
    EXPECT_GT(st.evictions, 0);
    EXPECT_GT(st.peak_bytes, sprite_cache_max_bytes * 3 / 4);

    // Steps made and never copied again (a picture growing as it turns) keep to a few MB.
    sprite_cache_clear();
    for (int frame = 0; frame < 30; ++frame) {
        for (int k = 0; k < 8; ++k) {
            gfx_set_rotation((frame * 8 + k) % 256 * (360.0 / 256) + 0.3);
            img_draw(pictures[k % 6], 320, 240, 0);
            img_draw(pictures[k % 6], 320, 240, 0);
        }
        EXPECT_LE(sprite_cache_stats().bytes, sprite_cache_max_unused_bytes);
        gfx_flip(0);
    }

    // An entry drawn every frame outlives a flood of others.
    sprite_cache_clear();
    gfx_set_rotation(33);
    for (int k = 0; k < 3; ++k) {
        img_draw(pictures[0], 100, 100, 0);
        gfx_flip(0);
    }
    for (int frame = 0; frame < 60; ++frame) {
        for (int k = 0; k < 20; ++k) {
            gfx_set_rotation((frame * 20 + k) % 256 * (360.0 / 256) + 100.3);
            img_draw(pictures[1 + k % 5], 320, 240, 0);
            img_draw(pictures[1 + k % 5], 320, 240, 0);
        }
        gfx_set_rotation(33);
        long long hits = sprite_cache_stats().hits;
        img_draw(pictures[0], 100, 100, 0);
        ASSERT_EQ(sprite_cache_stats().hits, hits + 1) << "frame " << frame;
        gfx_flip(0);
    }
    EXPECT_GT(sprite_cache_stats().evictions, 0);
}

// New pixels in a picture are drawn as new: its entries go with the old ones.
TEST_F(SpriteCache, ChangedPixelsAreDrawnAnew) {
    auto image = img_create(16, 16, 1, 0);
    auto paint = [&](uint32_t argb) {
        auto pm = img_lock_pixels(image, 0, false, true);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) img_put_pixel(pm, x, y, argb);
        img_unlock_pixels(image, 0);
    };
    paint(0xFFFF0000);
    img_center_handle(image);
    gfx_set_blend(3);
    gfx_set_rotation(90);
    for (int k = 0; k < 3; ++k) img_draw(image, 32, 24, 0);
    ASSERT_GT(sprite_cache_stats().hits, 0);
    paint(0xFF0000FF);
    img_draw(image, 32, 24, 0);
    auto pm = gfx_grab_screen(32, 24, 1, 1);
    EXPECT_EQ(img_get_pixel(pm, 0, 0) & 0xFFFFFF, 0x0000FFu);
}

// The same draws from the same start give the same pixels, byte for byte: what the entries hold
// and which draws go direct depend on the order of draws and presents alone.
TEST_F(SpriteCache, SameDrawsGiveTheSamePixels) {
    auto image = particle_picture(64);
    auto scene = heavy_scene(200);
    auto run = [&] {
        sprite_cache_clear();
        TPixmapRef last;
        for (int frame = 0; frame < 4; ++frame) {
            backdrop();
            for (const auto& s : scene) draw(image, s);
            last = capture();
            gfx_flip(0);
        }
        return last;
    };
    TPixmapRef a = run(), b = run();
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->pixels == b->pixels);
}

}  // namespace
