#pragma once
// Magic bonuses and the random map events. A creature centred on a magic bonus takes it: the
// bonus leaves the board and the effect of its type (1 to 17) applies, most of them at once. The
// three that add or turn creatures (clone, reversed clone, reverse) are only noted during the
// object walk and carried out once after it, so the walk never meets creatures made by them.
#include "world/model.h"

// The creature change a magic bonus of this frame asked for, carried out once after the object
// walk: 0 none, 1 clone, 2 reversed clone, 3 reverse. The object walk starts every frame at 0;
// of several taken in one frame the last one wins.
extern int pending_creature_change;

// Tries to drop one random magic bonus on a floor cell off the outer ring of the map. Returns 0.
int random_map_event();
// A centred creature takes the magic bonus standing on its cell. Returns 0.
int take_magic_bonus(tentity& creature, tentity& bonus);
// After the object walk: the pending creature change, when there is one, and back to none. Returns 0.
int run_pending_change();
