#pragma once
// The timed bonus game between levels: creature sprites of the five colours pop up on random cells
// of a square board and vanish again; the player holds the mouse button on those of one wanted
// colour. After fifteen seconds the share caught, in percent, pays ten points per percent.
#include <vector>

// The state of one bonus game.
struct tbonus_round {
    int wanted_colour = 0;      // 0..4, drawn once per game
    int board_size = 5;         // n: the board is n x n cells of 32 pixels
    int half = 80;              // n * 16, half the board's width
    std::vector<int> occupancy; // (n + 1) x (n + 1); 1 where a live sprite stands (1..n used)
    int start_time = 0;         // clock value when the intro box was closed
    int last_attempt = 0;       // clock value of the last placement attempt
    int hits = 0;               // wanted sprites caught
    int wanted_placed = 0;      // wanted sprites put on the board
};

constexpr int bonus_play_ms = 15000;

// Runs the whole bonus game, adds its bonus to the score and shows the result. Returns 0.
int bonus_game();

// Steps of the game, callable on their own.
// Board size for a level: level / 2, kept within 5..12.
int bonus_board_size(int level);
// Lifetime of a sprite at a level: 3000 - 10 * level ms, at least 400.
int bonus_sprite_lifetime(int level);
// The share of wanted sprites caught, in whole percent; 0 when none was placed.
int bonus_percent(int hits, int wanted_placed);
// A round for the current level: board size, wanted colour, an empty board, the clock started.
tbonus_round new_bonus_round();
// At most every 50 ms: one random cell, and a sprite on it when it is free. Returns 0.
int bonus_try_place(tbonus_round& round);
// Draws, animates, expires and hits every sprite of entity_list, removing the finished ones.
// Returns 0.
int bonus_update_sprites(tbonus_round& round);
