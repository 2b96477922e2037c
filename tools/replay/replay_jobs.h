#pragma once
// Many replayed runs at once: each in its own fork of a process that called start_headless_game,
// so the game's globals start afresh for every run.
#include <vector>

#include "replay_run.h"

namespace replay {

// Runs every spec, at most `parallel` at a time; the results come back in the order of the specs.
// A run that crashes gives an error result naming its exit status.
std::vector<RunResult> run_all(const std::vector<RunSpec>& specs, int parallel);

}  // namespace replay
