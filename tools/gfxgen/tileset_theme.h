#pragma once
// What one tile set looks like. Every set shares the frame layout of tilesets.cpp; a theme only
// picks the colours and the look of the floor and of a few decorations.
#include <cairo.h>

#include <cstdint>

#include "palette.h"

enum class FloorLook {
    grass,      // meadow grass with little blades
    slabs,      // castle slabs
    ice,        // blocks of clear blue ice with frost
    basalt,     // tops of basalt columns with ember seams
    candy,      // squares of a chocolate bar
    metal,      // riveted tread plate
};

struct Theme {
    const char* file;
    Rgb floor, floor_alt, grain;      // floor colour, its variant, small marks on it
    Rgb cliff, cliff_dark;            // the face of the floor above a hole
    Rgb foliage, flower;              // decorations
    Rgb wall;                         // walls, arches
    FloorLook look;
    Rgb path;                         // the trodden way of frames 48..51
    Rgb drift;                        // what lies over the floor of frame 13 (sand, snow, ash, sugar)
};

void fill_rect(cairo_t* cr, double x, double y, double w, double h, Rgb c, double a = 1.0);

// The later looks (ice, basalt, candy, metal), in tileset_looks.cpp. Each returns false when the
// theme's look has nothing of its own there, and the common drawing is used.
bool themed_floor_marks(cairo_t* cr, const Theme& t, Rgb colour, uint32_t seed);
bool themed_floor_variant(cairo_t* cr, const Theme& t, int variant);
void themed_cliff_face(cairo_t* cr, const Theme& t);
bool themed_decoration(cairo_t* cr, const Theme& t, int kind);
