#pragma once
// Trigger actions: what a trigger does to the level when a centred creature stands on it. The
// creature rules press the trigger and then run its actions one after the other, in array order.
//
// After it has run, an action either repeats (its code stays, so every later creature runs it
// again), is used up (its code becomes 0 for the rest of the level), or is used up and also
// disables the trigger (state -1: no longer drawn, but still pressed by creatures, so its
// repeating actions go on). A reloaded level reads the codes afresh from its file.
#include <string>

#include "world/model.h"

// Runs one action of a pressed trigger by its current code; a code that does nothing (0, an
// unknown one) leaves everything as it is. The hint and the goal boxes hold the frame until the
// player closes them. An action whose numbers name a cell off the map, or a table entry that does
// not exist, is used up without doing anything (with a log line). Returns 0.
int run_trigger_action(tentity& trigger, tazione& action);

// Why an action cannot run on the loaded map, or "" when it can: a cell or destination off the
// map, a colour outside 0 to 4, a hint past the help table. The level loader refuses such actions
// and the trigger checks again, so that no number from a level file ever reads or writes outside
// the map or a table.
std::string action_fault(const tazione& action);
