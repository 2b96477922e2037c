#pragma once
// The main menu with its options.

extern int game_mode;       // 0 or 1, chosen in the options; 1 at program start
extern int player_shape;    // creature picture: 0 "gfx/player21.png", 1 "gfx/player22.png"

// Builds the four menus and makes the main one current. Returns 0.
int build_main_menu();
// The main-menu loop; returns once a game was started or loaded (game_state 1). Returns 0.
int main_menu_loop();
