#pragma once
// Time that holds the level still (the pause screen, a hint) is handed back to it, so that a held
// game costs the player nothing.

// Moves the level's clocks on by paused_ms (token spawning, level start, every map object's timer)
// and resumes the frame clock leaving the held span out. Returns 0.
int shift_timers(int paused_ms);
