#pragma once
// Worlds: the levels come in groups of ten, each group with its own background picture
// ("gfx/world_" + w + ".png") and music ("music/o_t" + w + ".ogg"). Ten worlds, 0 to 9, follow
// each other in a ring. In play the next world begins on entering levels 9, 19, 29 and so on.
// A missing picture falls back to "gfx/world_0.png", a missing music to "music/o_t1.ogg".

extern int current_world;        // the world whose picture and music are loaded; 0 at start
extern int world_level_counter;  // advance_world calls since the last world change (0..9)

// current_world := current_level / 10, and loads that world's picture and music without
// starting the music (what plays goes on). Used when a profile is chosen. Returns 0.
int set_world_from_level();
// Counts one level; on every tenth call moves to the next world, loads its picture and music
// and starts the music at once. Returns 0.
int advance_world();
