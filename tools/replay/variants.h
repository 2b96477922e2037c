#pragma once
// Altered plays of a level's written solution, the wrong and lazy plays the critique tries.
#include <string>
#include <vector>

#include "../levelc/level_source.h"

namespace replay {

// The lazy plays, by the names --variant takes.
//   nothing      no move at all
//   accelerate   nothing but the accelerator, its three charges pressed at 1, 2 and 3 s
//   reversed     every arrow turned the opposite way on its own cell; bridges as written
//   mirror-lr    every left arrow made a right one and back, on its own cell
//   mirror-ud    every up arrow made a down one and back, on its own cell
//   earliest     every move at 0 s, so each runs as soon as its token can be placed (and never
//                before the move above it)
// The mirrored plays keep the cells: they are the player who found the right cells but not the
// right ways. A play mirrored cells and all would be the written solution seen in a mirror, which
// on a map that is its own mirror image is simply the solution again, or a second right answer
// rather than a lazy one.
const std::vector<std::string>& variant_names();
levelsrc::Solution variant(const levelsrc::Solution& written, const std::string& name);

// Whether two plays put the same tokens on the same cells (and press the accelerator as often),
// whatever the times: a lazy play that is the solution itself proves nothing.
bool same_moves(const levelsrc::Solution& a, const levelsrc::Solution& b);

// The written solution without its move number k (0-based, counting every move line).
levelsrc::Solution without_move(const levelsrc::Solution& written, size_t k);

// The written solution with move k starting at time_ms instead, the other moves at their own
// times: the moves run in the order of their times, ties in the written order.
levelsrc::Solution shifted(const levelsrc::Solution& written, size_t k, int time_ms);

}  // namespace replay
