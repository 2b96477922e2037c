#pragma once
// Game and level resets: what a new game and a new level start from. The map objects and tokens
// live for one level; both resets release them and start the level's clocks afresh.
#include "world/model.h"

// Releases the objects of one list: their references and links are cleared and their actions
// dropped, then the list is emptied. Objects that also stand in another list keep their place
// there (with cleared links), so call it only on lists whose objects are all being discarded.
// Always 0.
int free_entity_list(TList<tentity>& list);
// Empties the level: objects, tokens (back to the four arrows), goal records, modes, scroll and
// timers. Runs before every level load. Always 0.
int reset_level();
// Back to the start of a game: level 1, three lives, score 0, a new game's token timing, the four
// arrows. The accelerator charges, the game mode, the profile and the map are left alone.
// Always 0.
int reset_game();
// Seeds the random numbers from the clock and deals five random arrows. Start-up runs it once,
// after the first level is loaded. Always 0.
int init_random();
