#pragma once
// The world file "maps/world.wld" and the level files "maps/" + n + ".map": text, one value per line.

// Reads the two level bounds of the world file into completed_level_max and completed_level_min.
// Always 0; a missing file keeps their values.
int load_world_file();

// Loads level n into map_cells and builds its objects (the caller has run the level reset).
// 0 when loaded; -1 when the file cannot be opened or does not describe a usable map, in which case
// the map and the lists stay as they were.
int load_level(int n);
