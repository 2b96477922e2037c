#pragma once
// The pause screen: a still copy of the last play frame with a pulsing pause picture, the
// profile's lives, level and score, and a menu to resume, set the volumes or leave for the main
// menu. The time spent here is handed back to the level through shift_timers.
#include "widgets/menu.h"
#include "world/held_time.h"   // shift_timers, which it runs at its end

extern tmenu_ref pause_menu;        // CONTINUE, MUSIC, SOUND FX, EXIT
extern tmenu_ref pause_exit_menu;   // YES, NO

// Builds both pause menus and makes pause_menu current. Returns 0.
int build_pause_menu();
// The pause loop; leaves game_state at 1 (resume) or 3 (main menu) and stamps pause_left_time.
// Returns 0.
int pause_screen();
