#pragma once
// The level file and the screen layout a level is made for, in one place for everything that
// writes, reads or judges a level: the game, the level compiler, the level preview and the replay.
// Nothing here depends on the rest of the game, so the level compiler can use it on its own.
//
// "maps/" + n + ".map" is text, one decimal value per line, in four sections:
//   header   level_header_lines lines: the tileset name, a number nothing uses, the number of
//            layers, the width and the height in cells
//   cells    two lines per cell (its flag, then its tile), layer by layer (layer 0 first), within
//            a layer column by column, within a column row by row
//   count    the number of object records
//   objects  per object level_object_fields lines in the order of level_object_field, its
//            action count, and per action level_action_lines lines: the code, two numbers
//            nothing uses, the level_action_params parameters
#include <string>

constexpr int level_header_lines = 5;
constexpr int level_lines_per_cell = 2;

// The lines of an object record, in file order, named by the map-object field each fills.
enum level_object_field : int {
    field_cell_x,
    field_cell_y,
    field_step_x,     // not used
    field_step_y,     // not used
    field_kind,
    field_frame,      // not used
    field_speed,      // not used
    field_param_d,
    field_param_e,    // not used
    field_param_a,
    field_param_b,
    field_param_c,
    field_timer,      // not used
    field_lifetime,   // not used
    field_param_f,    // not used
    level_object_fields
};

constexpr int level_action_params = 5;
constexpr int level_action_lines = 3 + level_action_params;

// The file of level n.
inline std::string level_file_path(int n) {
    return "maps/" + std::to_string(n) + ".map";
}

// ---------------------------------------------------------------------------------------------
// The play screen a level is laid out for (the 640 x 480 layout)
// ---------------------------------------------------------------------------------------------

// A cell of the map, in pixels, on the board and in the map's extent.
constexpr int cell_pixels = 64;
// The screen the levels are made for; a map larger than it gets the mini-map.
constexpr int layout_width = 640;
constexpr int layout_height = 480;
// One goal panel per active colour covers row 0 from the right.
constexpr int goal_panel_width = 128;
// The token bar is under the pointer below this y, whatever the screen size.
constexpr int bar_zone_top = 410;
// How far the view scrolls past the map's right and lower edges.
constexpr int scroll_room_right = 64;
constexpr int scroll_room_below = 128;
