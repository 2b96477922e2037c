#pragma once
// The frame clock: how far things move in one frame. Creatures and particles move by frame_step,
// the milliseconds since the clock last stepped divided by frame_divisor. Whatever holds the game
// still for a while (a reset, a result screen, a box, the pause screen) starts the clock again or
// resumes it, so that the wait never enters the next step. Only these operations write the clock.

extern int timing_mode;         // 30: frame_step from the clock; anything else: 1.0
extern float frame_divisor;     // milliseconds per movement step (30, 60 or 100)
extern float frame_step;        // movement factor of the current frame
extern int last_frame_time;     // clock value of the last step

// The step measured from the clock from now on (start-up).
void frame_clock_by_time();
// The frame-rate option: milliseconds per movement step.
void frame_clock_set_divisor(float divisor);
// Start: the step covers the time since the last one, and the clock counts from now (the resets).
void frame_clock_start();
// A play frame's step: as start while the step is measured from the clock, else a fixed 1.0.
void frame_clock_step();
// Pause: the clock value a hold begins at; frame_clock_resume takes the time since.
int frame_clock_pause();
// Resume after a hold of held_ms: the step leaves the held span out and the clock counts from
// now. Called from a hint in the middle of a play frame, the objects not yet updated in that frame
// move by this step.
void frame_clock_resume(int held_ms);
// A fixed step in every frame, whatever the time (the celebration's particles).
void frame_clock_fixed_step(float step);
