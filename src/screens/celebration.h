#pragma once
// The celebration screen after the last level.

// Runs until Escape; then the main menu, the game marked completed, the profile saved. Returns 0.
int game_complete_screen();
