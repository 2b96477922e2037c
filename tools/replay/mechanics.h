#pragma once
// What a level asks the player to know: its mechanics, read from the level compiler's own model of
// its source. The ground every level stands on (a generator, an OUT, one colour of creatures, the
// hint plate) is not among them.
#include <set>
#include <string>

#include "../levelc/level_source.h"

namespace replay {

// Names such as "accelerator", "turning board arrow", "bridge plate", "bonus 6", "3 colours",
// "map larger than the screen". The screen size is the game's own, set up by start_headless_game.
std::set<std::string> mechanics(const levelsrc::Level& level);

}  // namespace replay
