#pragma once
// The pause screen.

// Builds the pause menus and makes the first current. Returns 0.
int build_pause_menu();
// The pause loop; leaves game_state at 1 (resume) or 3 (main menu). Returns 0.
int pause_screen();
