#pragma once
// The game's things, drawn once here and reused wherever they appear: on the board sheets, in the
// tutorial pictures, on the logo. Unless said otherwise a thing fills a 64x64 cell whose top-left
// corner is the current origin; scale the context first to draw it smaller.
#include <cairo.h>

#include "palette.h"

// Placed arrow command and arrow token: a cream plate with a bold orange arrow (dir 0 up .. 3 left).
void draw_arrow_plate(cairo_t* cr, int dir, double plate_radius = 25);
// Bridge token: three wooden planks tied with rope on a cream plate.
void draw_bridge_plate(cairo_t* cr, double plate_radius = 25);
// A small clock face centred on (cx, cy).
void draw_clock(cairo_t* cr, double cx, double cy, double r);

// Generator burrow (look 0 round, look 1 six-sided) and its direction mark (drawn white, tinted by
// the game; dir 0..3, 4 = random).
void draw_generator_base(cairo_t* cr, int look);
void draw_generator_mark(cairo_t* cr, int dir);
// Exit pad (look 0 round, look 1 square) and its pulsing glow (drawn white, tinted by the game).
void draw_out_base(cairo_t* cr, int look);
void draw_out_glow(cairo_t* cr);
// Colour-changer basin and its swirl of paint (white, tinted); phase 0..1 turns the swirl.
void draw_changer_base(cairo_t* cr);
void draw_changer_swirl(cairo_t* cr, double phase);
// Trigger plate, up or pressed.
void draw_trigger(cairo_t* cr, bool pressed);
// Teleporter pad; phase 0..1 turns its swirl once round its symmetry.
void draw_teleporter(cairo_t* cr, double phase);
// Accelerator pad; phase 0..1 runs its rings outwards. style 0 is the normal look, 1..6 stills.
void draw_accelerator(cairo_t* cr, double phase, int style);
// Spike trap; height 0 (spikes hidden) .. 1 (fully out).
void draw_spike_trap(cairo_t* cr, double height);
// Flame trap on its burner; flame 0 (off) .. 1 (full); `smoking` adds the wisp of a trap that
// has just gone out.
void draw_flame_trap(cairo_t* cr, double flame, bool smoking = false);
// Glyph gem with its order number 1..8.
void draw_glyph(cairo_t* cr, int order);
// A board arrow painted on a slab (dir 0..3), animation phase `lit` (0..3).
void draw_board_arrow(cairo_t* cr, int dir, int lit);
// Wanderer, a purple horned beetle, walking phase 0..1; feet at y 38, centred on x 32.
void draw_wanderer(cairo_t* cr, double phase);

// Creatures live in a 32x32 frame. look 0 is the round gumdrop, look 1 the eared fluffball that
// carries its colour symbol on the belly. phase 0..1 is the walk.
void draw_creature_body(cairo_t* cr, int look, int colour, double phase);
// Eyes overlay: gaze -1 left, 0 ahead, +1 right; blink phase 0..2.
void draw_creature_eyes(cairo_t* cr, int look, int gaze, int blink);
// The colour symbols: 0 circle, 1 square, 2 triangle, 3 diamond, 4 star (path only).
void colour_symbol_path(cairo_t* cr, int colour, double cx, double cy, double r, double turn_deg = 0);

// A plain floor tile for the small scenes (tutorial, logo).
void draw_scene_floor(cairo_t* cr, double x, double y, double size);
