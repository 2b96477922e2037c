#pragma once
// The world file "maps/world.wld" and the level files "maps/" + n + ".map": text, one value per line.

// Reads the two level bounds of the world file into completed_level_max and completed_level_min.
// Always 0; a missing file keeps their values.
int load_world_file();

// What load_level returns besides 0 (loaded). Only a missing file means "no further level"; a file
// that is there but cannot be opened or does not describe a usable map is damaged, which must
// never count as the end of the game.
constexpr int level_missing = -1;
constexpr int level_damaged = -2;

// Loads level n into map_cells and builds its objects (the caller has run the level reset).
// 0 when loaded; level_missing or level_damaged otherwise, in which case the map and the lists
// stay as they were (and a damaged file has been logged with its reason).
int load_level(int n);
