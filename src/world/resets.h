#pragma once
// Game and level resets: what a new game and a new level start from.

// Empties the level: objects, tokens, goal records, timers. Always 0.
int reset_level();
// Seeds the random numbers from the clock and deals the opening tokens. Always 0.
int init_random();
