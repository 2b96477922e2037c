#pragma once
// Magic bonuses and the random map events.

// Tries to drop one random magic bonus on the board. Returns 0.
int random_map_event();
