// Text: the built-in font when none is selected, TrueType fonts through FreeType (width = the sum of
// the glyph advances), drawing in the current colour, blend and scale, and missing fonts.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/font.h"
#include "platform/gfx.h"
#include "platform/image.h"

namespace {

// A TrueType font from the Debian font packages the build machine may have.
std::string system_font() {
    // The order is the preference: the first path that exists wins. If none does, the empty string
    // makes the TrueType tests skip instead of fail.
    const char* candidates[] = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf",
        "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
        "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
    };
    for (const char* path : candidates)
        if (std::filesystem::exists(path)) return path;
    return "";
}

// The box that holds every pixel that differs from black, or an empty box.
struct Box {
    // The edges start inside out, so the first inked pixel replaces all four. They are inclusive:
    // a single pixel at (7, 3) gives x0 = x1 = 7, so x1 - x0 is one less than the width.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    int count = 0;
    bool empty() const { return count == 0; }
};

Box inked_box(uint32_t* colour = nullptr) {
    auto pm = gfx_grab_screen(0, 0, gfx_width(), gfx_height());
    Box b;
    for (int y = 0; y < pm->height; ++y)
        for (int x = 0; x < pm->width; ++x) {
            uint32_t v = img_get_pixel(pm, x, y) & 0xFFFFFF;
            if (!v) continue;
            // Merging the bits means a result of 0xFF0000 proves that no inked pixel held any
            // green or blue.
            if (colour) *colour |= v;
            ++b.count;
            b.x0 = std::min(b.x0, x);
            b.y0 = std::min(b.y0, y);
            b.x1 = std::max(b.x1, x);
            b.y1 = std::max(b.y1, y);
        }
    return b;
}

class Font : public ::testing::Test {
protected:
    void SetUp() override {
        // The final 0 keeps a driver already set in the environment. SDL reads the variable when
        // video starts, so it has to be set before gfx_open.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_TRUE(gfx_open(200, 80, 0, 60, 0));
        gfx_set_clear_color(0, 0, 0);
        gfx_clear();
    }
    void TearDown() override {
        font_select(nullptr);
        gfx_close();
    }
};

TEST_F(Font, BuiltInFontServesWhenNoneIsSelected) {
    int width = font_text_width("Ab");
    EXPECT_GT(width, 0);
    // Doubling the text doubles the width exactly, so nothing is added or kerned between letters.
    EXPECT_EQ(font_text_width("AbAb"), 2 * width);
    EXPECT_EQ(font_text_width(""), 0);
    EXPECT_EQ(font_text_width("\xe8"), font_text_width("e")) << "Latin-1 letters have glyphs";
    int height = font_text_height("x");
    EXPECT_GT(height, 0);
    EXPECT_EQ(font_text_height(""), height);

    gfx_set_blend(3);
    gfx_set_color(255, 0, 0);
    font_draw_text("Hi\xe8", 20, 10);
    uint32_t colour = 0;
    Box b = inked_box(&colour);
    ASSERT_FALSE(b.empty());
    EXPECT_EQ(colour, 0xFF0000u) << "tinted by the drawing colour";
    EXPECT_GE(b.x0, 20);
    EXPECT_GE(b.y0, 10);
    // x1 is inclusive, hence strictly less: text of width w drawn at 20 may ink columns 20 to 20 +
    // w - 1.
    EXPECT_LT(b.x1, 20 + font_text_width("Hi\xe8"));
    EXPECT_LT(b.y1, 10 + height);

    font_select(nullptr);
    EXPECT_EQ(font_text_width("Ab"), width);
}

TEST_F(Font, MissingFontGivesNullAndTheCurrentFontStays) {
    int width = font_text_width("Hello");
    EXPECT_EQ(font_load("/no/such/font.ttf", 18, 4), nullptr);
    // This file exists, so the failure has to come from its content and not from a missing path.
    EXPECT_EQ(font_load(std::string(QUILLIMO_SOURCE_DIR) + "/CMakeLists.txt", 18, 4), nullptr) << "not a font";
    EXPECT_EQ(font_text_width("Hello"), width);
}

TEST_F(Font, TextWidthIsTheSumOfTheAdvances) {
    std::string path = system_font();
    if (path.empty()) GTEST_SKIP() << "no TrueType font installed";
    auto font = font_load(path, 18, 4);
    ASSERT_TRUE(font);
    font_select(font);

    // The advances, straight from FreeType at the same size.
    FT_Library lib;
    ASSERT_EQ(FT_Init_FreeType(&lib), 0);
    FT_Face face;
    ASSERT_EQ(FT_New_Face(lib, path.c_str(), 0, &face), 0);
    ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, 18), 0);
    const std::string text = "Quillimo: caff\xe8 & W!";
    int sum = 0;
    // Unsigned, because \xe8 in a signed char would be -24. As 232 it is both the Latin-1 code and
    // the Unicode code point that FreeType looks up.
    for (unsigned char c : text) {
        ASSERT_EQ(FT_Load_Char(face, c, FT_LOAD_RENDER), 0);
        // Advances are in 1/64 pixel. Adding 32 before the shift rounds to the nearest pixel: 650
        // gives 10, 672 gives 11. Each advance is rounded before it is added, as rounding the
        // total instead could give another width.
        sum += (int)((face->glyph->advance.x + 32) >> 6);
    }
    // Read before FT_Done_Face, which frees the face and its size metrics.
    int line = (int)((face->size->metrics.height + 32) >> 6);
    FT_Done_Face(face);
    FT_Done_FreeType(lib);

    EXPECT_EQ(font_text_width(text), sum);
    EXPECT_EQ(font_text_height(text), line);
    EXPECT_NE(font_text_width("W"), font_text_width("i")) << "a proportional face, not the built-in font";
    auto larger = font_load(path, 24, 4);
    ASSERT_TRUE(larger);
    font_select(larger);
    EXPECT_GT(font_text_width(text), sum);
}

TEST_F(Font, TrueTypeTextDrawsInsideItsLineAndScales) {
    std::string path = system_font();
    if (path.empty()) GTEST_SKIP() << "no TrueType font installed";
    auto font = font_load(path, 18, 4);
    ASSERT_TRUE(font);
    font_select(font);
    const std::string text = "Hg\xc9";
    int w = font_text_width(text), h = font_text_height(text);

    gfx_set_blend(3);
    font_draw_text(text, 10, 5);
    Box b = inked_box();
    ASSERT_FALSE(b.empty());
    EXPECT_GE(b.x0, 10);
    EXPECT_GE(b.y0, 5);
    EXPECT_LE(b.x1, 10 + w);
    EXPECT_LE(b.y1, 5 + h);

    gfx_clear();
    gfx_set_scale(2, 2);
    font_draw_text(text, 10, 5);
    Box big = inked_box();
    // The inclusive edges cost a pixel here: 30 inked columns differ by 29, doubled 58, while 60
    // scaled columns differ by 59. The tolerance of 3 covers that and edge smoothing.
    EXPECT_NEAR(big.x1 - big.x0, 2 * (b.x1 - b.x0), 3);
    EXPECT_NEAR(big.y1 - big.y0, 2 * (b.y1 - b.y0), 3);
    EXPECT_GE(big.x0, 10);
    EXPECT_GE(big.y0, 5);

    // Mask blend draws the glyphs hard-edged: every inked pixel is the full colour.
    gfx_clear();
    gfx_set_scale(1, 1);
    gfx_set_blend(1);
    gfx_set_color(0, 255, 0);
    font_draw_text(text, 10, 5);
    auto pm = gfx_grab_screen(0, 0, gfx_width(), gfx_height());
    int inked = 0;
    for (int y = 0; y < pm->height; ++y)
        for (int x = 0; x < pm->width; ++x) {
            uint32_t v = img_get_pixel(pm, x, y) & 0xFFFFFF;
            if (v) {
                ++inked;
                ASSERT_EQ(v, 0x00FF00u) << x << "," << y;
            }
        }
    // Without this the loop would also pass on a blank screen.
    EXPECT_GT(inked, 20);
}

TEST_F(Font, NewDisplaySelectsTheBuiltInFont) {
    std::string path = system_font();
    if (path.empty()) GTEST_SKIP() << "no TrueType font installed";
    int builtin_width = font_text_width("Wii");
    auto font = font_load(path, 18, 4);
    ASSERT_TRUE(font);
    font_select(font);
    // If both fonts measured the same, the check after the new display opens would prove nothing.
    ASSERT_NE(font_text_width("Wii"), builtin_width);
    ASSERT_TRUE(gfx_open(100, 50, 0, 60, 0));
    EXPECT_EQ(font_text_width("Wii"), builtin_width);
    // The font itself survives and draws on the new display.
    font_select(font);
    // Set again because opening a display puts the blend back to its default.
    gfx_set_blend(3);
    font_draw_text("Wii", 0, 0);
    EXPECT_FALSE(inked_box().empty());
}

}  // namespace
