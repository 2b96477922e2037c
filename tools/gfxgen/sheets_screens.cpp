// Interface pictures: backdrop, title, token bar, parchment, menu buttons, pattern tiles,
// tutorial pictures, pointers and goal panels.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "canvas.h"
#include "sheets.h"
#include "things.h"

// Paints pictures with Cairo into Sheet objects and hands them on as PNG data. Each function makes
// its own Sheet from a picture size and a frame size, then passes drawing callbacks to s.whole for
// a single picture or to s.cell for a numbered frame. Inside a callback the origin is the frame's
// top-left corner and later shapes cover earlier ones, so the order of drawing is the order of
// layers. The sheet functions return the result of s.save, while logo_png returns the bytes
// themselves. No state passes from one function to another, so they can run in any order. Frame
// numbers and many positions must match what the game expects.
bool sheet_backdrop(const std::string& dir) {
    // Turned slowly at 3.2 times its size and tinted by the screens: light, opaque, radial.
    Sheet s(256, 256, 256, 256);
    s.whole([](cairo_t* cr) {
        set_colour(cr, rgb8(236, 238, 248));
        cairo_paint(cr);
        for (int i = 0; i < 24; ++i) {
            // Skipping odd i leaves twelve white wedges of 15 degrees, at 0, 30, 60 and so on,
            // with gaps of the same width.
            if (i % 2) continue;
            cairo_move_to(cr, 128, 128);
            // With the centre as current point, the arc first adds a straight line to its own
            // start, which makes a wedge. Radius 200 is more than the 181 from the middle to a
            // corner, so the rays reach the corners.
            cairo_arc(cr, 128, 128, 200, deg(i * 15), deg(i * 15 + 15));
            cairo_close_path(cr);
            set_colour(cr, pal::white);
            cairo_fill(cr);
        }
        // Radii are 30, 64, 98, 132 and 166. The last two exceed the half width of 128, so they
        // show only as arcs in the corners.
        for (int r = 30; r < 190; r += 34) {
            circle(cr, 128, 128, r);
            stroke_with(cr, rgb8(214, 218, 236), 5, 0.6);
        }
        // Painted last, so that it lies over the point where the wedges meet.
        glow(cr, 128, 128, 70, pal::white, 1.0);
    });
    return s.save(dir + "/base2.png");
}

bool sheet_title(const std::string& dir) {
    Sheet s(600, 164, 600, 164);
    s.whole([](cairo_t* cr) {
        const std::string word = "Quillimo";
        // Indexed by letter position further down, so the word must not have more letters than
        // this table has colours.
        const Rgb colours[8] = {rgb8(40, 100, 250), rgb8(245, 67, 67), rgb8(0, 192, 0), rgb8(255, 210, 0),
                                rgb8(245, 120, 30), rgb8(40, 100, 250), rgb8(236, 64, 180), rgb8(0, 192, 0)};
        const double size = 124;
        use_text_font(cr, size);
        // A first pass at full size adds up the advances, with 4 px of extra space per letter, to
        // learn how wide the word would be.
        double total = 0;
        for (char ch : word) {
            cairo_text_extents_t e;
            const char one[2] = {ch, 0};
            cairo_text_extents(cr, one, &e);
            total += e.x_advance + 4;
        }
        // The word is shrunk to fit 560 px but never enlarged. A total of 700 gives 0.8, a font
        // size of 99.2 and a start at x 20; a total of 500 keeps the full size and starts at x 50.
        const double squeeze = std::min(1.0, 560.0 / total);
        // Each letter gets its own path, a slight tilt and hop.
        std::vector<cairo_path_t*> letters;
        double x = (600 - total * squeeze) / 2;
        for (size_t i = 0; i < word.size(); ++i) {
            const char one[2] = {word[i], 0};
            cairo_text_extents_t e;
            // Measured again at the final size, because the placing below needs the extents of the
            // letter as it will be drawn.
            use_text_font(cr, size * squeeze);
            cairo_text_extents(cr, one, &e);
            // This is the middle of the letter's ink, not of its advance, so the letter tilts
            // about its visible centre. Even letters sit 5 px low and odd ones 5 px high.
            const double cx = x + e.x_bearing + e.width / 2, hop = (i % 2 ? -5 : 5);
            cairo_save(cr);
            cairo_translate(cr, cx, 82 + hop);
            cairo_rotate(cr, deg(i % 2 ? 4 : -4));
            cairo_new_path(cr);
            // Cancels the bearing and half the width, so the ink is centred on the origin that was
            // just moved and turned. The baseline lies 42 px below it, scaled with the font.
            cairo_move_to(cr, -e.width / 2 - e.x_bearing, 42 * squeeze);
            cairo_text_path(cr, one);
            cairo_restore(cr);
            // Copied after the restore on purpose. Cairo keeps the current path through a restore,
            // and the copy comes out in sheet coordinates with hop and tilt included. Copied
            // before it, the points would be relative to the tilted letter and would land in the
            // wrong place when appended later.
            letters.push_back(cairo_copy_path(cr));
            // The current path outlives the copy. Without this, the last letter would still be
            // there when the first shadow is appended and would be stroked with it.
            cairo_new_path(cr);
            x += (e.x_advance + 4) * squeeze;
        }
        // Three passes, so no outline covers a neighbour's fill: shadow and ink, white, colour.
        for (cairo_path_t* p : letters) {
            // The shift applies only while the path is being appended. The restore drops the shift
            // but keeps the moved path, which the stroke then uses.
            cairo_save(cr);
            cairo_translate(cr, 3, 6);
            cairo_append_path(cr, p);
            cairo_restore(cr);
            set_colour(cr, pal::ink, 0.45);
            cairo_set_line_width(cr, 16);
            cairo_stroke(cr);
        }
        // A 16 px stroke reaches 8 px outside the letter and the white one 4 px, so 4 px of ink
        // stays visible round 4 px of white.
        for (cairo_path_t* p : letters) {
            cairo_append_path(cr, p);
            stroke_with(cr, pal::ink, 16);
        }
        for (cairo_path_t* p : letters) {
            cairo_append_path(cr, p);
            stroke_with(cr, pal::white, 8);
        }
        for (size_t i = 0; i < letters.size(); ++i) {
            const Rgb c = colours[i];
            cairo_append_path(cr, letters[i]);
            // The gradient is fixed in sheet coordinates, not per letter, so the light and dark
            // bands run level through the word although the letters hop.
            cairo_pattern_t* g = cairo_pattern_create_linear(0, 30, 0, 130);
            cairo_pattern_add_color_stop_rgb(g, 0, lighter(c, 0.45).r, lighter(c, 0.45).g, lighter(c, 0.45).b);
            cairo_pattern_add_color_stop_rgb(g, 0.5, c.r, c.g, c.b);
            cairo_pattern_add_color_stop_rgb(g, 1, darker(c, 0.25).r, darker(c, 0.25).g, darker(c, 0.25).b);
            cairo_set_source(cr, g);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
            // cairo_copy_path gives ownership to the caller. This is the last loop that uses the
            // copies, so each is freed here; a further pass would have to come before it.
            cairo_path_destroy(letters[i]);
        }
        // A little creature peeking over the last letter.
        cairo_save(cr);
        // The creature is drawn in a 32 x 32 frame, so at 1.8 it covers about 58 px, from x 522 to
        // 580. The top 2 px fall outside the picture.
        cairo_translate(cr, 522, -2);
        cairo_scale(cr, 1.8, 1.8);
        draw_creature_body(cr, 0, 1, 0.0);
        draw_creature_eyes(cr, 0, -1, 0);
        cairo_restore(cr);
    });
    return s.save(dir + "/title23.png");
}

bool sheet_command_bar(const std::string& dir) {
    Sheet s(640, 80, 640, 80);
    s.whole([](cairo_t* cr) {
        // The panel, with its top edge at y 8 (the board counts as under the bar below y 10).
        rounded_rect(cr, 0, 8, 640, 90, 14);
        // The panel runs down to y 98, past the 80 px picture, so its lower rounded corners are
        // cut off and the bar ends straight. The gradient stops at 80 so that its darkest tone is
        // still reached in view.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 8, 0, 80);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.36, 0.38, 0.72);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.16, 0.16, 0.40);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        stroke_with(cr, pal::ink, 3);
        // A thin light edge. The ink outline reaches down to y 9.5 and this line covers 10.75 to
        // 12.25, so the two stay apart.
        cairo_move_to(cr, 12, 11.5);
        cairo_line_to(cr, 628, 11.5);
        stroke_with(cr, pal::white, 1.5, 0.45);

        // Token tray: eight sockets where the tokens sit, at x 10 + 48 i, 32 px wide.
        rounded_rect(cr, 3, 14, 387, 46, 9);
        set_colour(cr, rgb8(22, 20, 56), 0.8);
        cairo_fill(cr);
        for (int i = 0; i < 8; ++i) {
            // Each socket is 2 px larger than its token on either side: the last one spans x 344
            // to 380 round a token at 346 to 378. If the token spacing in the game changes, the 48
            // here must follow.
            rounded_rect(cr, 8 + 48 * i, 18, 36, 36, 8);
            set_colour(cr, rgb8(70, 76, 140));
            cairo_fill_preserve(cr);
            stroke_with(cr, rgb8(120, 130, 210), 1.5);
        }
        // Recess for the level and score read-outs, written by the game at x 400.
        rounded_rect(cr, 395, 14, 122, 50, 9);
        set_colour(cr, rgb8(22, 20, 56), 0.8);
        cairo_fill(cr);

        // Accelerator: the charges appear in the trough (x 528..580, y 17..33); the button below
        // reacts over x 540..569.
        rounded_rect(cr, 521, 13, 68, 64, 10);
        set_colour(cr, rgb8(22, 20, 56), 0.8);
        cairo_fill(cr);
        // The trough spans x 525 to 585 and y 15 to 35, which leaves a rim of at least 2 px round
        // the area where the charges appear.
        rounded_rect(cr, 525, 15, 60, 20, 6);
        set_colour(cr, rgb8(60, 50, 30));
        cairo_fill_preserve(cr);
        stroke_with(cr, rgb8(150, 120, 60), 1.2);
        // Drawn from x 534 to 576, some 6 px wider on each side than the part that reacts.
        rounded_rect(cr, 534, 39, 42, 35, 9);
        cairo_pattern_t* b = cairo_pattern_create_linear(0, 39, 0, 74);
        cairo_pattern_add_color_stop_rgb(b, 0, 1.0, 0.78, 0.3);
        cairo_pattern_add_color_stop_rgb(b, 1, 0.92, 0.45, 0.1);
        cairo_set_source(cr, b);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(b);
        stroke_with(cr, pal::ink, 2);
        for (int i = 0; i < 2; ++i) {
            chevron(cr, 548 + i * 11, 56.5, 16, 12, 4.5, 1);
            fill_and_outline(cr, pal::white, 1.5);
        }

        // Pause button in the corner (it reacts right of x 595, below y 15).
        circle(cr, 618, 45, 20);
        cairo_pattern_t* q = cairo_pattern_create_linear(0, 25, 0, 65);
        cairo_pattern_add_color_stop_rgb(q, 0, 0.55, 0.82, 1.0);
        cairo_pattern_add_color_stop_rgb(q, 1, 0.15, 0.42, 0.9);
        cairo_set_source(cr, q);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(q);
        stroke_with(cr, pal::ink, 2.5);
        // The bars are centred 7 px either side of the circle's middle at x 618.
        for (double x : {611.0, 625.0}) {
            rounded_rect(cr, x - 3.5, 34, 7, 22, 2.5);
            fill_and_outline(cr, pal::white, 1.5);
        }
        shine(cr, 612, 33, 9, 4, 0.45);
    });
    return s.save(dir + "/command_bar_45.png");
}

bool sheet_parchment(const std::string& dir) {
    // Stretched to 400 x 145..255; white and blue text lie on it, so it is a warm mid-tone with a
    // thin border that survives uneven stretching.
    Sheet s(400, 200, 400, 200);
    s.whole([](cairo_t* cr) {
        rounded_rect(cr, 1, 1, 398, 198, 10);
        cairo_pattern_t* p = cairo_pattern_create_radial(200, 90, 20, 200, 100, 260);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.76, 0.60, 0.40);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.60, 0.43, 0.26);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        stroke_with(cr, rgb8(86, 52, 28), 3);
        // The seed is a fixed number, so the stains do not depend on the time or on other sheets.
        Rng rng(7);
        cairo_save(cr);
        // The stains may start anywhere on the sheet and be up to 30 px in radius, so they are
        // clipped inside the border. The save and restore round the loop are what remove the clip
        // again; the inner line below is drawn without it.
        rounded_rect(cr, 4, 4, 392, 192, 8);
        cairo_clip(cr);
        for (int i = 0; i < 70; ++i) {
            ellipse(cr, rng.uniform(0, 400), rng.uniform(0, 200), rng.uniform(8, 30), rng.uniform(4, 14));
            // Dark and light stains are mixed at very low alpha, so that even where several
            // overlap the tone under the text changes little.
            set_colour(cr, rng.next() % 2 ? rgb8(120, 80, 44) : rgb8(230, 190, 130), 0.07);
            cairo_fill(cr);
        }
        cairo_restore(cr);
        rounded_rect(cr, 6, 6, 388, 188, 7);
        stroke_with(cr, rgb8(230, 196, 140), 1.5, 0.8);
    });
    return s.save(dir + "/pergamena.png");
}

bool sheet_menu(const std::string& dir) {
    // Pairs of (hover, normal) buttons; the game writes the label and may stretch a button sideways.
    Sheet s(128, 448, 128, 32);
    // Paints one frame. Both states share their geometry, so a button does not jump when the
    // pointer enters it; only the brightness, the inner line and the two stars differ.
    auto button = [&](int frame, Rgb c, bool hover) {
        s.cell(frame, [&](cairo_t* cr) {
            // Hover lightens the base colour first, and the gradient below then works from that
            // result, so both its ends become brighter.
            const Rgb fill = hover ? lighter(c, 0.35) : c;
            rounded_rect(cr, 2, 3, 124, 28, 12);
            set_colour(cr, pal::ink, 0.4);
            cairo_fill(cr);
            // The body ends at y 28.5 and the shadow at 31, so a strip of 2.5 px shows below the
            // button.
            rounded_rect(cr, 2, 1.5, 124, 27, 12);
            cairo_pattern_t* p = cairo_pattern_create_linear(0, 1, 0, 29);
            cairo_pattern_add_color_stop_rgb(p, 0, lighter(fill, 0.4).r, lighter(fill, 0.4).g, lighter(fill, 0.4).b);
            cairo_pattern_add_color_stop_rgb(p, 1, darker(fill, 0.12).r, darker(fill, 0.12).g, darker(fill, 0.12).b);
            cairo_set_source(cr, p);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(p);
            stroke_with(cr, pal::ink, 2);
            rounded_rect(cr, 5, 4, 118, 21, 10);
            stroke_with(cr, pal::white, hover ? 2.0 : 1.2, hover ? 0.9 : 0.5);
            if (hover) {
                for (double x : {12.0, 116.0}) {
                    star_path(cr, x, 15, 4.5, 1.5, 4);
                    set_colour(cr, pal::white);
                    cairo_fill(cr);
                }
            }
        });
    };
    const Rgb plain = rgb8(160, 170, 225), start = rgb8(120, 200, 120), options = rgb8(110, 175, 240),
              file = rgb8(225, 190, 90), yes = rgb8(120, 205, 140), shape = rgb8(225, 150, 200);
    // Frame 2n is the hover picture and 2n + 1 the normal one. Fourteen frames of 32 px fill the
    // 448 px height, so another pair needs 64 px more in the Sheet above.
    button(0, plain, true);
    button(1, plain, false);
    button(2, start, true);
    button(3, start, false);
    button(4, plain, true);
    button(5, plain, false);
    button(6, options, true);
    button(7, options, false);
    button(8, file, true);
    button(9, file, false);
    button(10, yes, true);
    button(11, yes, false);
    button(12, shape, true);
    button(13, shape, false);
    return s.save(dir + "/menu1.png");
}

bool sheet_pattern_tiles(const std::string& dir) {
    // Seamless 64x64 tiles: everything that crosses an edge is drawn again on the other side.
    Sheet s(256, 64, 64, 64);
    auto wrapped = [](cairo_t* cr, const std::function<void(cairo_t*)>& draw) {
        // Draws the pattern nine times, shifted by -64, 0 and 64 on both axes. What sticks out at
        // x 66 is thus drawn again at x 2 by the copy shifted left. This relies on s.cell keeping
        // the drawing inside its frame, since the shifted copies also cover the neighbouring
        // tiles.
        for (int dx = -64; dx <= 64; dx += 64)
            for (int dy = -64; dy <= 64; dy += 64) {
                cairo_save(cr);
                cairo_translate(cr, dx, dy);
                draw(cr);
                cairo_restore(cr);
            }
    };
    // 0: bonus game: purple with polka dots.
    s.cell(0, [&](cairo_t* cr) {
        set_colour(cr, rgb8(110, 70, 170));
        cairo_paint(cr);
        wrapped(cr, [](cairo_t* c) {
            // From 16 to 48 is 32 px, and from 48 to the next tile's 16 is 32 px again, so the
            // spacing stays even across the edge.
            for (auto [x, y] : {std::pair{16.0, 16.0}, std::pair{48.0, 48.0}}) {
                circle(c, x, y, 9);
                set_colour(c, rgb8(150, 110, 210));
                cairo_fill(c);
            }
            star_path(c, 48, 16, 5, 2, 4);
            star_path(c, 16, 48, 5, 2, 4);
            set_colour(c, rgb8(190, 160, 240));
            cairo_fill(c);
        });
    });
    // 1: profile screen: blue diagonal stripes.
    s.cell(1, [&](cairo_t* cr) {
        set_colour(cr, rgb8(50, 100, 190));
        cairo_paint(cr);
        wrapped(cr, [](cairo_t* c) {
            // The lines follow x + y = 0, 32, 64, 96 and 128. A shift by 64 maps the family onto
            // itself, so stripes meet at the edges; the first and last fill only two opposite
            // corners.
            for (int k = -2; k <= 2; ++k) {
                cairo_move_to(c, k * 32.0, 64);
                cairo_line_to(c, k * 32.0 + 64, 0);
            }
            stroke_with(c, rgb8(72, 128, 215), 10);
        });
    });
    // 2: soft green checks.
    s.cell(2, [&](cairo_t* cr) {
        set_colour(cr, rgb8(90, 170, 100));
        cairo_paint(cr);
        // The two squares cover 2 to 30 and 34 to 62, so nothing crosses an edge and this tile
        // needs no wrapped copies.
        for (int x = 0; x < 2; ++x)
            for (int y = 0; y < 2; ++y)
                if ((x + y) % 2 == 0) {
                    rounded_rect(cr, x * 32 + 2, y * 32 + 2, 28, 28, 6);
                    set_colour(cr, rgb8(110, 190, 118));
                    cairo_fill(cr);
                }
    });
    // 3: tutorial: a mid-tone teal with small crosses, calm under white outlined text.
    s.cell(3, [&](cairo_t* cr) {
        set_colour(cr, rgb8(40, 130, 140));
        cairo_paint(cr);
        wrapped(cr, [](cairo_t* c) {
            for (auto [x, y] : {std::pair{16.0, 16.0}, std::pair{48.0, 48.0}}) {
                cairo_move_to(c, x - 5, y);
                cairo_line_to(c, x + 5, y);
                cairo_move_to(c, x, y - 5);
                cairo_line_to(c, x, y + 5);
                stroke_with(c, rgb8(70, 160, 168), 3.5);
            }
        });
    });
    return s.save(dir + "/sfondo.png");
}

// ---------------------------------------------------------------------------------------------
namespace {

// Draws a 64x64 thing at a reduced size in the middle of a tutorial card.
void card_thing(cairo_t* cr, double scale, const std::function<void(cairo_t*)>& draw) {
    // Moving the middle to the origin, scaling and moving back keeps (32, 32) in place. At 0.85
    // the edges 0 and 64 land on 4.8 and 59.2. The restore matters because the card's frame is
    // drawn afterwards at full size.
    cairo_save(cr);
    cairo_translate(cr, 32, 32);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -32, -32);
    draw(cr);
    cairo_restore(cr);
}

// Here x and y are the top-left corner of the creature's 32 x 32 frame, not its middle. Card 2
// passes 8, 6 and 1.5, which covers x 8 to 56 and y 6 to 54.
void card_creature(cairo_t* cr, double x, double y, double scale, int colour, int gaze) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    draw_creature_body(cr, 0, colour, 0.15);
    draw_creature_eyes(cr, 0, gaze, 0);
    cairo_restore(cr);
}

}  // namespace

bool sheet_tutorial(const std::string& dir) {
    Sheet s(256, 256, 64, 64);
    // Index 1 is also the colour given to the creatures on cards 2 and 15, so generator, exit and
    // creature belong together.
    const Rgb blue = pal::creature[1];
    // Layers a card: floor first, then its picture, then the frame, which covers whatever reaches
    // the rim. The picture callback is held by reference, so s.cell has to run it before
    // returning. Cards use frames 1 to 15; frame 0 gets no drawing.
    auto card = [&](int frame, const std::function<void(cairo_t*)>& draw) {
        s.cell(frame, [&](cairo_t* cr) {
            draw_scene_floor(cr, 0, 0, 64);
            draw(cr);
            rounded_rect(cr, 1, 1, 62, 62, 8);
            stroke_with(cr, pal::ink, 2);
        });
    };
    card(1, [&](cairo_t* cr) {                                   // generator
        card_thing(cr, 0.85, [&](cairo_t* c) {
            draw_generator_base(c, 0);
            draw_tinted(c, blue, [](cairo_t* t) { draw_generator_mark(t, 1); });
        });
    });
    card(2, [&](cairo_t* cr) { card_creature(cr, 8, 6, 1.5, 1, 1); });          // creature
    card(3, [&](cairo_t* cr) {                                   // exit
        card_thing(cr, 0.85, [&](cairo_t* c) {
            draw_out_base(c, 0);
            draw_tinted(c, blue, [](cairo_t* t) { draw_out_glow(t); });
        });
    });
    card(4, [&](cairo_t* cr) {                                   // token bar
        rounded_rect(cr, 3, 18, 58, 28, 6);
        set_colour(cr, rgb8(40, 40, 100));
        cairo_fill(cr);
        // A 64 px plate at 0.3 is 19.2 px wide and the step is 19, so three plates fill the bar
        // from x 4 to 61 without gaps.
        for (int i = 0; i < 3; ++i) {
            cairo_save(cr);
            cairo_translate(cr, 4 + i * 19, 22);
            cairo_scale(cr, 0.3, 0.3);
            draw_arrow_plate(cr, i, 29);
            cairo_restore(cr);
        }
    });
    card(5, [&](cairo_t* cr) { card_thing(cr, 0.9, [](cairo_t* c) { draw_arrow_plate(c, 1); }); });
    card(6, [&](cairo_t* cr) {                                   // bridge over a hole
        cairo_rectangle(cr, 2, 14, 60, 36);
        set_colour(cr, rgb8(110, 180, 240));
        cairo_fill(cr);
        // Planks are 8.6 px wide at a step of 9.6, so 1 px of the blue hole shows between them,
        // and 2 px above and below.
        for (int i = 0; i < 6; ++i) {
            rounded_rect(cr, 4 + i * 9.6, 16, 8.6, 32, 1.5);
            fill_and_outline(cr, i % 2 ? pal::wood : lighter(pal::wood, 0.12), 1.4);
        }
    });
    card(7, [&](cairo_t* cr) {                                   // a hole: the creature falls
        ellipse(cr, 32, 36, 22, 18);
        set_colour(cr, rgb8(110, 180, 240));
        cairo_fill_preserve(cr);
        stroke_with(cr, rgb8(60, 110, 60), 3);
        card_creature(cr, 20, 18, 0.8, 2, 0);
    });
    card(8, [&](cairo_t* cr) { card_thing(cr, 0.9, [](cairo_t* c) { draw_spike_trap(c, 1.0); }); });
    card(9, [&](cairo_t* cr) { card_thing(cr, 0.9, [](cairo_t* c) { draw_teleporter(c, 0.2); }); });
    card(10, [&](cairo_t* cr) { card_thing(cr, 0.9, [](cairo_t* c) { draw_accelerator(c, 0.3, 0); }); });
    card(11, [&](cairo_t* cr) {                                  // colour changer
        card_thing(cr, 0.9, [&](cairo_t* c) {
            draw_changer_base(c);
            draw_tinted(c, pal::creature[2], [](cairo_t* t) { draw_changer_swirl(t, 0.0); });
        });
    });
    card(12, [&](cairo_t* cr) { card_thing(cr, 1.0, [](cairo_t* c) { draw_trigger(c, false); }); });
    card(13, [&](cairo_t* cr) { card_thing(cr, 0.9, [](cairo_t* c) { draw_glyph(c, 1); }); });
    card(14, [&](cairo_t* cr) {                                  // magic bonus
        star_path(cr, 32, 32, 24, 10, 5);
        fill_and_outline(cr, rgb8(160, 130, 255), 2.5);
        centred_text(cr, "?", 32, 34, 22, pal::white, 1.5);
    });
    card(15, [&](cairo_t* cr) {                                  // painting the floor
        // Two painted squares and one still plain. The paint is slightly transparent, so the floor
        // shows through, and the creature looks right, towards the square it has yet to paint.
        for (int i = 0; i < 3; ++i) {
            rounded_rect(cr, 4 + i * 19, 22, 18, 18, 3);
            set_colour(cr, i < 2 ? rgb8(255, 120, 200) : rgb8(110, 190, 100), i < 2 ? 0.85 : 1.0);
            cairo_fill(cr);
        }
        card_creature(cr, 34, 12, 0.9, 1, 1);
    });
    return s.save(dir + "/tutorial.png");
}

bool sheet_hand(const std::string& dir) {
    Sheet s(256, 64, 64, 64);
    // The pointer: its tip is the frame's top-left pixel. Light, since the game also draws a
    // darkened copy of it as its shadow.
    auto pointer = [](cairo_t* cr, bool hard) {
        // Without antialiasing a pixel is either painted or left alone, so the hard pointer gets
        // no half-transparent edge.
        if (hard) cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        const double pts[7][2] = {{0, 0}, {0, 30}, {7.5, 23.5}, {12.5, 34}, {18.5, 31.5}, {13.5, 21}, {23, 21}};
        // Cairo treats a line_to without a current point as a move_to, so the loop needs no
        // special first step. That holds only because new_path clears whatever was there before.
        auto path = [&] {
            cairo_new_path(cr);
            for (const auto& p : pts) cairo_line_to(cr, p[0], p[1]);
            cairo_close_path(cr);
        };
        path();
        set_colour(cr, pal::ink);
        cairo_set_line_width(cr, 3);
        // The path is kept for the fill, which covers the inner half of the 3 px stroke and leaves
        // 1.5 px of ink outside the shape.
        cairo_stroke_preserve(cr);
        set_colour(cr, pal::white);
        cairo_fill(cr);
        // An inner stripe of colour, inset from the edges.
        cairo_new_path(cr);
        cairo_move_to(cr, 3.5, 8);
        cairo_line_to(cr, 3.5, 21);
        cairo_line_to(cr, 11, 15);
        cairo_close_path(cr);
        set_colour(cr, hard ? rgb8(255, 210, 60) : pal::gold);
        cairo_fill(cr);
    };
    s.cell(0, [&](cairo_t* cr) { pointer(cr, false); });
    s.cell(1, [&](cairo_t* cr) { pointer(cr, true); });
    // The hint's pointing hand covers the hinted cell: a ring round it and a glove pointing in.
    s.cell(2, [](cairo_t* cr) {
        rounded_rect(cr, 3, 3, 58, 58, 10);
        // Both strokes use the same path and dashes, so each gold dash lies on an ink dash with 1
        // px showing on either side. Cairo copies the array, so the temporary may go away at once.
        cairo_set_dash(cr, (const double[]){7, 5}, 2, 0);
        stroke_with(cr, pal::ink, 5);
        rounded_rect(cr, 3, 3, 58, 58, 10);
        stroke_with(cr, pal::gold, 3);
        // The dash pattern stays set until it is cleared, and would otherwise break up the
        // outlines of the glove.
        cairo_set_dash(cr, nullptr, 0, 0);
        // A white glove pointing at the cell's middle from the upper left. It is drawn pointing
        // up with the fingertip at the origin, then turned.
        cairo_save(cr);
        // The transforms apply to points in reverse order: scale, turn, move. The fingertip at the
        // origin lands on (38, 40), while the foot of the cuff at (0, 43) shrinks to 34.4 px and
        // turns to about (14, 16), so the hand comes in from the upper left.
        cairo_translate(cr, 38, 40);
        cairo_rotate(cr, deg(135));
        cairo_scale(cr, 0.8, 0.8);
        ellipse(cr, -8, 27, 4.5, 7.5);                          // thumb
        fill_and_outline(cr, pal::white, 2);
        for (int i = 0; i < 3; ++i) {                           // folded fingers
            // Each finger is 7.5 px high at a step of 6.5, so neighbours overlap by 1 px. They
            // reach x 17 and the back of the hand, drawn over them, ends at 14, so just the
            // knuckles stick out.
            rounded_rect(cr, 2, 15 + i * 6.5, 15, 7.5, 3.7);
            fill_and_outline(cr, pal::white, 2);
        }
        rounded_rect(cr, -6, 16, 20, 20, 6);                    // back of the hand
        fill_and_outline(cr, pal::white, 2);
        // Drawn after the back of the hand and 10 px into it, so the finger hides that part of the
        // hand's outline.
        rounded_rect(cr, -4.5, 0, 9, 26, 4.5);                  // pointing finger
        fill_and_outline(cr, pal::white, 2);
        cairo_move_to(cr, -1, 8);
        cairo_line_to(cr, 1, 8);
        stroke_with(cr, pal::light_grey, 1.5);
        rounded_rect(cr, -7, 35, 22, 8, 3);                     // cuff
        fill_and_outline(cr, pal::sky, 2);
        cairo_restore(cr);
    });
    // The OK button fills the frame's top half, which is where it is clicked.
    s.cell(3, [](cairo_t* cr) {
        // The shadow ends at y 30.5, so even the lowest part of the button stays within the top 32
        // px.
        rounded_rect(cr, 3, 3.5, 58, 27, 12);
        set_colour(cr, pal::ink, 0.4);
        cairo_fill(cr);
        rounded_rect(cr, 3, 1.5, 58, 27, 12);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 1, 0, 29);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.55, 0.92, 0.5);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.1, 0.6, 0.2);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        stroke_with(cr, pal::ink, 2);
        centred_text(cr, "OK", 32, 15.5, 17, pal::white, 1.6);
    });
    return s.save(dir + "/hand.png");
}

bool sheet_goal_panel(const std::string& dir) {
    Sheet s(128, 128, 128, 64);
    auto panel = [](cairo_t* cr, bool done) {
        rounded_rect(cr, 1.5, 1.5, 125, 61, 10);
        set_colour(cr, rgb8(30, 34, 80), 0.88);
        cairo_fill_preserve(cr);
        stroke_with(cr, pal::ink, 2.5);
        rounded_rect(cr, 4, 4, 120, 56, 8);
        stroke_with(cr, rgb8(130, 140, 220), 1.2, 0.7);
        // The trough: the game fills (17, 8) .. (110, 30) with the goal's bar.
        rounded_rect(cr, 14.5, 5.5, 98, 27, 6);
        // The trough is 2.5 px larger than the bar on all four sides, so its outline is not
        // covered when the game fills it.
        set_colour(cr, rgb8(12, 12, 30));
        cairo_fill_preserve(cr);
        stroke_with(cr, rgb8(170, 180, 240), 1.5);
        // The unfinished panel leaves its trough empty for the game's bar and returns early. The
        // finished one goes on to paint a full bar of its own over the same area, then a tick and
        // a star.
        if (!done) {
            // Footprints walking home, right of the corner where the colour icon goes.
            for (int i = 0; i < 3; ++i) {
                ellipse(cr, 48 + i * 16, 48 + (i % 2) * 3, 3.5, 2.5);
                set_colour(cr, rgb8(170, 180, 240), 0.7);
                cairo_fill(cr);
            }
            circle(cr, 108, 47, 10);
            set_colour(cr, rgb8(12, 12, 30));
            cairo_fill_preserve(cr);
            stroke_with(cr, rgb8(220, 220, 255), 3);
            return;
        }
        rounded_rect(cr, 17, 8, 93, 22, 4);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 8, 0, 30);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.55, 1.0, 0.5);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.05, 0.65, 0.2);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // The tick is laid twice, 9 px wide in ink and then 5 px in green, which leaves a dark
        // edge of 2 px on each side.
        cairo_move_to(cr, 54, 47);
        cairo_line_to(cr, 63, 55);
        cairo_line_to(cr, 80, 37);
        stroke_with(cr, pal::ink, 9);
        cairo_move_to(cr, 54, 47);
        cairo_line_to(cr, 63, 55);
        cairo_line_to(cr, 80, 37);
        stroke_with(cr, pal::good, 5);
        star_path(cr, 106, 46, 11, 5, 5);
        fill_and_outline(cr, pal::gold, 1.8);
    };
    s.cell(0, [&](cairo_t* cr) { panel(cr, false); });
    s.cell(1, [&](cairo_t* cr) { panel(cr, true); });
    return s.save(dir + "/other.png");
}

// ---------------------------------------------------------------------------------------------
std::vector<uint8_t> logo_png() {
    // The maker's badge: a creature in a round frame. Frames 0 and 1 cross-fade on the title
    // screens and 1 is the splash, so they share a layout; 2 and 3 are spare colourings.
    Sheet s(256, 256, 128, 128);
    const Rgb rings[4] = {rgb8(40, 100, 250), rgb8(255, 150, 30), rgb8(0, 170, 90), rgb8(236, 64, 180)};
    for (int k = 0; k < 4; ++k)
        s.cell(k, [&](cairo_t* cr) {
            const Rgb ring = rings[k];
            // The same disc 4 px lower and mostly transparent, so only a thin shadow shows under
            // the badge.
            circle(cr, 64, 66, 58);
            set_colour(cr, pal::ink, 0.3);
            cairo_fill(cr);
            circle(cr, 64, 62, 58);
            fill_and_outline(cr, ring, 4);
            circle(cr, 64, 62, 46);
            // Runs from 16 to 108, the top and bottom of the inner disc (62 minus and plus 46), so
            // the full range of the gradient is used.
            cairo_pattern_t* p = cairo_pattern_create_linear(0, 16, 0, 108);
            cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.98, 0.9);
            cairo_pattern_add_color_stop_rgb(p, 1, 0.85, 0.92, 1);
            cairo_set_source(cr, p);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(p);
            stroke_with(cr, pal::ink, 3);
            cairo_save(cr);
            // At twice its size the creature's frame covers x 33 to 97 and y 22 to 86, which ends
            // above the name plate at y 92.
            cairo_translate(cr, 33, 22);
            cairo_scale(cr, 2.0, 2.0);
            // Frames 0 to 3 take colours 1, 4, 3 and 2, and the look alternates with k. Only frame
            // 1 looks to the side. Place and size do not depend on k, which keeps the cross-fade
            // steady.
            draw_creature_body(cr, k % 2, k == 1 ? 4 : (k == 0 ? 1 : (k == 2 ? 3 : 2)), 0.0);
            draw_creature_eyes(cr, k % 2, k == 1 ? 1 : 0, 0);
            cairo_restore(cr);
            rounded_rect(cr, 12, 92, 104, 28, 12);
            fill_and_outline(cr, pal::white, 3);
            // The lettering takes the colour of its own ring, so a change in the table above
            // recolours both.
            centred_text(cr, k == 1 ? "GAMES" : "QUILLIMO", 64, 106, 17, ring, 1.5);
            for (int i = 0; i < 3; ++i) {
                star_path(cr, 22 + i * 42, 14 + (i % 2) * 6, 6, 2, 4);
                set_colour(cr, pal::gold);
                cairo_fill_preserve(cr);
                stroke_with(cr, pal::ink, 1);
            }
        });
    // Nothing is written to disk here; the caller receives the encoded picture and decides where
    // it goes.
    return s.png_bytes();
}
