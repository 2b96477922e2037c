// Tile sets. Every set has the same layout, so a level can switch sets without changing its map:
//   0       hole: fully transparent (the world background shows through)
//   1-5     plain floor variants            6      trap socket (a grating)
//   7-8     floor variants                  9      bridge planks
//   10-15   floor variants
//   16-31   floor edged by holes: frame 16 + mask, mask bits 1 north, 2 east, 4 south, 8 west
//   32-47   upper-layer decorations (mostly transparent; drawn over the creatures)
//   48-55   paths and patterned floors      56     painted-cell overlay (semi-transparent)
//   57-60   coloured floor tiles            61-63  more upper-layer decorations
// The sets: back_1 meadow grass, back_2 castle slabs, back_3 sand, back_ice blue ice,
// back_basalt basalt columns, back_candy chocolate, back_metal steel tread plate. A decoration
// keeps its place and size in every set (frame 34 is always a small thing at the bottom left,
// 43 to 46 the walls along an edge), so a map reads the same whichever set it names.
#include <cmath>
#include <string>

#include "canvas.h"
#include "sheets.h"
#include "things.h"
#include "tileset_theme.h"

void fill_rect(cairo_t* cr, double x, double y, double w, double h, Rgb c, double a) {
    cairo_rectangle(cr, x, y, w, h);
    set_colour(cr, c, a);
    cairo_fill(cr);
}

namespace {

// The plain floor every floor tile starts from; `seed` varies the marks.
void floor_base(cairo_t* cr, const Theme& t, Rgb colour, uint32_t seed) {
    fill_rect(cr, 0, 0, 64, 64, colour);
    Rng rng(seed);
    if (t.look == FloorLook::slabs) {
        // Four slabs per cell with soft grout, so neighbours line up.
        for (int i = 0; i < 4; ++i) {
            const double x = (i % 2) * 32, y = (i / 2) * 32;
            rounded_rect(cr, x + 1.5, y + 1.5, 29, 29, 4);
            set_colour(cr, lighter(colour, rng.uniform(0.0, 0.12)));
            cairo_fill(cr);
            rounded_rect(cr, x + 3, y + 3, 26, 8, 3);
            set_colour(cr, pal::white, 0.12);
            cairo_fill(cr);
        }
    } else if (!themed_floor_marks(cr, t, colour, seed)) {
        for (int i = 0; i < 14; ++i) {
            const double x = rng.uniform(6, 58), y = rng.uniform(6, 58);
            cairo_move_to(cr, x - 2, y + 2);
            cairo_line_to(cr, x, y - 2.5);
            cairo_line_to(cr, x + 2, y + 2);
            stroke_with(cr, t.grain, 1.3, 0.7);
        }
    }
    // A faint line on the right and bottom edges shows the cells to the player.
    cairo_move_to(cr, 63.5, 0);
    cairo_line_to(cr, 63.5, 64);
    cairo_move_to(cr, 0, 63.5);
    cairo_line_to(cr, 64, 63.5);
    stroke_with(cr, darker(colour, 0.25), 1, 0.5);
}

void floor_variant(cairo_t* cr, const Theme& t, int variant) {
    if (themed_floor_variant(cr, t, variant)) return;
    Rng rng(100 + variant);
    switch (variant) {
        case 1: floor_base(cr, t, t.floor, 1); break;
        case 2: floor_base(cr, t, t.floor, 2);
            for (int i = 0; i < 6; ++i) {
                circle(cr, rng.uniform(10, 54), rng.uniform(10, 54), rng.uniform(1.5, 2.5));
                set_colour(cr, lighter(t.floor, 0.4));
                cairo_fill(cr);
            }
            break;
        case 3: floor_base(cr, t, t.floor, 3);      // pebbles
            for (int i = 0; i < 5; ++i) {
                ellipse(cr, rng.uniform(12, 52), rng.uniform(12, 52), rng.uniform(3, 5), rng.uniform(2, 3.5));
                fill_and_outline(cr, lighter(t.wall, 0.3), 1, darker(t.wall, 0.3));
            }
            break;
        case 4: floor_base(cr, t, t.floor, 4);      // a few flowers
            for (int i = 0; i < 4; ++i) {
                const double x = rng.uniform(12, 52), y = rng.uniform(12, 52);
                for (int p = 0; p < 5; ++p) {
                    circle(cr, x + 2.6 * std::cos(deg(p * 72)), y + 2.6 * std::sin(deg(p * 72)), 1.8);
                    set_colour(cr, i % 2 ? t.flower : pal::white);
                    cairo_fill(cr);
                }
                circle(cr, x, y, 1.3);
                set_colour(cr, pal::gold);
                cairo_fill(cr);
            }
            break;
        case 5: floor_base(cr, t, t.floor_alt, 5); break;
        case 7: floor_base(cr, t, t.floor, 7);      // cracked
            cairo_move_to(cr, 14, 10);
            cairo_line_to(cr, 24, 26);
            cairo_line_to(cr, 20, 38);
            cairo_line_to(cr, 34, 50);
            cairo_move_to(cr, 24, 26);
            cairo_line_to(cr, 40, 22);
            stroke_with(cr, darker(t.floor, 0.4), 1.5);
            break;
        case 8: floor_base(cr, t, t.floor_alt, 8);  // cobbles
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) {
                    rounded_rect(cr, 3 + i * 20 + (j % 2) * 4, 3 + j * 20, 16, 16, 5);
                    set_colour(cr, lighter(t.wall, 0.25 + rng.uniform(0, 0.1)));
                    cairo_fill_preserve(cr);
                    stroke_with(cr, darker(t.wall, 0.1), 1);
                }
            break;
        case 10: floor_base(cr, t, t.floor, 10);    // checker
            fill_rect(cr, 0, 0, 32, 32, lighter(t.floor, 0.15));
            fill_rect(cr, 32, 32, 32, 32, lighter(t.floor, 0.15));
            break;
        case 11: floor_base(cr, t, t.floor_alt, 11);   // a diamond inlay
            regular_polygon(cr, 32, 32, 20, 4, 0);
            set_colour(cr, lighter(t.floor_alt, 0.2));
            cairo_fill_preserve(cr);
            stroke_with(cr, darker(t.floor_alt, 0.2), 1.5);
            break;
        case 12: floor_base(cr, t, darker(t.floor, 0.12), 12); break;
        case 13: floor_base(cr, t, mix(t.floor, t.drift, 0.6), 13); break;   // sand, snow, ash
        case 14: floor_base(cr, t, t.floor, 14);    // moss patch
            ellipse(cr, 30, 34, 20, 14);
            set_colour(cr, darker(t.foliage, 0.1), 0.45);
            cairo_fill(cr);
            break;
        default: floor_base(cr, t, lighter(t.floor, 0.08), 15); break;
    }
}

// Floor with cliff edges where it borders holes.
void edged_floor(cairo_t* cr, const Theme& t, int mask) {
    floor_base(cr, t, t.floor, 1);
    if (mask & 4) {                         // the hole is south: show the cliff face
        fill_rect(cr, 0, 52, 64, 12, t.cliff);
        fill_rect(cr, 0, 60, 64, 4, t.cliff_dark);
        cairo_move_to(cr, 0, 52);
        cairo_line_to(cr, 64, 52);
        stroke_with(cr, pal::ink, 2);
        themed_cliff_face(cr, t);
    }
    if (mask & 1) {
        fill_rect(cr, 0, 0, 64, 3, t.cliff_dark);
        fill_rect(cr, 0, 3, 64, 3, lighter(t.floor, 0.3));
    }
    if (mask & 2) {
        fill_rect(cr, 61, 0, 3, 64, t.cliff_dark);
        fill_rect(cr, 58, 0, 3, 64, darker(t.floor, 0.15));
    }
    if (mask & 8) {
        fill_rect(cr, 0, 0, 3, 64, t.cliff_dark);
        fill_rect(cr, 3, 0, 3, 64, darker(t.floor, 0.15));
    }
}

// Upper-layer decorations: `kind` picks the thing.
void decoration(cairo_t* cr, const Theme& t, int kind) {
    if (themed_decoration(cr, t, kind)) return;
    auto bush = [&](double x, double y, double r) {
        for (int i = 0; i < 5; ++i) {
            circle(cr, x + r * 0.6 * std::cos(deg(i * 72 + 20)), y + r * 0.5 * std::sin(deg(i * 72 + 20)), r * 0.62);
            fill_and_outline(cr, i % 2 ? t.foliage : lighter(t.foliage, 0.15), 1.6);
        }
        circle(cr, x, y, r * 0.55);
        set_colour(cr, lighter(t.foliage, 0.2));
        cairo_fill(cr);
        shine(cr, x - r * 0.2, y - r * 0.3, r * 0.4, r * 0.2, 0.35);
    };
    auto flowers = [&](double x, double y) {
        for (int i = 0; i < 3; ++i) {
            const double fx = x + (i - 1) * 7, fy = y + (i % 2) * 4;
            cairo_move_to(cr, fx, fy);
            cairo_line_to(cr, fx, fy + 8);
            stroke_with(cr, darker(t.foliage, 0.2), 1.6);
            star_path(cr, fx, fy, 4.5, 2.5, 5, i * 20);
            fill_and_outline(cr, i == 1 ? pal::white : t.flower, 1.1);
        }
    };
    auto wall_edge = [&](int side) {
        cairo_save(cr);
        cairo_translate(cr, 32, 32);
        cairo_rotate(cr, side * kPi / 2);
        cairo_translate(cr, -32, -32);
        rounded_rect(cr, -4, -4, 72, 14, 3);
        fill_and_outline(cr, t.wall, 2);
        for (int i = 0; i < 4; ++i) {
            cairo_move_to(cr, 8 + i * 16, 0);
            cairo_line_to(cr, 8 + i * 16, 10);
        }
        stroke_with(cr, darker(t.wall, 0.3), 1.2);
        fill_rect(cr, 0, 0, 64, 3, pal::white, 0.3);
        cairo_restore(cr);
    };
    switch (kind) {
        case 32: bush(17, 17, 12); break;
        case 33: bush(47, 17, 12); break;
        case 34: flowers(14, 46); break;
        case 35: flowers(50, 46); break;
        case 36:                                   // a canopy hanging over the cell's top half
            for (int i = 0; i < 5; ++i) {
                circle(cr, 4 + i * 14, 6 + (i % 2) * 6, 13);
                fill_and_outline(cr, i % 2 ? darker(t.foliage, 0.1) : t.foliage, 1.8);
            }
            break;
        case 37:                                   // an arch over the cell
            cairo_new_path(cr);
            cairo_arc(cr, 32, 30, 30, deg(180), deg(360));
            cairo_line_to(cr, 64, 30);
            cairo_line_to(cr, 58, 30);
            cairo_arc_negative(cr, 32, 30, 24, deg(360), deg(180));
            cairo_line_to(cr, 2, 30);
            cairo_close_path(cr);
            fill_and_outline(cr, t.wall, 2);
            regular_polygon(cr, 32, 3, 5, 4, 0);
            fill_and_outline(cr, pal::gold, 1.4);
            break;
        case 38:                                   // vines along the top edge
            for (int i = 0; i < 4; ++i) {
                const double x = 8 + i * 16, len = 10 + (i % 2) * 8;
                cairo_move_to(cr, x, 0);
                cairo_curve_to(cr, x + 4, len * 0.4, x - 4, len * 0.7, x, len);
                stroke_with(cr, darker(t.foliage, 0.2), 2);
                ellipse(cr, x + 2, len, 3.5, 2.2);
                fill_and_outline(cr, t.foliage, 1);
            }
            break;
        case 39:                                   // a fence along the bottom edge
            cairo_move_to(cr, 0, 50);
            cairo_line_to(cr, 64, 50);
            cairo_move_to(cr, 0, 57);
            cairo_line_to(cr, 64, 57);
            stroke_with(cr, pal::ink, 4.5);
            cairo_move_to(cr, 0, 50);
            cairo_line_to(cr, 64, 50);
            cairo_move_to(cr, 0, 57);
            cairo_line_to(cr, 64, 57);
            stroke_with(cr, pal::wood, 2.5);
            for (int i = 0; i < 2; ++i) {
                rounded_rect(cr, 12 + i * 32, 42, 7, 22, 2);
                fill_and_outline(cr, lighter(pal::wood, 0.1), 1.6);
            }
            break;
        case 40:                                   // a rock in the corner
            ellipse(cr, 52, 52, 11, 8);
            fill_and_outline(cr, lighter(t.wall, 0.1), 1.8);
            shine(cr, 49, 48, 5, 2.5, 0.5);
            break;
        case 41:                                   // mushrooms
            for (int i = 0; i < 2; ++i) {
                const double x = 10 + i * 9, y = 48 + i * 4, r = 6 - i * 1.5;
                rounded_rect(cr, x - 2, y, 4, 8, 1.5);
                fill_and_outline(cr, pal::cream, 1);
                cairo_new_path(cr);
                cairo_arc(cr, x, y + 1, r, deg(180), deg(360));
                cairo_close_path(cr);
                fill_and_outline(cr, pal::danger, 1.2);
                circle(cr, x - 1.5, y - 2, 1);
                set_colour(cr, pal::white);
                cairo_fill(cr);
            }
            break;
        case 42:                                   // a lantern hanging from the top edge
            cairo_move_to(cr, 32, 0);
            cairo_line_to(cr, 32, 8);
            stroke_with(cr, pal::ink, 1.5);
            glow(cr, 32, 16, 16, rgb8(255, 230, 120), 0.6);
            rounded_rect(cr, 26, 8, 12, 15, 3);
            fill_and_outline(cr, rgb8(255, 220, 100), 1.6);
            break;
        case 43: wall_edge(0); break;
        case 44: wall_edge(2); break;
        case 45: wall_edge(3); break;
        case 46: wall_edge(1); break;
        case 47:                                   // a butterfly
            for (int side : {-1, 1}) {
                ellipse(cr, 46 + side * 4, 14, 4, 5);
                fill_and_outline(cr, t.flower, 1.2);
            }
            cairo_move_to(cr, 46, 10);
            cairo_line_to(cr, 46, 19);
            stroke_with(cr, pal::ink, 1.5);
            break;
        case 61:                                   // a big leaf over the corner
            cairo_new_sub_path(cr);
            cairo_move_to(cr, 64, 0);
            cairo_curve_to(cr, 40, 2, 34, 18, 40, 30);
            cairo_curve_to(cr, 52, 30, 62, 22, 64, 0);
            cairo_close_path(cr);
            fill_and_outline(cr, t.foliage, 1.8);
            cairo_move_to(cr, 64, 0);
            cairo_line_to(cr, 44, 26);
            stroke_with(cr, darker(t.foliage, 0.25), 1.2);
            break;
        case 62:                                   // a pennant hanging from the top edge
            cairo_new_sub_path(cr);
            cairo_move_to(cr, 20, 0);
            cairo_line_to(cr, 44, 0);
            cairo_line_to(cr, 44, 24);
            cairo_line_to(cr, 32, 17);
            cairo_line_to(cr, 20, 24);
            cairo_close_path(cr);
            fill_and_outline(cr, t.flower, 1.8);
            star_path(cr, 32, 8, 4, 1.8, 5);
            set_colour(cr, pal::white);
            cairo_fill(cr);
            break;
        default:                                   // 63: tufts of tall grass at the bottom
            for (int i = 0; i < 5; ++i) {
                const double x = 8 + i * 12;
                cairo_move_to(cr, x - 3, 64);
                cairo_curve_to(cr, x - 2, 56, x + 1, 52, x + 3, 48 + (i % 2) * 4);
                stroke_with(cr, darker(t.foliage, 0.1), 2);
            }
            break;
    }
}

void path_floor(cairo_t* cr, const Theme& t, int kind) {
    floor_base(cr, t, t.floor, 48 + kind);
    const Rgb path = t.path;
    switch (kind) {
        case 0: fill_rect(cr, 0, 16, 64, 32, path); break;
        case 1: fill_rect(cr, 16, 0, 32, 64, path); break;
        case 2: fill_rect(cr, 0, 16, 64, 32, path); fill_rect(cr, 16, 0, 32, 64, path); break;
        case 3: fill_rect(cr, 0, 0, 64, 64, path); break;
        case 4:                                    // a painted star
            star_path(cr, 32, 33, 20, 9, 5);
            set_colour(cr, pal::gold, 0.55);
            cairo_fill(cr);
            break;
        case 5:                                    // a rune circle
            circle(cr, 32, 32, 20);
            stroke_with(cr, lighter(t.floor, 0.4), 3);
            regular_polygon(cr, 32, 32, 13, 3, 0);
            stroke_with(cr, lighter(t.floor, 0.4), 2);
            break;
        case 6:                                    // a flower bed
            rounded_rect(cr, 8, 8, 48, 48, 10);
            set_colour(cr, rgb8(140, 90, 60));
            cairo_fill(cr);
            for (int i = 0; i < 4; ++i) {
                star_path(cr, 20 + (i % 2) * 24, 20 + (i / 2) * 24, 6, 3, 5);
                fill_and_outline(cr, i % 2 ? t.flower : pal::white, 1);
            }
            break;
        default:                                   // a carpet
            rounded_rect(cr, 6, 6, 52, 52, 4);
            set_colour(cr, rgb8(200, 60, 80));
            cairo_fill(cr);
            rounded_rect(cr, 10, 10, 44, 44, 3);
            stroke_with(cr, pal::gold, 2);
            break;
    }
    if (kind < 4) {
        Rng rng(kind + 500);
        for (int i = 0; i < 6; ++i) {
            circle(cr, rng.uniform(18, 46), rng.uniform(18, 46), 1.5);
            set_colour(cr, darker(path, 0.2));
            cairo_fill(cr);
        }
    }
}

void draw_tile(cairo_t* cr, const Theme& t, int frame) {
    if (frame == 0) return;                         // a hole: nothing at all
    if (frame == 6) {                               // trap socket: a grating, never painted
        floor_base(cr, t, darker(t.floor, 0.1), 6);
        rounded_rect(cr, 6, 6, 52, 52, 6);
        fill_and_outline(cr, rgb8(70, 70, 84), 2);
        for (int i = 1; i < 6; ++i) {
            cairo_move_to(cr, 6 + i * 52 / 6.0, 9);
            cairo_line_to(cr, 6 + i * 52 / 6.0, 55);
        }
        stroke_with(cr, rgb8(130, 130, 146), 2.5);
        return;
    }
    if (frame == 9) {                               // bridge: opaque planks over the hole
        fill_rect(cr, 0, 0, 64, 64, pal::wood_dark);
        for (int i = 0; i < 5; ++i) {
            rounded_rect(cr, 0.5, 1 + i * 12.6, 63, 11, 2);
            fill_and_outline(cr, i % 2 ? pal::wood : lighter(pal::wood, 0.1), 1.2, pal::wood_dark);
            circle(cr, 6, 6.5 + i * 12.6, 1.3);
            circle(cr, 58, 6.5 + i * 12.6, 1.3);
            set_colour(cr, pal::ink, 0.7);
            cairo_fill(cr);
        }
        return;
    }
    if (frame == 56) {                              // painted cell: a translucent wash of paint
        fill_rect(cr, 0, 0, 64, 64, rgb8(255, 90, 190), 0.45);
        Rng rng(56);
        for (int i = 0; i < 5; ++i) {
            circle(cr, rng.uniform(10, 54), rng.uniform(10, 54), rng.uniform(4, 8));
            set_colour(cr, rgb8(255, 140, 220), 0.5);
            cairo_fill(cr);
        }
        return;
    }
    if (frame <= 15) return floor_variant(cr, t, frame);
    if (frame <= 31) return edged_floor(cr, t, frame - 16);
    if (frame <= 47 || frame >= 61) return decoration(cr, t, frame);
    if (frame <= 55) return path_floor(cr, t, frame - 48);
    // 57..60: coloured floor tiles in the creature colours, softened.
    floor_base(cr, t, mix(t.floor, pal::creature[frame - 56], 0.45), frame);
}

// Sand for the paths of the first sets: a beaten earth track over their floor.
constexpr Rgb kSand = rgb8(230, 200, 140);
constexpr Rgb kDrift = rgb8(220, 190, 130);

// Each later set is coloured against the world it is made for, so its floor stands off that
// world's background: deep ice over the pale ice world, light basalt over the dark lava,
// milk chocolate over the pink candy world, bright steel over black space.
const Theme kThemes[] = {
    {"back_1", rgb8(126, 200, 96), rgb8(110, 186, 84), rgb8(92, 160, 70), rgb8(150, 100, 60),
     rgb8(100, 62, 36), rgb8(60, 160, 70), rgb8(255, 120, 170), rgb8(180, 176, 190), FloorLook::grass,
     mix(rgb8(126, 200, 96), kSand, 0.55), kDrift},
    {"back_2", rgb8(176, 172, 200), rgb8(160, 156, 186), rgb8(120, 118, 140), rgb8(110, 100, 130),
     rgb8(70, 62, 90), rgb8(90, 170, 110), rgb8(110, 170, 255), rgb8(196, 176, 150), FloorLook::slabs,
     mix(rgb8(176, 172, 200), kSand, 0.55), kDrift},
    {"back_3", rgb8(236, 206, 140), rgb8(224, 190, 120), rgb8(200, 160, 90), rgb8(196, 120, 70),
     rgb8(140, 80, 44), rgb8(120, 170, 60), rgb8(255, 110, 80), rgb8(220, 150, 100), FloorLook::grass,
     mix(rgb8(236, 206, 140), kSand, 0.55), kDrift},
    {"back_ice", rgb8(70, 128, 190), rgb8(62, 118, 180), rgb8(190, 225, 250), rgb8(44, 92, 150),
     rgb8(24, 56, 104), rgb8(226, 242, 252), rgb8(150, 225, 255), rgb8(196, 222, 244), FloorLook::ice,
     rgb8(120, 176, 222), rgb8(244, 250, 255)},
    {"back_basalt", rgb8(142, 136, 144), rgb8(130, 124, 134), rgb8(80, 74, 82), rgb8(76, 66, 72),
     rgb8(40, 32, 38), rgb8(96, 90, 98), rgb8(255, 140, 40), rgb8(158, 150, 156), FloorLook::basalt,
     rgb8(164, 104, 80), rgb8(196, 190, 186)},
    {"back_candy", rgb8(150, 96, 66), rgb8(136, 86, 58), rgb8(100, 60, 40), rgb8(110, 66, 44),
     rgb8(74, 42, 28), rgb8(150, 215, 255), rgb8(255, 110, 170), rgb8(252, 238, 226), FloorLook::candy,
     rgb8(232, 178, 98), rgb8(255, 250, 250)},
    {"back_metal", rgb8(152, 164, 182), rgb8(138, 150, 168), rgb8(112, 122, 138), rgb8(92, 100, 114),
     rgb8(50, 56, 66), rgb8(64, 70, 82), rgb8(80, 220, 255), rgb8(122, 132, 148), FloorLook::metal,
     rgb8(198, 172, 92), rgb8(184, 122, 80)},
};

}  // namespace

bool sheet_tilesets(const std::string& dir) {
    bool ok = true;
    for (const Theme& t : kThemes) {
        Sheet s(512, 512, 64, 64);
        for (int f = 0; f < 64; ++f) s.cell(f, [&](cairo_t* cr) { draw_tile(cr, t, f); });
        ok = s.save(dir + "/" + t.file + ".png") && ok;
    }
    return ok;
}
