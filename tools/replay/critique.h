#pragma once
// The critique: whether each level is a real puzzle, by altering its written solution and playing
// every altered play through the game's own rules (see critique.cpp for the criteria).
#include <map>
#include <string>

#include "../levelc/level_source.h"

namespace replay {

constexpr int wrong_play_bound_ms = 300000;   // a wrong play must have ended by then
constexpr const char* pending_file_name = "critique_pending.txt";

struct CritiqueSource {
    levelsrc::Level level;
    std::string first_line;   // the source's first line, where its idea is stated
};

// Critiques the levels numbered in `chosen` (every level of `all` when it is empty); `all` holds
// every source of the folder, since a level's new mechanics are those no level before it has.
// Prints one line per level and a summary to the report; returns the exit code: 0, or 1 when a
// level breaches a criterion that `folder`/critique_pending.txt does not list for it, or when the
// list names a breach that no longer occurs.
int critique(const std::map<int, CritiqueSource>& all, int chosen, const std::string& folder, int jobs);

}  // namespace replay
