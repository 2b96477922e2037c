/*
 * Draws shapes and text with cairo on a sheet divided into equal cells and writes it as PNG to a
 * file or to memory. A Sheet owns one image surface and lends each drawing callback a fresh
 * context on it, which the free functions then work on. The outline functions, such as the star or
 * the arrow, only add a closed path that the caller paints with fill_and_outline or stroke_with,
 * while glow, shine, centred_text and draw_tinted paint at once. All text shares one font face,
 * loaded at first use.
 */
#include "canvas.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>

// Linear per channel: t = 0 gives a and t = 1 gives b. Values outside that range are not clamped
// and overshoot.
Rgb mix(Rgb a, Rgb b, double t) {
    return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb lighter(Rgb c, double t) { return mix(c, pal::white, t); }
Rgb darker(Rgb c, double t) { return mix(c, pal::black, t); }

// ---------------------------------------------------------------------------------------------
Sheet::Sheet(int width, int height, int cell_w, int cell_h)
    : width_(width), height_(height), cell_w_(cell_w), cell_h_(cell_h),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)) {}

Sheet::~Sheet() { cairo_surface_destroy(surface_); }

// Cells count row by row from the top left: on a sheet 256 wide with 64 pixel cells, k = 6 is
// column 2, row 1, at (128, 64). The sheet must be at least one cell wide, or the division by
// columns fails.
void Sheet::cell(int k, const std::function<void(cairo_t*)>& draw) {
    const int columns = width_ / cell_w_;
    cairo_t* cr = cairo_create(surface_);
    cairo_translate(cr, (k % columns) * cell_w_, (k / columns) * cell_h_);
    // Comes after the translation, so the rectangle is in cell coordinates. The clip keeps a shape
    // that is too large from spilling into the neighbouring cells.
    cairo_rectangle(cr, 0, 0, cell_w_, cell_h_);
    cairo_clip(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    draw(cr);
    // The context ends with the call, and with it the clip, the shift and any colour that draw
    // set.
    cairo_destroy(cr);
}

// Without shift or clip: the callback draws in sheet coordinates and may cross cell borders.
void Sheet::whole(const std::function<void(cairo_t*)>& draw) {
    cairo_t* cr = cairo_create(surface_);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    draw(cr);
    cairo_destroy(cr);
}

bool Sheet::save(const std::string& path) const {
    // Finishes pending drawing before the pixels are read.
    cairo_surface_flush(surface_);
    if (cairo_surface_write_to_png(surface_, path.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "gfxgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// Cairo hands over the PNG in pieces, in order. closure is the vector given to the stream call,
// and each piece goes on its end.
static cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

std::vector<uint8_t> Sheet::png_bytes() const {
    std::vector<uint8_t> bytes;
    cairo_surface_flush(surface_);
    cairo_surface_write_to_png_stream(surface_, append_bytes, &bytes);
    return bytes;
}

// ---------------------------------------------------------------------------------------------
uint32_t Rng::next() {
    // xorshift32: tiny, and the same on every machine.
    state_ ^= state_ << 13;
    // The state must never be zero, since shifting and xoring zero gives zero for ever.
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}
// Divides by 2^32, so the fraction stays below 1: a draw of 2147483648 is 0.5, which between 2 and
// 6 gives 4.
double Rng::uniform(double lo, double hi) { return lo + (hi - lo) * (next() / 4294967296.0); }
// Both ends can come up: range(2, 5) takes the draw modulo 4 and adds 0 to 3. hi must not be below
// lo; at lo - 1 the modulus would be zero.
int Rng::range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<uint32_t>(hi - lo + 1)); }

double deg(double degrees) { return degrees * kPi / 180.0; }

// ---------------------------------------------------------------------------------------------
void set_colour(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void fill_and_outline(cairo_t* cr, Rgb fill, double line_width, Rgb line) {
    set_colour(cr, fill);
    if (line_width <= 0) {
        cairo_fill(cr);
        return;
    }
    // Keeps the path for the stroke, which a plain fill would clear. The line is centred on the
    // edge, so half its width covers the fill.
    cairo_fill_preserve(cr);
    set_colour(cr, line);
    cairo_set_line_width(cr, line_width);
    cairo_stroke(cr);
}

void stroke_with(cairo_t* cr, Rgb c, double width, double alpha) {
    set_colour(cr, c, alpha);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limits the radius to half the shorter side: a 40 x 20 box asked for 15 gets 10, and its ends
    // become half circles.
    r = std::min(r, std::min(w, h) / 2);
    // Without a new sub path, the first arc would be joined by a line to wherever the path stood
    // before. The straight sides come from that same joining between the four arcs.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_close_path(cr);
}

// A unit circle under a stretched matrix. The matrix is restored before anyone paints, so a later
// stroke keeps an even width. Neither radius may be zero, which cairo rejects as a scale.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_close_path(cr);
    cairo_restore(cr);
}

// Places twice as many corners as points, alternating between the two radii. The -90 puts the
// first tip at the top; with 5 points the corners are 36 degrees apart.
void star_path(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
               double rotation_deg) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        const double r = (i % 2 == 0) ? outer : inner;
        const double a = deg(rotation_deg - 90.0 + i * 180.0 / points);
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void regular_polygon(cairo_t* cr, double cx, double cy, double r, int sides, double rotation_deg) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < sides; ++i) {
        const double a = deg(rotation_deg - 90.0 + i * 360.0 / sides);
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// The arrow is laid out pointing up and turned by quarter turns clockwise, as y grows downwards: 0
// up, 1 right, 2 down, 3 left.
void block_arrow(cairo_t* cr, double cx, double cy, double size, int dir) {
    const double s = size / 2;
    const double pts[7][2] = {{0, -s},           {s * 0.9, -s * 0.05}, {s * 0.38, -s * 0.05},
                              {s * 0.38, s},     {-s * 0.38, s},       {-s * 0.38, -s * 0.05},
                              {-s * 0.9, -s * 0.05}};
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, dir * kPi / 2);
    cairo_new_sub_path(cr);
    for (const auto& p : pts) cairo_line_to(cr, p[0], p[1]);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void chevron(cairo_t* cr, double cx, double cy, double w, double h, double thick, int dir) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, dir * kPi / 2);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -w / 2, h / 2);
    cairo_line_to(cr, 0, -h / 2);
    cairo_line_to(cr, w / 2, h / 2);
    cairo_line_to(cr, w / 2 - thick, h / 2);
    // The inner tip drops by more than thick to keep the bend from looking thin: with h = 10 and
    // thick = 4 it lies at -5 + 6.4 = 1.4.
    cairo_line_to(cr, 0, -h / 2 + thick * 1.6);
    cairo_line_to(cr, -w / 2 + thick, h / 2);
    cairo_close_path(cr);
    cairo_restore(cr);
}

// Runs from the bottom tip up the left side to the notch, then back down through mirrored control
// points.
void heart_path(cairo_t* cr, double cx, double cy, double size) {
    const double s = size / 2;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + s * 0.95);
    cairo_curve_to(cr, cx - s * 1.3, cy + s * 0.05, cx - s * 1.0, cy - s * 1.05, cx, cy - s * 0.45);
    cairo_curve_to(cr, cx + s * 1.0, cy - s * 1.05, cx + s * 1.3, cy + s * 0.05, cx, cy + s * 0.95);
    cairo_close_path(cr);
}

// Corners are given in halves of size, from -1 at the top to 1 at the bottom, so a size of 40
// reaches 20 either way from cy.
void bolt_path(cairo_t* cr, double cx, double cy, double size) {
    const double s = size / 2;
    const double pts[7][2] = {{0.25, -1}, {-0.55, 0.12}, {-0.05, 0.12}, {-0.3, 1},
                              {0.55, -0.18}, {0.05, -0.18}, {0.3, -1}};
    cairo_new_sub_path(cr);
    for (const auto& p : pts) cairo_line_to(cr, cx + p[0] * s, cy + p[1] * s);
    cairo_close_path(cr);
}

// Fades from alpha at the centre to 0.45 of it halfway and nothing at r, so the circle shows no
// rim. The circle is added to the current path, so an unpainted path left before the call would be
// filled too.
void glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.5, c.r, c.g, c.b, alpha * 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    circle(cr, cx, cy, r);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void shine(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - ry, 0, cy + ry);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    ellipse(cr, cx, cy, rx, ry);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// ---------------------------------------------------------------------------------------------
static cairo_font_face_t* text_face() {
    // The lambda runs once, at the first call, and its face serves the rest of the program. The
    // fallback message therefore appears at most once.
    static cairo_font_face_t* face = [] {
        // Static because the face goes on using the library after the lambda has returned.
        static FT_Library library;
        FT_Face ft_face;
        if (FT_Init_FreeType(&library) == 0 && FT_New_Face(library, GFXGEN_FONT_FILE, 0, &ft_face) == 0)
            return cairo_ft_font_face_create_for_ft_face(ft_face, 0);
        std::fprintf(stderr, "gfxgen: %s not found, using a sans-serif bold\n", GFXGEN_FONT_FILE);
        return cairo_toy_font_face_create("sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    }();
    return face;
}

void use_text_font(cairo_t* cr, double size) {
    cairo_set_font_face(cr, text_face());
    cairo_set_font_size(cr, size);
}

// Measures the inked width, which leaves out trailing spaces, and leaves the font and size set on
// the context.
double text_width(cairo_t* cr, const std::string& text, double size) {
    use_text_font(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    return ext.width;
}

void centred_text(cairo_t* cr, const std::string& text, double cx, double cy, double size, Rgb fill,
                  double outline, Rgb line) {
    use_text_font(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_new_path(cr);
    // Centres the ink and not the text origin, hence the bearings: with width 30, bearing 2 and cx
    // 50 the origin is 33, and the ink runs from 35 to 65.
    cairo_move_to(cr, cx - ext.width / 2 - ext.x_bearing, cy - ext.height / 2 - ext.y_bearing);
    cairo_text_path(cr, text.c_str());
    if (outline > 0) {
        set_colour(cr, line);
        // Doubled because the fill painted afterwards hides the inner half: an outline of 3 is
        // stroked 6 wide and shows 3 outside the letters.
        cairo_set_line_width(cr, outline * 2);
        cairo_stroke_preserve(cr);
    }
    set_colour(cr, fill);
    cairo_fill(cr);
}

void draw_tinted(cairo_t* cr, Rgb c, const std::function<void(cairo_t*)>& draw) {
    cairo_push_group(cr);
    draw(cr);
    cairo_pattern_t* shape = cairo_pop_group(cr);
    // A second group keeps the operators below away from what is already on the sheet.
    cairo_push_group(cr);
    cairo_set_source(cr, shape);
    cairo_paint(cr);
    // Multiplying turns white into c and keeps darker tones darker. It also colours the empty area
    // around the shape, so the DEST_IN step has to follow to cut the result back to the shape's
    // own alpha.
    cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
    set_colour(cr, c);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
    cairo_set_source(cr, shape);
    cairo_paint(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    cairo_pattern_destroy(shape);
}
