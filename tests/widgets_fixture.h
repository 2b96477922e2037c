#pragma once
// Shared set-up of the widget tests: one 640x480 display (dummy video driver) with a known drawing
// state, pictures filled with one colour per frame, and pixel read-back.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <ostream>

#include "platform/font.h"
#include "platform/gfx.h"
#include "platform/handles.h"
#include "platform/image.h"
#include "platform/input.h"

struct rgb {
    int r, g, b;
};
inline bool operator==(const rgb& a, const rgb& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
inline std::ostream& operator<<(std::ostream& o, const rgb& c) {
    return o << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}
inline bool near(const rgb& a, const rgb& b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

inline rgb pixel_at(int x, int y) {
    TPixmapRef shot = gfx_grab_screen(x, y, 1, 1);
    if (!shot || shot->pixels.size() < 3) return {-1, -1, -1};
    return {shot->pixels[0], shot->pixels[1], shot->pixels[2]};
}

// The box around every pixel of the area that is not black (or, given a colour, that has exactly
// that colour); x0 = -1 when there is none.
struct ink_box {
    int x0 = -1, y0 = -1, x1 = -1, y1 = -1;
};
inline ink_box find_ink(int left = 0, int top = 0, int right = 639, int bottom = 479,
                        const rgb* colour = nullptr) {
    TPixmapRef shot = gfx_grab_screen(0, 0, gfx_width(), gfx_height());
    const uint32_t wanted = colour ? uint32_t(colour->r) << 16 | uint32_t(colour->g) << 8 | uint32_t(colour->b) : 0;
    ink_box box;
    for (int y = top; y <= bottom && y < shot->height; ++y)
        for (int x = left; x <= right && x < shot->width; ++x) {
            const uint32_t v = img_get_pixel(shot, x, y) & 0xFFFFFF;
            if (colour ? v != wanted : v == 0) continue;
            if (box.x0 < 0 || x < box.x0) box.x0 = x;
            if (box.y0 < 0) box.y0 = y;
            if (x > box.x1) box.x1 = x;
            box.y1 = y;
        }
    return box;
}

// Whether some pixel of the box x0..x1, y0..y1 has exactly colour c.
inline bool box_has(int x0, int y0, int x1, int y1, const rgb& c) {
    return find_ink(x0, y0, x1, y1, &c).x0 >= 0;
}

// A picture of `frames` frames of w x h, frame i filled opaque with colours[i]; returns its handle.
inline int solid_picture(int w, int h, std::initializer_list<rgb> colours) {
    TImageRef image = img_create(w, h, static_cast<int>(colours.size()), 8);
    int frame = 0;
    for (const rgb& c : colours) {
        TPixmapRef pixels = img_lock_pixels(image, frame, false, true);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                img_put_pixel(pixels, x, y, 0xFF000000u | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b));
        img_unlock_pixels(image, frame);
        ++frame;
    }
    return rt_handle_acquire(image);
}

class WidgetDisplay : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (gfx_width() != 640 || gfx_height() != 480) gfx_open(640, 480, 0, 60, 0);
    }
    static void TearDownTestSuite() { gfx_close(); }

    void SetUp() override {
        ASSERT_EQ(gfx_width(), 640) << "no display under the dummy driver";
        font_select(nullptr);
        gfx_set_blend(3);
        gfx_set_color(255, 255, 255);
        gfx_set_alpha(1);
        gfx_set_scale(1, 1);
        gfx_set_clear_color(0, 0, 0);
        gfx_clear();
        inp_clear_mouse();
        inp_clear_keys();
    }

    static void click_at(int x, int y) {
        inp_feed_pointer(x, y);
        inp_feed_button(1, true);
        inp_feed_button(1, false);
    }
};
