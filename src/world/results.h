#pragma once
// The level-result screens and the level tally.
#include <string>

// The result screen of kind 1 game over, 2 complete, 3 failed; blocks until it ends. Returns 0.
int show_level_result(int kind, const std::string& text);
// Pays the level bonus and shows the tally box; blocks until it is closed. Returns 0.
int level_tally();
