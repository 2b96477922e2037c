#pragma once
// The celebration screen after the last level.

// The most particles the screen keeps alive at once (with its two emitters): its sparks grow for
// as long as they live, and the slow ones would otherwise stay at the centre and swell without end.
constexpr int celebration_particle_limit = 300;

// Runs until Escape; then the main menu, the game marked completed, the profile saved. Returns 0.
int game_complete_screen();
