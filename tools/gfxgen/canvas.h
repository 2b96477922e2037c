#pragma once
// A sheet of equal cells drawn with cairo, plus the small drawing helpers every sheet uses.
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "palette.h"

// One picture file: a grid of cells, filled cell by cell, left to right then top to bottom.
class Sheet {
public:
    Sheet(int width, int height, int cell_w, int cell_h);
    ~Sheet();
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;

    // Draws into cell k with the origin at the cell's top-left corner, clipped to the cell.
    void cell(int k, const std::function<void(cairo_t*)>& draw);
    // Draws over the whole picture.
    void whole(const std::function<void(cairo_t*)>& draw);

    int cell_w() const { return cell_w_; }
    int cell_h() const { return cell_h_; }
    int cells() const { return (width_ / cell_w_) * (height_ / cell_h_); }

    // Writes an 8-bit RGBA PNG; false (with a message on stderr) when it cannot.
    bool save(const std::string& path) const;
    std::vector<uint8_t> png_bytes() const;

private:
    int width_, height_, cell_w_, cell_h_;
    cairo_surface_t* surface_;
};

// Deterministic random numbers, so every build paints the same pictures.
class Rng {
public:
    explicit Rng(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    uint32_t next();
    double uniform(double lo, double hi);     // [lo, hi)
    int range(int lo, int hi);                // lo..hi inclusive
private:
    uint32_t state_;
};

constexpr double kPi = 3.14159265358979323846;
double deg(double degrees);                   // degrees to radians

// Colour and stroke helpers.
void set_colour(cairo_t* cr, Rgb c, double alpha = 1.0);
void fill_and_outline(cairo_t* cr, Rgb fill, double line_width = 2.0, Rgb line = pal::ink);
void stroke_with(cairo_t* cr, Rgb c, double width, double alpha = 1.0);

// Paths (each starts a new sub-path; nothing is filled).
void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r);
void circle(cairo_t* cr, double cx, double cy, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void star_path(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
               double rotation_deg = 0.0);
void regular_polygon(cairo_t* cr, double cx, double cy, double r, int sides, double rotation_deg);
// A bold block arrow pointing up, centred on (cx, cy), `size` tall, then turned by dir
// (0 up, 1 right, 2 down, 3 left).
void block_arrow(cairo_t* cr, double cx, double cy, double size, int dir);
// A chevron (">") pointing up, centred on (cx, cy), turned like block_arrow.
void chevron(cairo_t* cr, double cx, double cy, double w, double h, double thick, int dir);
void heart_path(cairo_t* cr, double cx, double cy, double size);
void bolt_path(cairo_t* cr, double cx, double cy, double size);

// A soft radial glow of colour c, fading out at radius r.
void glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha);
// A glossy highlight on the upper part of a round body.
void shine(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.55);

// Text in the game's rounded face (Comfortaa Bold when installed, else a sans-serif bold).
void use_text_font(cairo_t* cr, double size);
// Text centred on (cx, cy), filled with `fill` and outlined with `line` (outline 0 = none).
void centred_text(cairo_t* cr, const std::string& text, double cx, double cy, double size, Rgb fill,
                  double outline = 2.0, Rgb line = pal::ink);
double text_width(cairo_t* cr, const std::string& text, double size);

// Runs `draw`, then multiplies what it drew by colour c, the way the game tints a frame; used
// where a picture shows a tinted thing in its final colour (tutorial, logo).
void draw_tinted(cairo_t* cr, Rgb c, const std::function<void(cairo_t*)>& draw);
