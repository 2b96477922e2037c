#pragma once
// Trigger actions: what a trigger does to the level when a centred creature stands on it.
#include "world/model.h"

// Runs one action of a pressed trigger by its current code; a code that does nothing (0, an
// unknown one) leaves everything as it is. Returns 0.
int run_trigger_action(tentity& trigger, tazione& action);
