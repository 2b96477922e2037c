#pragma once
// One replayed run of a level: the game's own start of a level and its play frames on the virtual
// clock, headless, with the input a player would give for a solution (or none at all).
#include <cstdint>
#include <cstdio>
#include <string>

#include "../levelc/level_source.h"

namespace replay {

constexpr int frames_per_second = 60;
constexpr int token_wait_ms = 20000;   // how long a move waits for a token of its kind

struct RunSpec {
    int level = 1;
    uint32_t seed = 1;
    int mode = 0;                                  // the game mode, 0 or 1
    const levelsrc::Solution* solution = nullptr;  // the moves to make; null: do nothing
    int within_ms = 0;                             // the bound: frames run at most
    bool trace = false;                            // every move and the counters on standard output
    // A move that cannot be made (no token of its kind comes, the cell refuses it, no accelerator
    // charge is left) is given up, as a player trying a wrong play would, instead of ending the run
    // as an error.
    bool give_up = false;
};

enum class Outcome { complete, failed, open, error };

struct RunResult {
    Outcome outcome = Outcome::error;
    int frames = 0;          // play frames run
    int moves_done = 0;
    int walking = 0;         // creatures on the board when the run ended
    std::string why;         // for failed and error runs: what went wrong, naming the source line
};

// Where the replay writes: standard output as it was before start_headless_game, which sends the
// game's own messages about missing pictures and sounds to nowhere.
extern std::FILE* report;

// Brings up what the rules need once per process: the headless platform, the run's objects, a
// display without a window and the configured effects. Level files are read from "maps/" of the
// working folder.
void start_headless_game();

// Plays one run in this process; it leaves the game's globals changed, so run each in a fresh
// fork of a process that called start_headless_game.
RunResult run_level(const RunSpec& spec);

// The fixed seed of seed number k (0 to 7) of a level: a function of the two numbers alone.
uint32_t level_seed(int level, int k);

// The time of a play frame count, "12.35 s" style.
std::string seconds_text(int frames);

}  // namespace replay
