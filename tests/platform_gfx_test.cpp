// Pictures and drawing on the renderer (dummy video driver): pixels after each blend mode, tint and
// alpha clamping, the handle point with scale, rotation and mirroring, tiling, stretching,
// rectangles, grab and blit, PNG decoding of every kind, strip cutting, masks and damaged files.
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/gfx.h"
#include "platform/handles.h"
#include "platform/image.h"

namespace {

namespace fs = std::filesystem;

// Channels are plain ints, not bytes, so a value can lie outside 0..255: the blend table passes
// 300 and -20 as tints, and screen_pixel uses -1 for a failed grab.
struct Rgb {
    int r, g, b;
};

// Laid out as 0xAARRGGBB with alpha 0xFF, the same layout img_put_pixel and img_get_pixel use, so
// these can be written and compared directly.
constexpr uint32_t red = 0xFFFF0000, green = 0xFF00FF00, blue = 0xFF0000FF, white = 0xFFFFFFFF;

// The folder is made on the first call and kept for the whole process. Its name holds the process
// id, so test binaries running at the same time don't overwrite each other's pictures.
fs::path temp_dir() {
    static fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("quillimo_gfx_test_" + std::to_string(getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

// Writes a PNG through libpng's simplified writer. `format` is a PNG_FORMAT_* value; `colormap` is
// given for palette pictures.
std::string write_png(const std::string& name, int w, int h, png_uint_32 format, const void* pixels,
                      const void* colormap = nullptr, int colormap_entries = 0) {
    std::string path = (temp_dir() / name).string();
    png_image image;
    // libpng requires the struct to be zeroed before the version is set; leftover stack bytes
    // would be taken for its internal state or for flags.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = w;
    image.height = h;
    image.format = format;
    image.colormap_entries = colormap_entries;
    // The first 0 keeps 16-bit input as a 16-bit PNG instead of reducing it to 8 bits, which the
    // rgb16 case needs. The second 0 is the row stride and lets libpng work it out from the width,
    // so pixel rows must be packed without padding.
    EXPECT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, pixels, 0, colormap)) << image.message;
    return path;
}

// An RGBA picture from 0xAARRGGBB values.
std::string write_rgba(const std::string& name, int w, int h, const std::vector<uint32_t>& argb) {
    // PNG_FORMAT_RGBA wants bytes in the order R, G, B, A whatever the machine's byte order, so
    // they are shifted out one by one: 0x80FF0000 becomes FF 00 00 80.
    std::vector<uint8_t> bytes;
    for (uint32_t p : argb) {
        bytes.push_back((uint8_t)(p >> 16));
        bytes.push_back((uint8_t)(p >> 8));
        bytes.push_back((uint8_t)p);
        bytes.push_back((uint8_t)(p >> 24));
    }
    return write_png(name, w, h, PNG_FORMAT_RGBA, bytes.data());
}

// 8 x 8 in four 4 x 4 quadrants: red top left, green top right, blue bottom left, white bottom right.
std::vector<uint32_t> quadrant_pixels() {
    std::vector<uint32_t> px(64);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) px[y * 8 + x] = y < 4 ? (x < 4 ? red : green) : (x < 4 ? blue : white);
    return px;
}

// Goes through a real file and img_load, so tests that draw it depend on PNG decoding too. The
// file is written again on each call under the same name.
TImageRef quadrant_picture(int flags = 0) {
    return img_load(write_rgba("quadrants.png", 8, 8, quadrant_pixels()), flags);
}

// Builds the picture in memory, without a PNG. The alpha byte of argb is stored as well, which the
// blend cases rely on for their half-transparent texels.
TImageRef solid_picture(int w, int h, uint32_t argb, int flags = 0) {
    auto image = img_create(w, h, 1, flags);
    auto pm = img_lock_pixels(image, 0, true, true);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img_put_pixel(pm, x, y, argb);
    // The pixels must be unlocked before the picture is drawn; UnlockedPixelsReachTheScreen checks
    // that this is how writes get to the screen.
    img_unlock_pixels(image, 0);
    return image;
}

// Drops the alpha byte, so comparisons made through it look at colour alone. Tests that care about
// alpha call img_get_pixel themselves.
Rgb pixel_of(const TPixmapRef& pm, int x, int y) {
    uint32_t v = img_get_pixel(pm, x, y);
    return {(int)(v >> 16 & 255), (int)(v >> 8 & 255), (int)(v & 255)};
}

Rgb screen_pixel(int x, int y) {
    auto pm = gfx_grab_screen(x, y, 1, 1);
    // With no display the grab is null. The -1 channels then equal no real colour, so an exact
    // comparison fails instead of passing by chance.
    return pm ? pixel_of(pm, 0, 0) : Rgb{-1, -1, -1};
}

Rgb rgb_of(uint32_t argb) { return {(int)(argb >> 16 & 255), (int)(argb >> 8 & 255), (int)(argb & 255)}; }

// Changes the clear colour for good, not just for this clear: a later gfx_clear in the same test
// uses it again.
void clear_to(Rgb c) {
    gfx_set_clear_color(c.r, c.g, c.b);
    gfx_clear();
}

::testing::AssertionResult near(Rgb got, Rgb want, int tolerance) {
    // The tolerance applies to each channel separately and is inclusive. Blended results get 2 for
    // rounding; pixels that must be untouched or copied exactly get 0.
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << ") want ("
                                         << want.r << "," << want.g << "," << want.b << ")";
}

// Each test gets its own 64 x 48 display and so starts from the default drawing state: mask blend,
// white, alpha 1, scale 1, no rotation. Tests set only what they need to differ from that.
class Gfx : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument 0 leaves a value already in the environment alone, so the tests can be
        // run on another video driver without changing the code.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_TRUE(gfx_open(64, 48, 0, 60, 0)) << "no display under the dummy driver";
    }
    void TearDown() override { gfx_close(); }
};

// --- blend modes, tint and alpha -------------------------------------------------------------------

struct BlendCase {
    const char* what;
    // Numbered as the drawing calls take it; the table below pairs 1 with mask, 2 with solid, 3
    // with alpha, 4 with additive and 5 with multiply.
    int blend;
    Rgb colour;
    double alpha;
    // 0xAARRGGBB. The alpha byte matters: mask mode draws at 0xC8 (200) and skips at 0x70 (112),
    // on either side of half.
    uint32_t texel;
    Rgb under;
    Rgb want;
};

// The wanted values can be worked out by hand. Tint: 200 * 128 / 255 = 100. Alpha: texel alpha
// 0x80 is 128 / 255, so red over blue gives 128 red and 127 blue. Additive: 50 + 100 * 0.5 = 100.
// Multiply at alpha 0.5 with a black texel goes halfway from 200 to 0, which is 100.
TEST_F(Gfx, EachBlendModeGivesItsPixels) {
    const BlendCase cases[] = {
        {"mask draws an opaque texel fully, ignoring alpha", 1, {255, 255, 255}, 0.3, 0xC8C86432, {10, 20, 30}, {200, 100, 50}},
        {"mask skips a texel below half alpha", 1, {255, 255, 255}, 1.0, 0x70C86432, {10, 20, 30}, {10, 20, 30}},
        {"mask tints", 1, {128, 255, 0}, 1.0, 0xFFC86432, {10, 20, 30}, {100, 100, 0}},
        {"solid ignores texel and global alpha", 2, {255, 255, 255}, 0.2, 0x00C86432, {10, 20, 30}, {200, 100, 50}},
        {"alpha mixes by the global alpha", 3, {255, 255, 255}, 0.5, 0xFFC86432, {0, 0, 0}, {100, 50, 25}},
        {"alpha mixes by the texel alpha", 3, {255, 255, 255}, 1.0, 0x80FF0000, {0, 0, 255}, {128, 0, 127}},
        {"alpha above 1 draws as 1", 3, {255, 255, 255}, 1.7, 0xFFC86432, {0, 0, 0}, {200, 100, 50}},
        {"additive adds the faded texel", 4, {255, 255, 255}, 0.5, 0xFF646464, {50, 60, 70}, {100, 110, 120}},
        {"additive saturates", 4, {255, 255, 255}, 1.0, 0xFFC8C8C8, {100, 100, 100}, {255, 255, 255}},
        {"multiply multiplies", 5, {255, 255, 255}, 1.0, 0xFF80FF00, {200, 100, 50}, {100, 100, 0}},
        {"multiply leaves transparent texels alone", 5, {255, 255, 255}, 1.0, 0x00000000, {200, 100, 50}, {200, 100, 50}},
        {"multiply fades with the alpha", 5, {255, 255, 255}, 0.5, 0xFF000000, {200, 100, 50}, {100, 50, 25}},
        {"colours are clamped when drawn", 2, {300, -20, 128}, 1.0, 0xFFFFFFFF, {10, 20, 30}, {255, 0, 128}},
        {"alpha below 0 draws nothing", 2, {255, 255, 255}, -0.01, 0xFFC86432, {10, 20, 30}, {10, 20, 30}},
        {"alpha 0 in alpha blend draws nothing", 3, {255, 255, 255}, 0.0, 0xFFC86432, {10, 20, 30}, {10, 20, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto image = solid_picture(4, 4, c.texel);
        // The background is laid down before the blend state is set, and blend, colour and alpha
        // are all set again for every case, so no case inherits anything from the one before.
        clear_to(c.under);
        gfx_set_blend(c.blend);
        gfx_set_color(c.colour.r, c.colour.g, c.colour.b);
        gfx_set_alpha(c.alpha);
        img_draw(image, 10, 10, 0);
        // The 4 x 4 picture covers 10..13 on both axes. (11, 11) is well inside, and (9, 11) is
        // the first column to its left, which must keep the background exactly.
        EXPECT_TRUE(near(screen_pixel(11, 11), c.want, 2));
        EXPECT_TRUE(near(screen_pixel(9, 11), c.under, 0)) << "drawn outside the picture";
    }
}

// The setters store what they are given, even out of range, and the getters return it unchanged.
// Code that reads the state, changes it and puts it back therefore loses nothing; clamping belongs
// to drawing, as the blend table checks.
TEST_F(Gfx, ColourIsKeptAsGivenForSaveAndRestore) {
    gfx_set_color(300, -32, 1277);
    int r, g, b;
    gfx_get_color(r, g, b);
    EXPECT_EQ(r, 300);
    EXPECT_EQ(g, -32);
    EXPECT_EQ(b, 1277);
    gfx_set_alpha(1.2);
    EXPECT_DOUBLE_EQ(gfx_get_alpha(), 1.2);
}

TEST_F(Gfx, RectanglesFollowColourAlphaAndBlend) {
    // Mask and solid ignore the alpha of 0.3. Alpha blend at 0.5 gives 200 * 0.5 + 10 * 0.5 = 105
    // for red; additive gives 10 + 200 * 0.5 = 110.
    struct Case {
        int blend;
        double alpha;
        Rgb want;
    } cases[] = {{1, 0.3, {200, 100, 50}}, {2, 0.3, {200, 100, 50}}, {3, 0.5, {105, 60, 40}}, {4, 0.5, {110, 70, 55}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blend);
        clear_to({10, 20, 30});
        gfx_set_blend(c.blend);
        gfx_set_alpha(c.alpha);
        gfx_set_color(200, 100, 50);
        // Covers x 5..7 and y 5..6. The checks take two opposite corners, then the first column
        // and the first row beyond, so a size that is off by one shows up either way.
        gfx_fill_rect(5, 5, 3, 2);
        EXPECT_TRUE(near(screen_pixel(5, 5), c.want, 2));
        EXPECT_TRUE(near(screen_pixel(7, 6), c.want, 2));
        EXPECT_TRUE(near(screen_pixel(8, 5), {10, 20, 30}, 0));
        EXPECT_TRUE(near(screen_pixel(5, 7), {10, 20, 30}, 0));
    }
}

TEST_F(Gfx, RectanglesIgnoreScaleAndNegativeSizesDrawNothing) {
    clear_to({0, 0, 0});
    gfx_set_blend(2);
    // Were the scale applied, the rectangle would be 8 pixels wide and reach (12, 12); unscaled it
    // ends at (11, 11). It is white because the colour is still the default.
    gfx_set_scale(4, 4);
    gfx_set_rotation(45);
    gfx_fill_rect(10, 10, 2, 2);
    EXPECT_TRUE(near(screen_pixel(11, 11), {255, 255, 255}, 0));
    EXPECT_TRUE(near(screen_pixel(12, 12), {0, 0, 0}, 0));
    gfx_fill_rect(30, 30, -5, 4);
    gfx_fill_rect(30, 30, 4, -5);
    // If a negative size were turned round into a positive one, the two calls would fill x 25..29
    // or y 25..29 beside the point (30, 30). The scanned square 24..35 holds both areas.
    for (int y = 24; y < 36; ++y)
        for (int x = 24; x < 36; ++x) ASSERT_TRUE(near(screen_pixel(x, y), {0, 0, 0}, 0)) << x << "," << y;
}

// --- where a frame lands: handle, scale, rotation, mirror -------------------------------------------

struct PlacementCase {
    const char* what;
    // The handle is in frame pixels and is the point placed at the draw position. A negative scale
    // mirrors about it. Rotation is in degrees and, with y pointing down, positive turns clockwise
    // on the screen.
    double hx, hy, sx, sy, rotation;
};

// The quadrant colour expected at screen pixel (px, py) for the picture drawn with its handle at
// (x0, y0): the pixel's centre is mapped back into the frame. False when it is too near an edge to say.
bool expected_colour(const PlacementCase& c, double x0, double y0, int px, int py, uint32_t& colour) {
    // Undoes the drawing steps in reverse: subtract the draw position, turn back, divide by the
    // scale, add the handle. For a quarter turn with handle (4, 4) at (32, 24), pixel (29, 21) has
    // the offset (-2.5, -2.5), turns back to (-2.5, 2.5) and lands at frame point (1.5, 6.5),
    // which is blue.
    double dx = px + 0.5 - x0, dy = py + 0.5 - y0;
    double a = -c.rotation * M_PI / 180.0;
    double ux = dx * std::cos(a) - dy * std::sin(a), uy = dx * std::sin(a) + dy * std::cos(a);
    double qx = ux / c.sx + c.hx, qy = uy / c.sy + c.hy;
    // About one screen pixel measured in frame pixels, taken from the smaller scale: 1 at scale 1,
    // 0.5 at scale 2. Closer than this to an outer edge or to the middle line, rounding may pick
    // either neighbour, so the pixel is left out.
    double margin = 1.0 / std::min(std::fabs(c.sx), std::fabs(c.sy));
    auto near_line = [&](double v, double line) { return std::fabs(v - line) < margin; };
    if (near_line(qx, 0) || near_line(qx, 4) || near_line(qx, 8) || near_line(qy, 0) || near_line(qy, 4) ||
        near_line(qy, 8))
        return false;
    // Outside the frame the answer is opaque black, so the caller must have cleared the screen to
    // black first.
    if (qx < 0 || qx > 8 || qy < 0 || qy > 8) colour = 0xFF000000;
    else colour = qy < 4 ? (qx < 4 ? red : green) : (qx < 4 ? blue : white);
    return true;
}

TEST_F(Gfx, FramePixelsLandWhereTheTransformSays) {
    const PlacementCase cases[] = {
        {"top-left handle", 0, 0, 1, 1, 0},
        {"centred handle", 4, 4, 1, 1, 0},
        {"off-centre handle at scale 2", 2, 6, 2, 2, 0},
        {"uneven scale", 4, 4, 3, 0.5, 0},
        {"mirrored left to right", 4, 4, -1, 1, 0},
        {"mirrored both ways at scale 2", 0, 0, -2, -2, 0},
        {"a quarter turn", 4, 4, 1, 1, 90},
        {"a quarter turn about the top-left corner at scale 2", 0, 0, 2, 2, 90},
        {"a quarter turn back, mirrored", 4, 4, -2, 2, -90},
        {"half a turn", 4, 4, 2, 1, 180},
    };
    auto image = quadrant_picture();
    const double x0 = 32, y0 = 24;
    // Solid, alpha and additive blends: on the software renderer the last two take our own turned
    // sampling, the first SDL's; they must agree on where every pixel goes.
    for (int blend : {2, 3, 4})
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SCOPED_TRACE(blend);
        // Black is needed for more than the outside pixels: adding to black gives the texel's own
        // colour, so solid, alpha and additive can share the same expected values.
        clear_to({0, 0, 0});
        gfx_set_blend(blend);
        // The handle belongs to the picture, which all cases share, so it has to be set again for
        // each one.
        img_set_handle(image, c.hx, c.hy);
        gfx_set_scale(c.sx, c.sy);
        gfx_set_rotation(c.rotation);
        img_draw(image, x0, y0, 0);
        // The whole screen is grabbed once and then read from memory, instead of making one grab
        // per pixel as screen_pixel does.
        auto screen = gfx_grab_screen(0, 0, 64, 48);
        int checked = 0, wrong = 0;
        for (int py = 0; py < 48; ++py)
            for (int px = 0; px < 64; ++px) {
                uint32_t want;
                if (!expected_colour(c, x0, y0, px, py, want)) continue;
                ++checked;
                if (!near(pixel_of(screen, px, py), rgb_of(want), 0)) {
                    // Details are printed for the first three wrong pixels of a case at most; the
                    // total is reported after the loop.
                    if (++wrong <= 3) ADD_FAILURE() << "pixel " << px << "," << py;
                }
            }
        EXPECT_EQ(wrong, 0) << "of " << checked;
    }
}

TEST_F(Gfx, CentreHandleIsTheMiddleOfTheFrame) {
    auto image = quadrant_picture();
    // For an 8 x 8 frame the middle is (4, 4), so drawing at (20, 20) covers 16..23 on both axes
    // and 24 is the first pixel outside.
    img_center_handle(image);
    gfx_set_blend(2);
    clear_to({0, 0, 0});
    img_draw(image, 20, 20, 0);
    EXPECT_TRUE(near(screen_pixel(16, 16), {255, 0, 0}, 0));
    EXPECT_TRUE(near(screen_pixel(23, 23), {255, 255, 255}, 0));
    EXPECT_TRUE(near(screen_pixel(24, 24), {0, 0, 0}, 0));
}

TEST_F(Gfx, TilingCoversTheScreenFromTheHandlePoint) {
    struct Case {
        // The starts include one inside the screen, one beyond its edges on both axes, one at a
        // half pixel and one with a centred handle. In every case the tiles must cover the whole
        // screen, not just the part right of and below the start.
        double x, y;
        bool centred;
    } cases[] = {{0, 0, false}, {3, 5, false}, {-13, 70, false}, {10.5, 0, false}, {20, 20, true}};
    auto image = quadrant_picture();
    auto px_ = quadrant_pixels();
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        // The handle stays on the shared picture, so the cases that aren't centred put it back to
        // the corner explicitly.
        c.centred ? img_center_handle(image) : img_set_handle(image, 0, 0);
        gfx_set_blend(2);
        gfx_set_scale(3, 3);      // tiling is always at scale 1, unrotated
        gfx_set_rotation(30);
        clear_to({0, 0, 0});
        img_tile(image, c.x, c.y, 0);
        auto screen = gfx_grab_screen(0, 0, 64, 48);
        // The start is rounded to a whole pixel with halves going up, so 10.5 becomes 11; a
        // centred handle then moves the origin 4 pixels left and up.
        double ox = std::floor(c.x + 0.5) - (c.centred ? 4 : 0), oy = std::floor(c.y + 0.5) - (c.centred ? 4 : 0);
        int wrong = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                // In C++ the remainder of a negative number is negative or zero, hence the + 8 and
                // the second % 8. With the origin at 11 and x = 0, -11 % 8 is -3, which becomes
                // frame column 5.
                int qx = (int)(((x - (long)ox) % 8 + 8) % 8), qy = (int)(((y - (long)oy) % 8 + 8) % 8);
                // The counter goes up only when the colours differ, because && stops early on a
                // match; all mismatches are counted even after messages stop.
                if (!near(pixel_of(screen, x, y), rgb_of(px_[qy * 8 + qx]), 0) && ++wrong <= 3)
                    ADD_FAILURE() << "pixel " << x << "," << y;
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(Gfx, StretchedDrawsFillTheRectangleFromItsCorner) {
    auto image = quadrant_picture();
    img_center_handle(image);     // the corner counts, not the handle
    gfx_set_blend(2);
    gfx_set_scale(2, 2);
    clear_to({0, 0, 0});
    // The 8 x 8 frame fills x 4..19 and y 6..13, so its width is doubled and its height kept. Red
    // meets green between x = 11 and 12. A scale of 2 or a centred handle, had they counted, would
    // move these borders.
    img_draw_stretched(image, 4, 6, 16, 8, 0);
    EXPECT_TRUE(near(screen_pixel(4, 6), {255, 0, 0}, 0));
    EXPECT_TRUE(near(screen_pixel(11, 9), {255, 0, 0}, 0));
    EXPECT_TRUE(near(screen_pixel(12, 9), {0, 255, 0}, 0));
    EXPECT_TRUE(near(screen_pixel(19, 13), {255, 255, 255}, 0));
    EXPECT_TRUE(near(screen_pixel(20, 13), {0, 0, 0}, 0));
    EXPECT_TRUE(near(screen_pixel(19, 14), {0, 0, 0}, 0));
}

// Null pictures, frame numbers out of range, a zero width and a zero scale must all leave the
// screen alone and not crash. Drawing errors are ignored silently, so callers need no checks of
// their own before a draw.
TEST_F(Gfx, NothingToDrawIsHarmless) {
    auto image = quadrant_picture();
    clear_to({0, 0, 0});
    gfx_set_blend(2);
    img_draw(nullptr, 10, 10, 0);
    img_tile(nullptr, 0, 0, 0);
    img_draw_stretched(nullptr, 0, 0, 10, 10, 0);
    img_draw(image, 10, 10, 1);     // past the last frame
    img_draw(image, 10, 10, -1);
    img_draw_stretched(image, 10, 10, 0, 5, 0);
    gfx_set_scale(0, 1);
    img_draw(image, 10, 10, 0);
    // One look after all the calls is enough: a draw of the picture at (10, 10) would have
    // coloured (12, 12), and nothing clears the screen in between.
    EXPECT_TRUE(near(screen_pixel(12, 12), {0, 0, 0}, 0));
    EXPECT_EQ(img_width(nullptr), 0);
    EXPECT_EQ(img_height(nullptr), 0);
    img_center_handle(nullptr);
    EXPECT_EQ(img_lock_pixels(nullptr, 0, true, true), nullptr);
    img_unlock_pixels(image, 0);    // not locked
}

// --- back buffer: present, grab, blit, capture --------------------------------------------------------

TEST_F(Gfx, BackBufferKeepsTheFrameAfterAPresent) {
    clear_to({0, 0, 0});
    gfx_set_blend(2);
    gfx_set_color(0, 200, 0);
    gfx_fill_rect(0, 0, 10, 10);
    gfx_flip(0);
    // Reads back after the flip. Presenting must not discard or swap away what was drawn, since
    // grabs and further drawing continue from that frame.
    EXPECT_TRUE(near(screen_pixel(5, 5), {0, 200, 0}, 0));
}

TEST_F(Gfx, GrabAndBlitRoundTripUnchanged) {
    auto image = quadrant_picture();
    clear_to({7, 8, 9});
    gfx_set_blend(3);
    gfx_set_alpha(0.6);
    gfx_set_scale(3, 2);
    img_draw(image, 5, 5, 0);
    auto before = gfx_grab_screen(0, 0, 64, 48);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->format, 4);
    EXPECT_EQ(before->pitch % 4, 0);
    // Clearing to white makes sure the equality below comes from the blit, not from the old
    // picture still being there.
    clear_to({255, 255, 255});
    // None of the drawing state applies to a blit.
    gfx_set_color(0, 0, 0);
    gfx_set_alpha(0.1);
    gfx_set_blend(1);
    gfx_set_rotation(90);
    gfx_blit_pixmap(before, 0, 0);
    auto after = gfx_grab_screen(0, 0, 64, 48);
    ASSERT_TRUE(after);
    // Compares the raw buffers byte for byte, with no tolerance. The scale of 3 x 2 set earlier is
    // still in force here too, so it must not affect the blit either.
    EXPECT_EQ(before->pixels, after->pixels);

    // A small pixmap lands at its offset; a grab off the screen's edge is black there.
    auto small = img_new_pixmap(2, 2, 4, 4);
    // The top byte is 0, yet the pixels must arrive in full colour: a format 4 pixmap holds 24-bit
    // colour and its blit takes no transparency from this byte.
    for (int i = 0; i < 4; ++i) img_put_pixel(small, i % 2, i / 2, 0x00123456);
    gfx_blit_pixmap(small, 62, 46);
    // The grab starts one pixel up and left of the pixmap, so its (1, 1) and (2, 2) are screen
    // (62, 46) and (63, 47), and its (3, 3) is (64, 48), just off the screen. Black there can't be
    // mistaken for the background, which is (7, 8, 9).
    auto corner = gfx_grab_screen(61, 45, 4, 4);
    EXPECT_TRUE(near(pixel_of(corner, 1, 1), {0x12, 0x34, 0x56}, 0));
    EXPECT_TRUE(near(pixel_of(corner, 2, 2), {0x12, 0x34, 0x56}, 0));
    EXPECT_TRUE(near(pixel_of(corner, 3, 3), {0, 0, 0}, 0));
}

TEST_F(Gfx, BackBufferSavesAsPng) {
    clear_to({0, 0, 0});
    gfx_set_blend(2);
    gfx_set_color(10, 200, 30);
    gfx_fill_rect(2, 3, 4, 4);
    std::string path = (temp_dir() / "capture.png").string();
    ASSERT_TRUE(gfx_save_backbuffer_png(path));
    // Loaded with flags 0, so black isn't taken for the mask colour and the untouched corner can
    // be checked as opaque.
    auto image = img_load(path, 0);
    ASSERT_TRUE(image);
    EXPECT_EQ(img_width(image), 64);
    EXPECT_EQ(img_height(image), 48);
    auto pm = img_lock_pixels(image, 0, true, false);
    // (10, 200, 30) is 0x0A, 0xC8, 0x1E. Finding it at (3, 4), inside the rectangle, also proves
    // that red and blue aren't exchanged on the way to the file.
    EXPECT_EQ(img_get_pixel(pm, 3, 4), 0xFF0AC81Eu);
    EXPECT_EQ(img_get_pixel(pm, 0, 0), 0xFF000000u);
}

// --- displays -----------------------------------------------------------------------------------------

TEST_F(Gfx, NewDisplayResetsTheStateAndKeepsPictures) {
    auto image = quadrant_picture();
    gfx_set_blend(2);
    clear_to({0, 0, 0});
    // Drawing before the close matters: it makes the picture hold something that belongs to the
    // first display, which must not be used with the second.
    img_draw(image, 0, 0, 0);     // its textures now belong to this display
    gfx_set_blend(4);
    gfx_set_color(1, 2, 3);
    gfx_set_alpha(0.5);
    gfx_set_scale(2, 3);
    gfx_set_rotation(10);
    gfx_set_clear_color(9, 9, 9);
    gfx_set_mask_color(1, 1, 1);
    gfx_close();
    EXPECT_EQ(gfx_width(), 0);
    EXPECT_EQ(gfx_grab_screen(0, 0, 1, 1), nullptr);
    img_draw(image, 0, 0, 0);     // no display: nothing happens
    gfx_fill_rect(0, 0, 1, 1);
    gfx_clear();
    gfx_blit_pixmap(img_new_pixmap(1, 1, 4, 4), 0, 0);
    // Loading needs no display; this picture is first drawn on the one opened below.
    auto made_between = quadrant_picture();

    ASSERT_TRUE(gfx_open(32, 24, 0, 60, 0));
    EXPECT_EQ(gfx_width(), 32);
    EXPECT_EQ(gfx_height(), 24);
    EXPECT_EQ(gfx_depth(), 0);
    EXPECT_EQ(gfx_refresh_hz(), 60);
    EXPECT_EQ(gfx_get_blend(), 1);
    int r, g, b;
    gfx_get_color(r, g, b);
    // 765 is 3 * 255, so the colour is back to white.
    EXPECT_EQ(r + g + b, 765);
    EXPECT_DOUBLE_EQ(gfx_get_alpha(), 1.0);
    double sx, sy;
    gfx_get_scale(sx, sy);
    EXPECT_EQ(sx, 1.0);
    EXPECT_EQ(sy, 1.0);
    EXPECT_EQ(gfx_get_rotation(), 0.0);
    // The new display starts black, although the clear colour was set to (9, 9, 9) before the
    // close.
    EXPECT_TRUE(near(screen_pixel(0, 0), {0, 0, 0}, 0));
    gfx_set_clear_color(50, 50, 50);
    gfx_clear();
    img_draw(image, 0, 0, 0);
    img_draw(made_between, 16, 16, 0);
    EXPECT_TRUE(near(screen_pixel(1, 1), {255, 0, 0}, 0));
    EXPECT_TRUE(near(screen_pixel(22, 22), {255, 255, 255}, 0));
}

// The icon is kept for every window opened later (a switch to full screen makes a new window).
TEST_F(Gfx, WindowIconTakesAPictureAndKeepsItForTheNextWindow) {
    EXPECT_FALSE(gfx_set_window_icon(nullptr));
    // A file that is missing loads as null, so a failed load can be passed straight on and is
    // refused the same way.
    EXPECT_FALSE(gfx_set_window_icon(img_load((temp_dir() / "no_icon.png").string(), 0)));
    EXPECT_TRUE(gfx_set_window_icon(img_create(16, 16, 1, 0)));
    // Opens while the fixture's display is still open, so the change of window is covered without
    // a close in between. The second icon is then set with no window at all and has to wait for
    // the next one.
    ASSERT_TRUE(gfx_open(32, 24, 0, 60, 0));
    gfx_close();
    EXPECT_TRUE(gfx_set_window_icon(img_create(32, 32, 1, 0)));
    ASSERT_TRUE(gfx_open(64, 48, 0, 60, 0));
}

TEST_F(Gfx, ImpossibleDisplayFails) {
    EXPECT_EQ(gfx_open(0, 480, 0, 60, 0), nullptr);
    // The size of 0 shows that a failed open doesn't leave the fixture's 64 x 48 display behind;
    // after a failure there is no display.
    EXPECT_EQ(gfx_width(), 0);
    EXPECT_EQ(gfx_height(), 0);
}

// No display is open here. The selected driver is reported as current but doesn't count as DX7,
// the back buffer lock returns 0, and an unlock after that refused lock must do no harm.
TEST(GfxDriver, OursIsNotTheOneTheMainLoopWaitsFor) {
    gfx_select_driver(gfx_dx7_driver(), 2);
    EXPECT_EQ(gfx_current_driver(), gfx_dx7_driver());
    EXPECT_FALSE(gfx_driver_is_dx7(gfx_current_driver()));
    EXPECT_EQ(gfx_lock_backbuffer(1), 0);
    gfx_unlock_backbuffer();
}

// --- loading ------------------------------------------------------------------------------------------

// Every PNG kind comes out as 8-bit RGBA.
TEST(ImageLoad, EveryPngKindIsDecoded) {
    // All pictures are 2 x 2 and listed row by row, so want[i] is the pixel at (i % 2, i / 2).
    const uint8_t grey[] = {0, 128, 255, 7};
    const uint8_t grey_alpha[] = {0, 255, 128, 0, 255, 128, 7, 255};
    const uint8_t rgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 1, 2, 3};
    const uint8_t rgba[] = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 1, 2, 3, 4};
    // 16 bits per channel, marked as linear light. 0x8080 has to come out as 0x80: the loader
    // keeps the high part and applies no gamma, which would have given about 0xBC.
    const uint16_t rgb16[] = {0xFFFF, 0, 0, 0, 0xFFFF, 0, 0, 0, 0xFFFF, 0x8080, 0x8080, 0x8080};
    // Two palette entries, opaque red and fully transparent blue. The blue has to survive decoding
    // as 0x000000FF, so colour under zero alpha is not wiped.
    const uint8_t palette_rgba[] = {255, 0, 0, 255, 0, 0, 255, 0};
    const uint8_t indices[] = {0, 1, 1, 0};
    struct Case {
        const char* name;
        png_uint_32 format;
        const void* pixels;
        const void* colormap;
        int entries;
        uint32_t want[4];
    } cases[] = {
        {"grey.png", PNG_FORMAT_GRAY, grey, nullptr, 0, {0xFF000000, 0xFF808080, 0xFFFFFFFF, 0xFF070707}},
        {"grey_alpha.png", PNG_FORMAT_GA, grey_alpha, nullptr, 0, {0xFF000000, 0x00808080, 0x80FFFFFF, 0xFF070707}},
        {"rgb.png", PNG_FORMAT_RGB, rgb, nullptr, 0, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF010203}},
        {"rgba.png", PNG_FORMAT_RGBA, rgba, nullptr, 0, {0xFFFF0000, 0x8000FF00, 0x000000FF, 0x04010203}},
        {"rgb16.png", PNG_FORMAT_LINEAR_RGB, rgb16, nullptr, 0, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF808080}},
        {"palette.png", PNG_FORMAT_RGBA_COLORMAP, indices, palette_rgba, 2, {0xFFFF0000, 0x000000FF, 0x000000FF, 0xFFFF0000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = img_load(write_png(c.name, 2, 2, c.format, c.pixels, c.colormap, c.entries), 0);
        ASSERT_TRUE(image);
        EXPECT_EQ(img_width(image), 2);
        EXPECT_EQ(img_height(image), 2);
        EXPECT_EQ(img_frame_count(image), 1);
        auto pm = img_lock_pixels(image, 0, true, false);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(img_get_pixel(pm, i % 2, i / 2), c.want[i]) << "pixel " << i;
    }
}

TEST(ImageLoad, MaskedPicturesWithoutAlphaLoseTheMaskColour) {
    // Black, red, almost black (0, 0, 1), black. The third pixel shows that the mask needs an
    // exact match.
    const uint8_t rgb[] = {0, 0, 0, 255, 0, 0, 0, 0, 1, 0, 0, 0};
    std::string path = write_png("masked_rgb.png", 2, 2, PNG_FORMAT_RGB, rgb);
    auto transparent = [](const TImageRef& image, int i) {
        auto pm = img_lock_pixels(image, 0, true, false);
        return (img_get_pixel(pm, i % 2, i / 2) >> 24) == 0;
    };
    auto masked = img_load(path, 1);
    ASSERT_TRUE(masked);
    EXPECT_TRUE(transparent(masked, 0));
    EXPECT_FALSE(transparent(masked, 1));
    EXPECT_FALSE(transparent(masked, 2));   // (0, 0, 1) is not black
    EXPECT_TRUE(transparent(masked, 3));
    auto automatic = img_load(path, -1);    // the automatic flags include masked
    EXPECT_TRUE(transparent(automatic, 0));
    // 6 is 4 + 2 and leaves out the bit with value 1, which asks for masking, so black stays
    // opaque.
    auto unmasked = img_load(path, 6);
    EXPECT_FALSE(transparent(unmasked, 0));

    // A picture with an alpha channel keeps its own transparency.
    auto with_alpha = img_load(write_rgba("masked_rgba.png", 1, 1, {0xFF000000}), 1);
    EXPECT_FALSE(transparent(with_alpha, 0));

    // The mask colour in force at load time counts.
    gfx_set_mask_color(255, 0, 0);
    auto red_masked = img_load(path, 1);
    // The mask colour is global and would carry over into later tests, so it goes back to black at
    // once. The checks after it also show that transparency was settled during the load.
    gfx_set_mask_color(0, 0, 0);
    EXPECT_FALSE(transparent(red_masked, 0));
    EXPECT_TRUE(transparent(red_masked, 1));

    // A 24-bit pixmap has no alpha channel either.
    auto pm = img_new_pixmap(2, 1, 4, 4);
    img_put_pixel(pm, 1, 0, 0xFF102030);
    auto from_pixmap = img_load(pm, -1);
    EXPECT_TRUE(transparent(from_pixmap, 0));
    EXPECT_FALSE(transparent(from_pixmap, 1));
}

TEST(ImageLoad, StripsAreCutInReadingOrder) {
    // 3 x 2 cells of 4 x 4, cell n filled with colour n, plus 2 spare pixels at the right.
    std::vector<uint32_t> px(14 * 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 14; ++x) px[y * 14 + x] = x >= 12 ? 0xFFFFFFFF : 0xFF000000u | (uint32_t)((y / 4) * 3 + x / 4);
    std::string path = write_rgba("strip.png", 14, 8, px);

    // The arguments after the cell size are the first cell and the number of cells. Starting at
    // cell 1, frame f holds cell f + 1, and cell 3 begins the second row.
    auto strip = img_load_strip(path, 4, 4, 1, 5, 0);
    ASSERT_TRUE(strip);
    EXPECT_EQ(img_frame_count(strip), 5);
    EXPECT_EQ(img_width(strip), 4);
    EXPECT_EQ(img_height(strip), 4);
    for (int f = 0; f < 5; ++f) {
        auto pm = img_lock_pixels(strip, f, true, false);
        // Two opposite corners are read, so a cut that is shifted by a pixel or runs into a
        // neighbouring cell fails.
        EXPECT_EQ(img_get_pixel(pm, 0, 0), 0xFF000000u | (uint32_t)(f + 1)) << "frame " << f;
        EXPECT_EQ(img_get_pixel(pm, 3, 3), 0xFF000000u | (uint32_t)(f + 1)) << "frame " << f;
    }
    EXPECT_TRUE(img_load_strip(path, 4, 4, 0, 6, 0));
    // Starting at 1, six cells would need a seventh, and the picture has 3 * 2 = 6. The load fails
    // as a whole instead of returning a shorter strip.
    EXPECT_EQ(img_load_strip(path, 4, 4, 1, 6, 0), nullptr) << "fewer cells than asked";
    EXPECT_EQ(img_load_strip(path, 4, 4, 0, 7, 0), nullptr);
    EXPECT_EQ(img_load_strip(path, 5, 5, 0, 3, 0), nullptr) << "2 x 1 cells of 5 x 5";
    EXPECT_EQ(img_load_strip(path, 16, 4, 0, 1, 0), nullptr) << "cells wider than the picture";
    EXPECT_EQ(img_load_strip(path, 0, 4, 0, 1, 0), nullptr);
}

TEST(ImageLoad, MissingOrDamagedFilesGiveNull) {
    std::string good = write_rgba("good.png", 8, 8, quadrant_pixels());
    std::ifstream in(good, std::ios::binary);
    // The extra parentheses round the first iterator are required; without them C++ reads the line
    // as a function declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto write_bytes = [](const std::string& name, const std::string& content) {
        std::string path = (temp_dir() / name).string();
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // on disk before its path is returned.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    };
    std::string bad_crc = bytes;
    size_t idat = bad_crc.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    // The four letters of the chunk type come first, so + 6 is the third byte of data. The
    // checksum stored after the data no longer matches.
    bad_crc[idat + 6] ^= 0x55;    // inside the compressed data, so its checksum fails
    // From no file at all, through an empty one and one with just the 8 signature bytes, to a
    // picture that breaks off or fails its checksum: reading stops at a different stage for most
    // of these.
    const std::string damaged[] = {
        (temp_dir() / "no_such_file.png").string(),
        write_bytes("empty.png", ""),
        write_bytes("text.png", "this is not a picture"),
        write_bytes("header_only.png", bytes.substr(0, 8)),
        write_bytes("half.png", bytes.substr(0, bytes.size() / 2)),
        write_bytes("bad_crc.png", bad_crc),
        temp_dir().string(),      // a folder
    };
    // Read and decoded at the load, or decoded ahead on a worker and taken by the load.
    for (bool ahead : {false, true}) {
        // The list is handed over once, but each path is then loaded twice. The first load takes
        // the result decoded ahead; the strip load that follows reads the file afresh.
        if (ahead) img_decode_ahead(std::vector<std::string>(std::begin(damaged), std::end(damaged)));
        for (const auto& path : damaged) {
            SCOPED_TRACE(path);
            SCOPED_TRACE(ahead ? "decoded ahead" : "decoded at the load");
            EXPECT_EQ(img_load(path, -1), nullptr);
            EXPECT_EQ(img_load_strip(path, 2, 2, 0, 1, -1), nullptr);
        }
    }
    EXPECT_EQ(img_load("incbin::no_such_embedded.png", -1), nullptr);
}

// A file decoded ahead loads as it would have: the same pixels, its log line at the load and not
// before, and only once: the next load of the path reads the file again. (The file is read when the
// decoding starts.)
TEST(ImageLoad, FilesDecodedAheadLoadTheSame) {
    std::string good = write_rgba("ahead.png", 8, 8, quadrant_pixels());
    std::string missing = (temp_dir() / "ahead_missing.png").string();
    // Capturing starts before the decoding does, so a message about the missing file at this stage
    // would be caught.
    testing::internal::CaptureStderr();
    img_decode_ahead({good, missing});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The file was read ahead too: what becomes of it now is not seen by the first load.
    std::ofstream(good, std::ios::binary) << "damaged now";
    // The file already holds text by now, so a non-null result can only come from what was read
    // ahead. Cut into 4 x 4 cells in reading order, the quadrants give red, green, blue and white.
    auto taken = img_load_strip(good, 4, 4, 0, 4, 0);
    ASSERT_TRUE(taken);
    EXPECT_EQ(img_load(good, 0), nullptr) << "the decoding ahead is taken once";
    const uint32_t want[4] = {red, green, blue, white};
    for (int f = 0; f < 4; ++f) {
        auto pm = img_lock_pixels(taken, f, true, false);
        EXPECT_EQ(img_get_pixel(pm, 1, 2), want[f]) << "frame " << f;
    }
    // The failure found ahead of time is reported here, at the load that asks for the file, so the
    // log names it where it is missed.
    testing::internal::CaptureStderr();
    EXPECT_EQ(img_load(missing, 0), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("ahead_missing.png: cannot be read"), std::string::npos);
}

TEST(ImageLoad, BlankPicturesAndLockedPixels) {
    auto image = img_create(3, 2, 2, 10);
    ASSERT_TRUE(image);
    EXPECT_EQ(img_frame_count(image), 2);
    // Frame 1 rather than 0, so that the check on frame 0 further down can show that frames have
    // separate pixels.
    auto pm = img_lock_pixels(image, 1, true, true);
    ASSERT_TRUE(pm);
    // A locked picture is format 5, with alpha, while grabs from the screen are format 4. A new
    // picture starts as zeros, that is, fully transparent black.
    EXPECT_EQ(pm->format, 5);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(img_get_pixel(pm, x, y), 0u);
    img_put_pixel(pm, 2, 1, 0xFF008800);
    img_put_pixel(pm, 3, 0, 0xFFFFFFFF);     // outside: ignored
    img_put_pixel(pm, -1, 0, 0xFFFFFFFF);
    img_unlock_pixels(image, 1);
    auto again = img_lock_pixels(image, 1, true, false);
    EXPECT_EQ(img_get_pixel(again, 2, 1), 0xFF008800u);
    EXPECT_EQ(img_get_pixel(again, 0, 0), 0u);
    EXPECT_EQ(img_get_pixel(img_lock_pixels(image, 0, true, false), 2, 1), 0u);
    // A size of zero, no frames or an unknown pixmap format gives null, not an empty object, so
    // the result has to be checked before use.
    EXPECT_EQ(img_create(0, 4, 1, 0), nullptr);
    EXPECT_EQ(img_create(4, 4, 0, 0), nullptr);
    EXPECT_EQ(img_new_pixmap(0, 4, 4, 4), nullptr);
    EXPECT_EQ(img_new_pixmap(4, 4, 9, 4), nullptr);
    // Five pixels of 3 bytes make 15, rounded up to a multiple of the alignment 4. Code that walks
    // rows must step by the pitch, not by width * 3.
    EXPECT_EQ(img_new_pixmap(5, 1, 4, 4)->pitch, 16);
}

TEST_F(Gfx, UnlockedPixelsReachTheScreen) {
    auto image = img_create(4, 4, 1, 8);
    gfx_set_blend(2);
    clear_to({0, 0, 0});
    // This first draw is needed: it lets the renderer keep a copy of the blank picture, which the
    // later unlock must replace. Without it the test would pass even if changes were never sent
    // again.
    img_draw(image, 0, 0, 0);
    EXPECT_TRUE(near(screen_pixel(1, 1), {0, 0, 0}, 0));
    auto pm = img_lock_pixels(image, 0, true, true);
    img_put_pixel(pm, 1, 1, 0xFF00FF00);
    img_unlock_pixels(image, 0);
    img_draw(image, 0, 0, 0);
    EXPECT_TRUE(near(screen_pixel(1, 1), {0, 255, 0}, 0));
}

TEST(Handles, AcquireResolveRelease) {
    // Null gets 0 and 0 resolves to null, so 0 can stand for "no object" in both directions.
    // Negative numbers and numbers never given out resolve to null as well.
    EXPECT_EQ(rt_handle_acquire(nullptr), 0);
    EXPECT_EQ(rt_handle_resolve(0), nullptr);
    EXPECT_EQ(rt_handle_resolve(-3), nullptr);
    EXPECT_EQ(rt_handle_resolve(1 << 30), nullptr);
    auto a = img_create(1, 1, 1, 0), b = img_create(1, 1, 1, 0);
    int ha = rt_handle_acquire(a), hb = rt_handle_acquire(b);
    EXPECT_GT(ha, 0);
    EXPECT_NE(ha, hb);
    EXPECT_EQ(rt_handle_resolve(ha), a);
    EXPECT_EQ(rt_handle_resolve(hb), b);
    rt_handle_release(ha);
    // A second release of the same number is ignored; it must not free the neighbouring handle,
    // which is checked two lines on.
    rt_handle_release(ha);
    EXPECT_EQ(rt_handle_resolve(ha), nullptr);
    EXPECT_EQ(rt_handle_resolve(hb), b);
    // A live handle shares ownership of its picture. After the release the local variable is the
    // sole owner again.
    EXPECT_EQ(a.use_count(), 1) << "a released handle holds no reference";
    int hc = rt_handle_acquire(a);
    // A stale number therefore stays null and never leads to some other object that was acquired
    // later.
    EXPECT_NE(hc, ha) << "numbers are not reused";
    rt_handle_release(hb);
    rt_handle_release(hc);
}

}  // namespace
