#pragma once
// Board drawing: the tile layers, the mini-map, the darkness overlay and the frozen play screen.

extern int paint_tick;          // counts draw_map_layer calls; drives the painted-cell pulse

// One layer of the tile map at the scroll offset (0 under the objects, 1 over them).
int draw_map_layer(int layer);
// Writes the current map into minimap_image, one pixel per cell.
int build_minimap();
// Paints the current map's area of minimap_image opaque black.
int clear_minimap();
// The mini-map with its OUT and creature markers.
int draw_minimap();
// Blacks out the screen except a disc around the pointer (the flag is not read).
int draw_darkness(int flag);
// One redraw of the play screen without moving anything (behind boxes and results).
int draw_play_screen();

// Pieces every drawing of the play screen shares (the play frame, the frozen redraw, the
// level-result screen):
// the world background, tiled (or stretched over the 800 x 600 layout), leaving blend 3 set;
void draw_play_background();
// the row of glyph slots with the glyphs taken so far, while the level has a glyph goal.
void draw_glyph_row();
