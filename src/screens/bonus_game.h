#pragma once
// The timed bonus game between levels.

// Runs the whole bonus game and adds its bonus to the score. Returns 0.
int bonus_game();
