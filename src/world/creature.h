#pragma once
// The creature rules: what one creature does in one play frame (drawing, painting, holes, the
// checks against what stands on its cell, movement) and its loss.
#include "world/model.h"

// Clock value when the accelerator sound last started; the sound is not repeated within 150 ms.
extern int accel_sound_time;

// One play frame of a creature (kind 100), called by the object walk at the creature's place in
// entity_list. Returns false when the creature fell into a hole in this frame: the walk then leaves
// it in its lists until the next frame.
bool creature_step(tentity& creature);

// The creature is lost: sound, burst, counters. With pixel_flag 1, (x, y) is the burst point in
// map pixels; with 0 it is a cell. Returns 0.
int kill_creature(int x, int y, tentity& creature, int pixel_flag);
