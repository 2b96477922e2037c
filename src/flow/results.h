#pragma once
// The level-result screens and the level tally. A result screen runs over the frozen board
// (nothing moves, only the effects) with its own music, a falling effect and the result picture
// zooming up, until its time is over or the player clicks. The tally pays the level's time and
// creature bonus into the score and toward the next accelerator charge, then shows the figures
// in a message box.
#include <string>
#include <vector>

// Result kinds.
constexpr int result_game_over = 1;
constexpr int result_complete = 2;
constexpr int result_failed = 3;

// Points toward the next accelerator charge; one charge is earned per tally at this mark.
constexpr int charge_points_per_charge = 5000;
constexpr int max_accelerator_charges = 3;

// The result screen of the given kind; blocks until it ends. The text is not shown (the game
// passes ""). Any other kind shows nothing. Returns 0.
int show_level_result(int kind, const std::string& text);
// Pays the bonus and shows the tally box; blocks until its OK button is clicked. Returns 0.
int level_tally();

// The two halves of the tally, callable on their own.
// Time bonus 300 - seconds of level_time (1500 from 301 s on) plus the creature bonus
// (spawned - lost) x 5 x (game_mode + 1), added to score and charge_points; at 5000 charge
// points and fewer than three charges, one more charge, its sound, and the points back to 0.
// Returns the points paid.
int pay_level_bonus();
// The box's five lines: score, lives, creatures made, creatures lost, level.
std::vector<std::string> tally_lines();
